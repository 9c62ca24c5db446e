// Where older topic files go, asked offscreen with and without a notebook in the window.
#include "commands/open_legacy_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/localization_hook.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The application object has to exist before a test makes a widget, and the hook is in place
// before the first show, when the caption for new-notebook mode is loaded by LoadResString.
class OpenLegacyDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    InstallResStringHook();
  }
};

// With a notebook open, no choice needs a name: OK stays enabled through each switch, and the
// counter proves that accepting the dialog never calls nameCheck, whose empty answer would have
// kept it open.
TEST_F(OpenLegacyDialogTest, WithANotebookOpenTheFirstChoiceIsTheCurrentNotebook) {
  TOpenLegacyDialog dialog(nullptr, false);
  int checks = 0;
  dialog.nameCheck = [&checks](const QString&) {
    ++checks;
    return QString();
  };
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import Topics"));
  EXPECT_EQ(dialog.Label1->text(),
            QStringLiteral("Some of the selected files are from older Kestrin version."));
  EXPECT_EQ(dialog.SingleNotebookEdit->text(),
            QStringLiteral("As &sections in the current notebook"));
  EXPECT_TRUE(dialog.SingleNotebookEdit->isChecked());
  EXPECT_TRUE(dialog.SingleNotebookNameEdit->isHidden());
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  dialog.NewNotebookEdit->click();
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  dialog.SingleNotebookEdit->click();
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_EQ(checks, 0);
}

// Walks the name edit through empty, blank and filled text, and through both choices, before
// trying a refused and an accepted name.
TEST_F(OpenLegacyDialogTest, WithoutANotebookTheNameIsNeededAndChecked) {
  TOpenLegacyDialog dialog(nullptr, true);
  QStringList checked;
  QString answer;
  dialog.nameCheck = [&](const QString& name) {
    checked << name;
    return answer;
  };
  dialog.show();
  EXPECT_EQ(dialog.SingleNotebookEdit->text(),
            QStringLiteral("As &sections in a single, new notebook:"));
  EXPECT_TRUE(dialog.SingleNotebookNameEdit->isVisible());
  EXPECT_EQ(dialog.SingleNotebookNameEdit->placeholderText(),
            QStringLiteral("(Type new notebook name here)"));
  EXPECT_GT(dialog.NewNotebookEdit->y(), dialog.SingleNotebookNameEdit->y());
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  // Spaces replace the placeholder on screen but are still no name.
  QTest::keyClicks(dialog.SingleNotebookNameEdit, QStringLiteral("   "));
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.NewNotebookEdit->click();
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  // The edit kept its three spaces while the second choice was active, so coming back disables OK
  // again.
  dialog.SingleNotebookEdit->click();
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.SingleNotebookNameEdit->setText(QStringLiteral(" Work "));
  EXPECT_TRUE(dialog.OkButton->isEnabled());

  // A refused name keeps the dialog open with the name; an accepted one closes it.
  dialog.OkButton->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.SingleNotebookNameEdit->text(), QStringLiteral(" Work "));
  // The lambda holds answer by reference, so this changes what the next check returns. Until now
  // it was empty, which is a refusal.
  answer = QStringLiteral("/notebooks/Work.knb");
  dialog.OkButton->click();
  // One check for each OK click, both with the trimmed name although the edit still holds " Work
  // ".
  EXPECT_EQ(checked, (QStringList{"Work", "Work"}));
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_EQ(dialog.notebookFile, answer);
}

}  // namespace
}  // namespace Kestrin

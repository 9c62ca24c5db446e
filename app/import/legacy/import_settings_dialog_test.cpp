// "Complete Installation" over a probe that says which older settings were found.
#include "import/legacy/import_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "base/localization_hook.h"
#include "commands/dialog_test_support.h"
#include "platform/test_application.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

class ImportSettingsDialogTest : public testing::Test {
 protected:
  // The resource string hook has to be in place before a dialog loads its messages, and widgets
  // need the application object.
  void SetUp() override {
    EnsureTestApplication();
    InstallResStringHook();
  }
};

TEST_F(ImportSettingsDialogTest, OnlyVersionFiveFound) {
  TImportSettingsDialog dialog;
  // The probe's fields are given in the order version 7, 6, 5.
  dialog.ApplyProbe({false, false, true});
  // Showing the dialog triggers FormShow, which sets the pictures; the icon size checked below is
  // not set before that.
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Complete Installation"));
  EXPECT_EQ(dialog.GetHelpKeyword(), QStringLiteral("import-settings-dialog"));
  EXPECT_EQ(dialog.parentWidget(), nullptr);
  EXPECT_FALSE(dialog.Kestrin7RadioEdit->isEnabled());
  EXPECT_FALSE(dialog.Kestrin6RadioEdit->isEnabled());
  EXPECT_TRUE(dialog.Kestrin5RadioEdit->isChecked());
  EXPECT_TRUE(dialog.ImportLegacyTopicsEdit->isChecked());
  EXPECT_TRUE(dialog.AutoThemeRadioButton->isChecked());
  // Equality with the design size holds at a scale factor of 1.
  EXPECT_EQ(dialog.AutoThemeRadioButton->iconSize(), kThemePictureSize);
  EXPECT_TRUE(dialog.OkButton->isEnabled());

  dialog.DarkThemeRadioButton->click();
  dialog.OkButton->click();
  const MigrationInfo info = dialog.GetMigrationInfo(dialog.result());
  EXPECT_EQ(info.source, QStringLiteral(":kestrin5:"));
  EXPECT_EQ(info.themeMode, QStringLiteral("DarkMode"));
  EXPECT_TRUE(info.importLegacyTopics);
}

TEST_F(ImportSettingsDialogTest, TheChosenThemesButtonIsFramed) {
  TImportSettingsDialog dialog;
  dialog.ApplyProbe({false, true, false});
  dialog.show();
  QApplication::processEvents();
  const QColor highlight = dialog.palette().color(QPalette::Highlight);
  // Samples a pixel one in from the left edge at half height, which lies within the 4-pixel border
  // and clear of the picture. An unchecked button's border is transparent, so the highlight colour
  // doesn't show there.
  const auto framed = [&](QRadioButton* button) {
    return button->grab().toImage().pixelColor(1, button->height() / 2) == highlight;
  };
  EXPECT_TRUE(framed(dialog.AutoThemeRadioButton));
  EXPECT_FALSE(framed(dialog.DarkThemeRadioButton));
  const QSize before = dialog.DarkThemeRadioButton->sizeHint();
  dialog.DarkThemeRadioButton->click();
  QApplication::processEvents();
  EXPECT_TRUE(framed(dialog.DarkThemeRadioButton));
  EXPECT_FALSE(framed(dialog.AutoThemeRadioButton));
  // An unchanged size hint shows that the clear border takes the same room as the visible one.
  EXPECT_EQ(dialog.DarkThemeRadioButton->sizeHint(), before);
}

TEST_F(ImportSettingsDialogTest, PreselectionFollowsTheNewestVersionFound) {
  struct Case {
    OlderSettingsProbe probe;
    QString source;
    bool topics;
  };
  // With all three found, 7 wins and the topics box is off; with 6 and 5, 6 wins and it is on;
  // with none, the source stays empty.
  const Case cases[] = {{{true, true, true}, ":kestrin7:", false},
                        {{false, true, true}, ":kestrin6:", true},
                        {{false, false, false}, "", false}};
  for (const Case& c : cases) {
    TImportSettingsDialog dialog;
    dialog.ApplyProbe(c.probe);
    // The dialog is never shown here: preselection and answers depend on the widgets' state, so
    // the result code can be passed in directly.
    const MigrationInfo info = dialog.GetMigrationInfo(kModalOk);
    EXPECT_EQ(info.source, c.source);
    EXPECT_EQ(info.importLegacyTopics, c.topics);
    EXPECT_EQ(info.themeMode, QStringLiteral("SystemMode"));
  }
}

TEST_F(ImportSettingsDialogTest, APortableFolderNeedsItsMarker) {
  QTemporaryDir folder;
  TImportSettingsDialog dialog;
  dialog.ApplyProbe({false, true, false});
  dialog.show();
  // A real click sends the clicked signal, which updates OK; the field is still empty, so OK goes
  // off.
  dialog.KestrinPortableRadioEdit->click();
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.PortableLocationEdit->setText(folder.filePath(QStringLiteral("missing")));
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  // The folder exists but has no marker yet, and that is enough to enable OK.
  dialog.PortableLocationEdit->setText(folder.path());
  EXPECT_TRUE(dialog.OkButton->isEnabled());

  QString message;
  // Set up before the click, since the message box is modal and click() doesn't return until it
  // has been answered.
  AnswerNextDialog<TTaskDialogForm>([&message](TTaskDialogForm& form) {
    message = form.MessageLabel->text();
    form.OkButton->click();
  });
  dialog.OkButton->click();
  // The slash before the closing quote is added for the message; the field keeps the path without
  // it, as the source checked at the end shows.
  EXPECT_EQ(
      message,
      QStringLiteral("'%1/' is not a valid Kestrin Portable install folder!").arg(folder.path()));
  EXPECT_TRUE(dialog.isVisible());

  // An empty file of this name is enough to make the folder pass.
  QFile marker(folder.filePath(QStringLiteral("portable")));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  dialog.LightThemeRadioButton->click();
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  const MigrationInfo info = dialog.GetMigrationInfo(dialog.result());
  EXPECT_EQ(info.source, folder.path());
  EXPECT_EQ(info.themeMode, QStringLiteral("LightMode"));
}

TEST_F(ImportSettingsDialogTest, ClosingTheWindowTakesNothingOver) {
  // Registered first because AskMigrationInfo blocks in exec until the window closes. The dark
  // theme is picked before closing to show that a cancelled dialog drops choices already made,
  // along with the topics box that version 6 had ticked.
  AnswerNextDialog<TImportSettingsDialog>([](TImportSettingsDialog& dialog) {
    dialog.DarkThemeRadioButton->click();
    dialog.close();
  });
  const MigrationInfo info = AskMigrationInfo({false, true, false});
  EXPECT_TRUE(info.source.isEmpty());
  EXPECT_EQ(info.themeMode, QStringLiteral("SystemMode"));
  EXPECT_FALSE(info.importLegacyTopics);
  // Without settings of version 6 or 5 nothing is asked.
  EXPECT_TRUE(AskMigrationInfo({true, false, false}).source.isEmpty());
}

}  // namespace
}  // namespace Kestrin

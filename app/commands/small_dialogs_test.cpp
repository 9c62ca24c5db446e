// The input, name and password forms, shown offscreen and driven as a user would.
#include <QTest>

#include "base/ui_texts.h"
#include "commands/dialog_test_support.h"
#include "commands/input_dialog.h"
#include "commands/name_dialog.h"
#include "commands/password_dialog.h"
#include "commands/security_dialog.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Clearing first matters: the typed keys would otherwise be added to the text the dialog already
// holds. Typing by key events lets the dialog react to the edit after each character.
void Retype(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// The spaces around " Work " are ignored in the comparison, so it equals the initial "Work" and OK
// ends as a cancel with 0 validations. "Home" differs, so the validator runs once and its true
// gives kModalOk.
TEST(InputDialogTest, AnUnchangedTextCancelsWithoutTheValidator) {
  EnsureTestApplication();
  struct Case {
    QString typed;
    int result;
    int validations;
  };
  const Case cases[] = {
      {"Work", kModalCancel, 0}, {" Work ", kModalCancel, 0}, {"Home", kModalOk, 1}};
  for (const Case& c : cases) {
    TInputDialog dialog("Work");
    int validations = 0;
    // The expected text is fixed to "Home" because that case alone gets as far as the validator; a
    // call in another case fails both here and at the count below.
    dialog.OnValidate = [&](const QString& text, const QString& initial) {
      ++validations;
      EXPECT_EQ(text, "Home");
      EXPECT_EQ(initial, "Work");
      return true;
    };
    dialog.show();
    Retype(dialog.InputTextEdit, c.typed);
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), c.result) << c.typed.toStdString();
    EXPECT_EQ(validations, c.validations);
  }
}

TEST(InputDialogTest, BlankTextKeepsOkDisabledAndARefusalKeepsItOpen) {
  EnsureTestApplication();
  TInputDialog dialog("");
  dialog.OnValidate = [](const QString&, const QString&) { return false; };
  dialog.show();
  // Three spaces count as no text. "Tag" then enables OK, and since the validator returns false
  // the click leaves the form open until Escape cancels it.
  Retype(dialog.InputTextEdit, "   ");
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  Retype(dialog.InputTextEdit, "Tag");
  ASSERT_TRUE(dialog.OkButton->isEnabled());
  dialog.OkButton->click();
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), kModalCancel);
}

// Gives the name form real options, where it stores its size, and an empty templates folder below
// the test's home folder.
class NameDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    CreateOptions();
    templates_ = home_.path() + "/templates";
    QDir().mkpath(templates_);
  }
  void TearDown() override { DestroyOptions(); }
  QString templates_;
};

TEST_F(NameDialogTest, ListsTheBlankNotebookFirstThenTheTemplatesByName) {
  {
    // This dialog lives in its own block so that it is gone before the template files are written;
    // the second one lists the folder afresh.
    TNameDialog dialog("");
    dialog.ShowTemplates = true;
    dialog.TemplatesFolder = templates_;
    dialog.show();
    ASSERT_EQ(dialog.TemplatesList->count(), 1);
    EXPECT_EQ(dialog.TemplatesList->item(0)->text(), LoadResString(Reconst::BlankNotebookCaption));
    EXPECT_TRUE(dialog.TemplatesList->item(0)->isSelected());
    EXPECT_EQ(dialog.GetTemplateFile(), QString());
    // The selected blank notebook is not enough for OK, as the name is still empty.
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    dialog.reject();
  }
  // Tasks is written before Diary, so the expected row order comes from the names and not from the
  // order of creation. The .txt file is left out: 1 blank row and 2 templates make 3.
  WriteFile(templates_ + "/Tasks.knb", "t");
  WriteFile(templates_ + "/Diary.knb", "d");
  WriteFile(templates_ + "/notes.txt", "n");
  TNameDialog dialog("");
  dialog.ShowTemplates = true;
  dialog.TemplatesFolder = templates_;
  dialog.OnValidate = [](const QString&, const QString&) { return true; };
  dialog.show();
  ASSERT_EQ(dialog.TemplatesList->count(), 3);
  EXPECT_EQ(dialog.TemplatesList->item(1)->text(), "Diary");
  EXPECT_EQ(dialog.TemplatesList->item(2)->text(), "Tasks");
  // Row 2 is Tasks, so the chosen template comes back as an absolute path, where the blank row
  // gave an empty string.
  dialog.TemplatesList->setCurrentRow(2);
  Retype(dialog.NameEdit, "Plans");
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_EQ(dialog.GetName(), "Plans");
  EXPECT_EQ(dialog.GetTemplateFile(), QFileInfo(templates_ + "/Tasks.knb").absoluteFilePath());
  EXPECT_FALSE(GetOptions()->GetStoredFormSize("NewNotebookName").isEmpty());
}

TEST_F(NameDialogTest, RenamingWarnsOnlyForAnotherNameAndKeepsNoPlacement) {
  TNameDialog dialog("Work");
  dialog.WarnOnRename = true;
  // Collects the validator's calls to show that retyping makes none: three names are typed, but
  // only the last, accepted with OK, arrives.
  QStringList validated;
  dialog.OnValidate = [&](const QString& name, const QString&) {
    validated << name;
    return true;
  };
  dialog.show();
  EXPECT_FALSE(dialog.TemplatesList->isVisible());
  EXPECT_FALSE(dialog.WarningLabel->isVisible());
  Retype(dialog.NameEdit, "Private");
  EXPECT_TRUE(dialog.WarningLabel->isVisible());
  // The leading space is dropped before comparing, so this is the old name again and the warning
  // goes away.
  Retype(dialog.NameEdit, " Work");
  EXPECT_FALSE(dialog.WarningLabel->isVisible());
  // File names differ by letter case here, so another case is a new name that warns.
  Retype(dialog.NameEdit, "WORK");
  EXPECT_TRUE(dialog.WarningLabel->isVisible());
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_EQ(validated, QStringList{"WORK"});
  // Accepting a new notebook stores a size under this key, but accepting a rename must not.
  EXPECT_TRUE(GetOptions()->GetStoredFormSize("NewNotebookName").isEmpty());
}

TEST_F(NameDialogTest, TheBrowseButtonClosesWithTheCallersResult) {
  TNameDialog dialog("");
  dialog.ShowBrowseButton = true;
  // The number comes back unchanged as the dialog's result. The name is still empty here, so
  // browsing does not depend on OK being enabled.
  dialog.SetBrowseResult(13);
  dialog.show();
  ASSERT_TRUE(dialog.BrowseButton->isVisible());
  dialog.BrowseButton->click();
  EXPECT_EQ(dialog.result(), 13);
}

TEST(PasswordDialogTest, ShortensALongPathAndClearsThePasswordOnceRead) {
  EnsureTestApplication();
  // The repeated part has 17 characters, 340 in all, far more than a label in a dialog 400 pixels
  // wide can show.
  const QString path = "/home/user/" + QString("very-long-folder/").repeated(20) + "Private.knb";
  TGetPasswordDialog dialog(nullptr, path);
  dialog.resize(400, 200);
  dialog.show();
  // Read after the resize and show, as the shortening depends on the width. The ellipsis, U+2026,
  // replaces part of the path while the file name at its end stays whole.
  const QString shown = dialog.PasswordFileLabel->text();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("Private.knb"));
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  QTest::keyClicks(dialog.PasswordEdit, "Secret");
  ASSERT_TRUE(dialog.OkButton->isEnabled());
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  // Taking the password also empties the edit, so the text must be taken before the edit is
  // checked.
  EXPECT_EQ(dialog.TakePassword(), "Secret");
  EXPECT_TRUE(dialog.PasswordEdit->text().isEmpty());
}

class SecurityDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
  }
  // The global pointer is cleared before the object it points to is destroyed, so nothing can
  // reach the application through it during the destruction.
  void TearDown() override {
    theApp = nullptr;
    app_.reset();
  }
  std::unique_ptr<AppImpl> app_;
};

TEST_F(SecurityDialogTest, AConfirmationInOtherLetterCaseIsAMismatch) {
  TSecurityDialog dialog;
  dialog.show();
  EXPECT_FALSE(dialog.PasswordEdit->isEnabled());
  dialog.ProtectionEdit->click();
  EXPECT_TRUE(dialog.PasswordEdit->isEnabled());
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  QTest::keyClicks(dialog.PasswordEdit, "Secret");
  QTest::keyClicks(dialog.ConfirmPasswordEdit, "secret");
  // OK needs text in the edits but does not wait for them to match; the comparison comes with the
  // click.
  ASSERT_TRUE(dialog.OkButton->isEnabled());
  QString message;
  // Set up before the click, because the click itself opens the message form and the answer has to
  // come while that form is open.
  AnswerNextDialog<TTaskDialogForm>([&](TTaskDialogForm& form) {
    message = form.MessageLabel->text();
    form.OkButton->click();
  });
  dialog.OkButton->click();
  EXPECT_EQ(message, LoadResString(Reconst::ErrorPasswordsDoNotMatch));
  EXPECT_TRUE(dialog.isVisible());

  // Only the confirmation is typed again: the refusal left "Secret" in the password edit, so the
  // two now match.
  Retype(dialog.ConfirmPasswordEdit, "Secret");
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_TRUE(dialog.IsProtected());
  EXPECT_EQ(dialog.TakePassword(), "Secret");
  EXPECT_TRUE(dialog.ConfirmPasswordEdit->text().isEmpty());
}

// With protection on, empty edits keep OK disabled. Clicking the box turns protection off, and the
// same empty edits are then accepted.
TEST_F(SecurityDialogTest, UncheckedTheEmptyEditsConfirmTheRemoval) {
  TSecurityDialog dialog;
  dialog.SetProtected(true);
  dialog.show();
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.ProtectionEdit->click();
  ASSERT_TRUE(dialog.OkButton->isEnabled());
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_FALSE(dialog.IsProtected());
}

}  // namespace
}  // namespace Kestrin

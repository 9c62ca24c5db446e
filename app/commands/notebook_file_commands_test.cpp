/*
 * Runs the file commands by their registered names, as the program does, with a script answering
 * the dialogs they raise. Each test queues its answers before ExecuteCommand, since the command
 * shows its dialogs before it returns. Afterwards the tests look at the open sessions and the
 * recorded messages. TearDown checks the script itself, so a dialog too many or too few fails the
 * test.
 */
#include "commands/notebook_file_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "commands/application_commands.h"
#include "commands/command_routing.h"
#include "commands/name_dialog.h"
#include "commands/notebook_test_support.h"

namespace Kestrin {
namespace {

class NotebookFileCommandsTest : public NotebookCommandsTest {
 protected:
  void SetUp() override {
    NotebookCommandsTest::SetUp();
    RegisterApplicationCommands(bucket_);
    // Only a pointer is lent: the bucket stays a member of this fixture, and TearDown takes the
    // pointer back.
    shared_.bucket = &bucket_;
  }
  void TearDown() override {
    for (const std::string& dialog : script_.unexpected) ADD_FAILURE() << dialog;
    EXPECT_TRUE(script_.Done());
    // bucket_ is destroyed before the base class's members, so the pointer must not outlive this
    // step.
    shared_.bucket = nullptr;
    NotebookCommandsTest::TearDown();
  }
  // The folder the open dialog starts in; the dialog is cancelled.
  void ExpectOpenDialog(const QString& folder) {
    script_.Then<QFileDialog>([folder](QFileDialog& dialog) {
      // Canonical paths make links and differing spellings of one folder compare equal. They are
      // empty for a folder that does not exist, so the expected folder has to be there.
      EXPECT_EQ(QDir(dialog.directory()).canonicalPath().toStdString(),
                QDir(folder).canonicalPath().toStdString());
      dialog.reject();
    });
  }

  CommandBucket bucket_;
  DialogScript script_;
};

TEST_F(NotebookFileCommandsTest, APathArgumentOpensItsNotebookWithoutADialog) {
  const QString path = MakeNotebook(QStringLiteral("Given.knb"));
  StringCommandArgs args(path);
  // No dialog is scripted, so one appearing here would be reported in TearDown.
  ExecuteCommand("Application.OpenNotebook", &args);
  EXPECT_TRUE(Sessions().ContainsFileName(path));
  EXPECT_EQ(window_->ActiveFileName(), path);
}

TEST_F(NotebookFileCommandsTest, OlderTopicFilesAreAskedAboutWhereTheyCouldGoTwoWays) {
  struct Case {
    QStringList files;
    bool viewShown;
    bool asks;
  };
  // Only the names matter; none of these files exists. Rows one and two differ in the count of
  // older files, rows one and three only in the view, and each change alone turns the answer.
  const Case cases[] = {
      {{"a.kio"}, false, false}, {{"a.kio", "b.out"}, false, true},
      {{"a.kio"}, true, true},   {{"a.knb", "b.knb"}, false, false},
      {{"a.knb"}, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeedsLegacyImportQuestion(c.files, c.viewShown), c.asks)
        << c.files.join(' ').toStdString();
}

TEST_F(NotebookFileCommandsTest, TheOpenDialogsStartInTheNotebooksAndTheBackupsFolders) {
  // Created first, because ExpectOpenDialog compares canonical paths.
  ASSERT_TRUE(QDir().mkpath(FilePath(QStringLiteral("Backups"))));
  ExpectOpenDialog(folder_.path());
  ExecuteCommand("Application.OpenNotebook", nullptr);
  ExpectOpenDialog(FilePath(QStringLiteral("Backups")));
  ExecuteCommand("Application.OpenBackup", nullptr);
  // A cancelled dialog keeps the folder.
  ExpectOpenDialog(folder_.path());
  ExecuteCommand("Application.OpenNotebook", nullptr);
  EXPECT_EQ(Sessions().GetCount(), 0u);
}

TEST_F(NotebookFileCommandsTest,
       ANewNotebookMayNotTakeAnOpenNotebooksNameAndAsksBeforeOverwriting) {
  const QString open = MakeNotebook(QStringLiteral("Open.knb"));
  // One notebook must be open and the other merely on disk, since the two names are refused for
  // different reasons.
  ASSERT_TRUE(OpenNotebookFile(open, true));
  MakeNotebook(QStringLiteral("Closed.knb"));
  // "Open" is refused with a message, "Closed" raises a question that is answered with no, and the
  // third step cancels the name dialog to end the command.
  script_
      .Then<TNameDialog>([](TNameDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Notebook"));
        dialog.NameEdit->setText(QStringLiteral("Open"));
        dialog.OkButton->click();
      })
      .Message()
      .Then<TNameDialog>([](TNameDialog& dialog) {
        dialog.NameEdit->setText(QStringLiteral("Closed"));
        dialog.OkButton->click();
      })
      .Message(false)
      .Then<TNameDialog>([](TNameDialog& dialog) { dialog.CancelButton->click(); });
  ExecuteCommand("Application.NewNotebook", nullptr);
  // Must hold before the messages are indexed below.
  ASSERT_EQ(script_.messages.size(), 2u);
  EXPECT_EQ(script_.messages[0],
            QStringLiteral("Notebook with the same name is already open in Kestrin!"));
  EXPECT_TRUE(script_.messages[1].contains(QStringLiteral("already exists")));
  // The overwrite question, second in the list, has Cancel as its default button.
  EXPECT_TRUE(script_.cancelDefault[1]);
  EXPECT_EQ(Sessions().GetCount(), 1u);
}

TEST_F(NotebookFileCommandsTest, ANotebookMadeThroughBrowseTakesNoTemplate) {
  // Set before the command runs, because the templates folder is read as the name dialog is set
  // up.
  GetOptions()->SetFileLocation(kTemplatesLocation, FilePath(QStringLiteral("Templates")));
  ASSERT_TRUE(QDir().mkpath(FilePath(QStringLiteral("Templates"))));
  MakeNotebook(QStringLiteral("Templates/Journal.knb"));
  const QString target = FilePath(QStringLiteral("Browsed.knb"));
  script_
      .Then<TNameDialog>([](TNameDialog& dialog) {
        // Row 1 is selected next, so two rows are needed. A failure here leaves only this lambda,
        // not the test.
        ASSERT_GE(dialog.TemplatesList->count(), 2);
        dialog.TemplatesList->setCurrentRow(1);
        dialog.NameEdit->setText(QStringLiteral("Browsed"));
        dialog.BrowseButton->click();
      })
      .Then<QFileDialog>([target](QFileDialog& dialog) {
        dialog.selectFile(target);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
      });
  ExecuteCommand("Application.NewNotebook", nullptr);
  // Stops the test here if nothing was opened, since session is dereferenced below.
  ASSERT_TRUE(Sessions().ContainsFileName(target));
  CoreSession* session = Sessions().FindByFileName(target);
  // The template's only section is "Notes"; a blank notebook starts with "Section 1".
  EXPECT_EQ(session->GetEntityManager()->GetSectionRepository()->FindByTitle(
                *ToCoreString(QStringLiteral("Notes"))),
            nullptr);
}

TEST_F(NotebookFileCommandsTest, TheFileCommandsRefuseWhileTheEditorIsExpanded) {
  window_->session.SetEditorModeEnabled(true);
  script_.Message();
  // A notebook that could be opened, so that the zero sessions below come from the refusal and not
  // from a bad path.
  const QString path = MakeNotebook(QStringLiteral("Given.knb"));
  StringCommandArgs args(path);
  ExecuteCommand("Application.OpenNotebook", &args);
  EXPECT_EQ(Sessions().GetCount(), 0u);
  ASSERT_EQ(script_.messages.size(), 1u);
  EXPECT_TRUE(script_.messages[0].startsWith(
      QStringLiteral("Cannot run this command while note editor is expanded.")));
  // Put back so that TearDown runs with editor mode off.
  window_->session.SetEditorModeEnabled(false);
}

}  // namespace
}  // namespace Kestrin

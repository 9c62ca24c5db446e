// The edit-file dialog over real files: a real child process holds the file, the desktop
// launcher records what it was asked to open.
#include "widgets/edit_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/file_in_use.h"
#include "platform/test_application.h"
#include "widgets/recording_launcher_test_support.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Every test gets its own temporary folder and a launcher whose opened list tells what the dialog
// passed on, so both the dialog's result and its effect on the desktop can be checked.
class EditFileDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test runs without a folder to write in.
    ASSERT_TRUE(folder_.isValid());
    CreateSharedResources();
    // Yes to every question: only the dialog itself may keep a file from being opened.
    launcher_.answer = true;
  }
  void TearDown() override { DestroySharedResources(); }

  // Gives back the full path. The default permissions leave out the execute bit, so a case that
  // needs it has to ask for it.
  QString Write(const QString& name, const QByteArray& bytes,
                QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Set explicitly after writing, so that the mode does not depend on the umask of the test
    // process.
    QFile::setPermissions(path, permissions);
    return path;
  }

  // Runs the dialog modally; act gets it once it shows and must close it.
  static int Run(TEditFileDialog& dialog, const std::function<void(TEditFileDialog&)>& act) {
    // The zero timer is queued before exec() blocks and fires inside the dialog's own event loop,
    // once the dialog is showing. What it captures by reference stays alive because Run is still
    // waiting in exec().
    QTimer::singleShot(0, [&] {
      auto* shown = dynamic_cast<TEditFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      act(*shown);
    });
    return dialog.exec();
  }

  // Clicks Save Changes; the message box it shows, if any, is read and closed.
  static QString ClickSave(TEditFileDialog& dialog) {
    QString message;
    // Must be queued before the click: the message box blocks inside click(), and only a timer
    // running in the box's event loop can read and close it. An empty result means that no box
    // came up.
    QTimer::singleShot(0, [&] {
      if (auto* box = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
        message = box->MessageLabel->text();
        box->OkButton->click();
      }
    });
    dialog.SaveButton->click();
    return message;
  }

  QTemporaryDir folder_;
  RecordingLauncher launcher_;
};

TEST_F(EditFileDialogTest, SaveWaitsUntilNoOtherProgramHoldsTheFile) {
  const QString path = Write(QStringLiteral("report.txt"), "draft");
  QProcess holder;
  // The child inherits the file as its standard input and so keeps it open for as long as sleep
  // runs.
  holder.setStandardInputFile(path);
  holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(holder.waitForStarted());
  // Checks the premise first: without a held file the refusal below would prove nothing.
  ASSERT_TRUE(IsFileInUse(path));

  TEditFileDialog dialog(path, launcher_);
  QString whileHeld;
  bool openWhileHeld = false;
  const int result = Run(dialog, [&](TEditFileDialog& shown) {
    whileHeld = ClickSave(shown);
    openWhileHeld = shown.isVisible();
    holder.kill();
    // Waits until the process is gone and its descriptor closed; right after kill() the file could
    // still count as held.
    holder.waitForFinished();
    EXPECT_EQ(ClickSave(shown), QString());
  });
  EXPECT_TRUE(whileHeld.startsWith(QStringLiteral("Kestrin could not open the edited file.")))
      << whileHeld.toStdString();
  EXPECT_TRUE(openWhileHeld);
  EXPECT_EQ(result, QDialog::Accepted);
  // The file itself went to the desktop's handler once.
  ASSERT_EQ(launcher_.opened.size(), 1);
  EXPECT_EQ(launcher_.opened.front(), QUrl::fromLocalFile(path).toString());
}

TEST_F(EditFileDialogTest, AnOfficeLockFileBesideTheDocumentKeepsTheDialogOpen) {
  const QString path = Write(QStringLiteral("budget.ods"), "sheet");
  const QString lock = Write(QStringLiteral(".~lock.budget.ods#"), "user");
  EXPECT_EQ(OfficeLockFilePath(path), lock);
  TEditFileDialog dialog(path, launcher_);
  // No process opens budget.ods here, so the refusal comes from the lock file alone, and removing
  // it lets the next click accept.
  const int result = Run(dialog, [&](TEditFileDialog& shown) {
    EXPECT_FALSE(ClickSave(shown).isEmpty());
    EXPECT_TRUE(shown.isVisible());
    QFile::remove(lock);
    EXPECT_TRUE(ClickSave(shown).isEmpty());
  });
  EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(EditFileDialogTest, AFileThatRunsSomethingIsNeverLaunched) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QFileDevice::Permissions permissions;
  };
  const auto plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // Only the first case has the execute bit; the other two must be recognised without it,
  // script.txt even under a plain text name. The ELF bytes are two literals because E is a hex
  // digit and would otherwise be read as part of the \x7f escape.
  const Case cases[] = {
      {"tool",
       "\x7f"
       "ELF",
       plain | QFileDevice::ExeOwner},
      {"start.desktop", "[Desktop Entry]\nExec=true\n", plain},
      {"script.txt", "#!/bin/sh\necho hi\n", plain},
  };
  for (const Case& c : cases) {
    const QString path = Write(QString::fromLatin1(c.name), c.bytes, c.permissions);
    EXPECT_TRUE(RunsProgramsWhenOpened(path)) << c.name;
    TEditFileDialog dialog(path, launcher_);
    QString shownText;
    const int result = Run(dialog, [&](TEditFileDialog& shown) {
      // Read while the dialog is showing: showEvent has by then replaced the caption set in the
      // constructor.
      shownText = shown.MessageLabel->text();
      shown.CancelButton->click();
    });
    EXPECT_EQ(result, QDialog::Rejected) << c.name;
    EXPECT_TRUE(shownText.contains(QString::fromLatin1(c.name))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral("can run programs"))) << shownText.toStdString();
  }
  // The launcher is shared by all three dialogs, so one check after the loop covers them. The
  // plain text file is the counterexample: not every file is refused.
  EXPECT_TRUE(launcher_.opened.empty());
  EXPECT_FALSE(RunsProgramsWhenOpened(Write(QStringLiteral("notes.txt"), "plain text")));
}

}  // namespace
}  // namespace Kestrin

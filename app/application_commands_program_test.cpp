// The Application commands whose dialogs and services live above the command folder, through
// the program's real start: the keyboard shortcuts dialog, the toolbar customisation dialog and
// the backups of the open notebooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "base/command_routing.h"
#include "base/file_locations.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/toolbar_customization_dialog.h"
#include "panes/tag_editor.h"
#include "platform/tree_list.h"
#include "api/section_repository.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "services/backup_files.h"
#include "settings/shortcut_manager.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool keyboardEnabled = false;
  bool keyboardEnabledWhileUpdating = true;
  bool toolbarsEnabled = false;
  int shortcutRows = 0;
  QString assignedCommand;
  QByteArray savedShortcuts;
  bool toolbarsDialogShown = false;
  bool toolbarsDialogOwnedByWindow = false;
  int backupsBefore = -1;
  int backupsAfter = -1;
};

#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

int CountBackups(const QString& notebook) {
  return static_cast<int>(FindBackupFiles(GetBackupFolderFor(notebook), notebook).size());
}

// Runs `answer` on the first modal dialog that shows while the command runs.
void ExecuteAnswering(const char* command, const std::function<void(QDialog&)>& answer) {
  QTimer poll;
  poll.setInterval(20);
  bool answered = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || answered) return;
    answered = true;
    answer(*dialog);
  });
  poll.start();
  ExecuteCommand(command, nullptr);
}

void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Backed.knb"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  QApplication::processEvents();

  outcome.keyboardEnabled = GetCommandState("Application.CustomizeKeyboard", nullptr).GetEnabled();
  outcome.toolbarsEnabled = GetCommandState("Application.CustomizeToolbars", nullptr).GetEnabled();
  {
    ScopedAppUpdate update;
    outcome.keyboardEnabledWhileUpdating = GetCommandState("Application.CustomizeKeyboard", nullptr).GetEnabled();
  }

  // A key given to the first command in the real dialog is saved once it closes.
  QFile::remove(GetCustomShortcutsFile());
  ExecuteAnswering("Application.CustomizeKeyboard", [&outcome](QDialog& dialog) {
    auto* shortcuts = dynamic_cast<TShortcutsDialog*>(&dialog);
    if (shortcuts == nullptr) return dialog.reject();
    outcome.shortcutRows = shortcuts->ShortcutsList->topLevelItemCount();
    if (outcome.shortcutRows > 0) {
      shortcuts->ShortcutsList->setCurrentItem(shortcuts->ShortcutsList->topLevelItem(0));
      outcome.assignedCommand = GetActionCommandId(shortcuts->GetRowAction(0));
      shortcuts->confirm = [](const QString&, const QString&) { return true; };
      shortcuts->HotKeyEditor->HandleKey(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
      shortcuts->Assign();
    }
    shortcuts->CloseButton->click();
  });
  QFile saved(GetCustomShortcutsFile());
  if (saved.open(QIODevice::ReadOnly)) outcome.savedShortcuts = saved.readAll();

  ExecuteAnswering("Application.CustomizeToolbars", [&outcome, window](QDialog& dialog) {
    outcome.toolbarsDialogShown = dynamic_cast<TToolbarCustomizationDialog*>(&dialog) != nullptr;
    outcome.toolbarsDialogOwnedByWindow = dialog.parentWidget() == window;
    dialog.reject();
  });

  // Backups are off in the settings, so only the request makes one.
  outcome.backupsBefore = CountBackups(file);
  ExecuteCommand("Application.BackupOpenNotebooks", nullptr);
  QDeadlineTimer deadline(30000);
  while (CountBackups(file) == 0 && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  outcome.backupsAfter = CountBackups(file);
  outcome.failure.clear();
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path(), "{\"ShowWelcome\": false, \"DoBackups\": false}")) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.keyboardEnabled);
    EXPECT_FALSE(outcome.keyboardEnabledWhileUpdating);
    EXPECT_TRUE(outcome.toolbarsEnabled);
    EXPECT_GT(outcome.shortcutRows, 0);
    ASSERT_FALSE(outcome.assignedCommand.isEmpty());
    EXPECT_TRUE(outcome.savedShortcuts.contains(outcome.assignedCommand.toUtf8() + '='))
        << outcome.savedShortcuts.toStdString();
    EXPECT_TRUE(outcome.toolbarsDialogShown);
    EXPECT_TRUE(outcome.toolbarsDialogOwnedByWindow);
    EXPECT_EQ(outcome.backupsBefore, 0);
    EXPECT_EQ(outcome.backupsAfter, 1);
  });
}

TEST(ApplicationCommandProgramTest, ShortcutsToolbarsAndBackupsThroughTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

struct FocusOutcome {
  QString failure = QStringLiteral("did not run");
  bool stripShown = false;
  bool tagEditorOpened = false;
  bool noteEditorFocused = false;
};

// Tab through the panes of a view with one selected note: the tags strip's editor, then the
// note editor.
void CyclePanes(FocusOutcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Focus.knb"));
  MakeTasksNotebook(file, QStringLiteral("Alpha"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::Section* tasks =
      session->GetEntityManager()->GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(tasks != nullptr);
  View* view = window->GetWindow()->FindSectionView(session, tasks->GetId());
  CHECK(view != nullptr && view->GetFrameCore() != nullptr);
  window->GetWindow()->ActivateView(view);
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  tree->SetFocusedNode(tree->GetFirstNode());
  tree->GetFirstNode()->SetSelected(true);
  frame->ActivateList(NoteListKind::kOutline);
  QApplication::processEvents();
  CHECK(frame->IsOutlineTreeFocused());
  outcome.stripShown = frame->IsTagEditorVisible();

  ExecuteCommand("Window.GoNextPane", nullptr);
  auto* strip = window->findChild<TTagEditor*>(QStringLiteral("TagEditor"));
  CHECK(strip != nullptr);
  outcome.tagEditorOpened = strip->IsEditorVisible() && frame->IsTagEditorFocused();
  ExecuteCommand("Window.GoNextPane", nullptr);
  outcome.noteEditorFocused = frame->IsNoteEditorFocused();
  outcome.failure.clear();
}

int RunFocusScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  FocusOutcome outcome;
  const int result = RunRealProgram([&outcome] { CyclePanes(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.stripShown);
    EXPECT_TRUE(outcome.tagEditorOpened);
    EXPECT_TRUE(outcome.noteEditorFocused);
  });
}

TEST(ApplicationCommandProgramTest, NextPaneGoesFromTheListToTheTagEditorAndOnToTheNoteEditor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunFocusScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin

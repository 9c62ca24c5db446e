// The Application commands whose dialogs and services live above the command folder, through
// the program's real start: the keyboard shortcuts dialog, the toolbar customisation dialog, the
// backups of the open notebooks, the panes' focus order and the question about a notebook whose
// file can no longer be reached.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "api/section_repository.h"
#include "base/file_locations.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/toolbar_customization_dialog.h"
#include "panes/tag_editor.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "services/backup_files.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/shortcut_manager.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/app_update.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace application_commands_program_test {

// Three scenarios drive the real program, each in a child process of its own started by an exit
// test. A scenario prepares a home folder, runs its body inside the program, and the body writes
// what it saw into an outcome struct. The expectations are evaluated only after the program has
// returned, and their result becomes the child's exit code. The failure text starts as "did not
// run" and is cleared by the last statement of a body, so a body that never ran or left early
// cannot pass.
struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool keyboardEnabled = false;
  // Flags start at the value the expectations reject, so one that was never stored fails instead
  // of passing by default.
  bool keyboardEnabledWhileUpdating = true;
  bool toolbarsEnabled = false;
  int shortcutRows = 0;
  QString assignedCommand;
  QByteArray savedShortcuts;
  bool toolbarsDialogShown = false;
  bool toolbarsDialogOwnedByWindow = false;
  // Minus one cannot come from a count, which keeps "not measured" apart from "no backups".
  int backupsBefore = -1;
  int backupsAfter = -1;
};

// Returns from the enclosing function, which must return void and have an `outcome` in scope. The
// text of the failed condition becomes the failure message. Inside a lambda it would leave the
// lambda alone, and the body would go on.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Another note at the end of the notebook's "Tasks" section, before the program opens it.
void AddTasksNote(const QString& file, const QString& title) {
  // A separate entity manager, local to this function, so the change is made apart from the
  // session the program opens later.
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  // Failure is silent here. CyclePanes notices it later, when the first row of the list has no
  // next sibling.
  if (!made || !made->IsValid()) return;
  KestrinCore::EntityManager& manager = *made->GetValue();
  KestrinCore::Section* tasks =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  if (tasks == nullptr) return;
  KestrinCore::Outline* outline = manager.GetOutline(tasks->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  // As the last child of the root the note becomes a sibling after the existing ones, which gives
  // the list the second row CyclePanes needs.
  builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
      ->SetTitle(*ToCoreString(title));
  manager.Flush();
}

// Looks at the folder anew on every call, so it can serve as the condition of a waiting loop.
int CountBackups(const QString& notebook) {
  return static_cast<int>(FindBackupFiles(GetBackupFolderFor(notebook), notebook).size());
}

// Runs `answer` on the first modal dialog that shows while the command runs.
void ExecuteAnswering(const char* command, const std::function<void(QDialog&)>& answer) {
  // The command does not return while its modal dialog is open, so the answer has to come from a
  // timer that fires inside the dialog's own event loop. The timer is local and stops when the
  // function returns.
  QTimer poll;
  poll.setInterval(20);
  bool answered = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || answered) return;
    // Set before the answer runs: an answer that processes events could let the timer fire again
    // and would otherwise be entered twice. It also means that a second modal dialog gets no
    // answer. If no dialog shows, the answer never runs and the outcome keeps its defaults.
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
    // The update lasts to the end of this block. It has to be over before the dialogs are opened
    // below, because the command is expected to be disabled while it holds.
    ScopedAppUpdate update;
    outcome.keyboardEnabledWhileUpdating =
        GetCommandState("Application.CustomizeKeyboard", nullptr).GetEnabled();
  }

  // A key given to the first command in the real dialog is saved once it closes.
  QFile::remove(GetCustomShortcutsFile());
  ExecuteAnswering("Application.CustomizeKeyboard", [&outcome](QDialog& dialog) {
    auto* shortcuts = dynamic_cast<TShortcutsDialog*>(&dialog);
    // A dialog of another type is still closed, otherwise the command would never return. The row
    // count then stays 0 and the expectation reports it.
    if (shortcuts == nullptr) return dialog.reject();
    outcome.shortcutRows = shortcuts->ShortcutsList->topLevelItemCount();
    if (outcome.shortcutRows > 0) {
      // The row has to be current before the key is entered and assigned, and the command id is
      // read from the same row, so both speak of row 0.
      shortcuts->ShortcutsList->setCurrentItem(shortcuts->ShortcutsList->topLevelItem(0));
      outcome.assignedCommand = GetActionCommandId(shortcuts->GetRowAction(0));
      // Answers yes at once in place of a question. A message box opened from within Assign would
      // be a second modal dialog, which ExecuteAnswering leaves unanswered.
      shortcuts->confirm = [](const QString&, const QString&) { return true; };
      // The key goes straight to the editor, without a key event that would depend on the keyboard
      // focus.
      shortcuts->HotKeyEditor->HandleKey(Qt::Key_F11,
                                         Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
      shortcuts->Assign();
    }
    // Outside the condition, so the dialog is closed even when the list is empty.
    shortcuts->CloseButton->click();
  });
  // The file was removed before the dialog opened, so anything read here was written by this run.
  // If it was not written, the text stays empty and the search for the command fails.
  QFile saved(GetCustomShortcutsFile());
  if (saved.open(QIODevice::ReadOnly)) outcome.savedShortcuts = saved.readAll();

  ExecuteAnswering("Application.CustomizeToolbars", [&outcome, window](QDialog& dialog) {
    outcome.toolbarsDialogShown = dynamic_cast<TToolbarCustomizationDialog*>(&dialog) != nullptr;
    outcome.toolbarsDialogOwnedByWindow = dialog.parentWidget() == window;
    // Nothing is customised: the type and the parent of the dialog are all that is wanted, and
    // rejecting it lets the command return.
    dialog.reject();
  });

  // Backups are off in the settings, so only the request makes one.
  outcome.backupsBefore = CountBackups(file);
  ExecuteCommand("Application.BackupOpenNotebooks", nullptr);
  // The loop ends at the first backup found and handles events in slices of at most 50 ms
  // meanwhile. If none appears within 30 seconds, the count below is still 0 and the expectation
  // of 1 fails instead of the test hanging.
  QDeadlineTimer deadline(30000);
  while (CountBackups(file) == 0 && !deadline.hasExpired())
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  outcome.backupsAfter = CountBackups(file);
  outcome.failure.clear();
}

int RunScenario() {
  // Must outlive the program run, which works in this folder. It is removed when the function
  // returns, before std::exit is called with the result, since std::exit does not destroy locals.
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path(), "{\"ShowWelcome\": false, \"DoBackups\": false}"))
    return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops the reporting here, so a body that left early shows its one failed condition and not a
    // row of follow-up failures.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.keyboardEnabled);
    EXPECT_FALSE(outcome.keyboardEnabledWhileUpdating);
    EXPECT_TRUE(outcome.toolbarsEnabled);
    EXPECT_GT(outcome.shortcutRows, 0);
    ASSERT_FALSE(outcome.assignedCommand.isEmpty());
    // The equals sign ties the match to the end of the id: for an id "A.Copy", a line
    // "A.CopyAll=x" does not count, but "A.Copy=x" does.
    EXPECT_TRUE(outcome.savedShortcuts.contains(outcome.assignedCommand.toUtf8() + '='))
        << outcome.savedShortcuts.toStdString();
    EXPECT_TRUE(outcome.toolbarsDialogShown);
    EXPECT_TRUE(outcome.toolbarsDialogOwnedByWindow);
    EXPECT_EQ(outcome.backupsBefore, 0);
    EXPECT_EQ(outcome.backupsAfter, 1);
  });
}

TEST(ApplicationCommandProgramTest, ShortcutsToolbarsAndBackupsThroughTheProgram) {
  // In this style the child runs the test binary afresh instead of going on from a fork, so the
  // program starts without state or threads left by other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

struct FocusOutcome {
  QString failure = QStringLiteral("did not run");
  bool stripShown = false;
  bool tagEditorOpened = false;
  bool noteEditorFocused = false;
  // The two counts start below zero, so "never counted" differs from "the focus did not move".
  int listFocusOuts = -1;
  int listFocusIns = -1;
  bool listFocusedAgain = false;
  bool listShownThroughout = false;
};

// Counts the focus changes of the watched widget and whether it was hidden meanwhile.
class FocusCounter : public QObject {
 public:
  // Returning false lets every event go on to the widget, so counting does not change what is
  // counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) ++outs;
    if (event->type() == QEvent::FocusIn) ++ins;
    // Stays set once the widget was hidden, so hiding and showing again is noticed even though the
    // widget is visible at the end.
    if (event->type() == QEvent::Hide) hidden = true;
    return false;
  }
  int outs = 0;
  int ins = 0;
  bool hidden = false;
};

// Tab through the panes of a view with one selected note: the tags strip's editor, then the
// note editor.
void CyclePanes(FocusOutcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Focus.knb"));
  // Both notes have to be in the file before the main window opens it below.
  MakeTasksNotebook(file, QStringLiteral("Alpha"));
  AddTasksNote(file, QStringLiteral("Beta"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::Section* tasks = session->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Tasks")));
  CHECK(tasks != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, tasks->GetId());
  CHECK(view != nullptr && view->GetFrameCore() != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  // Qt gives the keyboard focus only to widgets of the active window, so the window is made active
  // before the panes are asked about their focus.
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  // Focus and selection are set separately. The first part needs exactly one selected row, the
  // second part adds another.
  tree->SetFocusedNode(tree->GetFirstNode());
  tree->GetFirstNode()->SetSelected(true);
  frame->ActivateList(NoteListKind::kOutline);
  QApplication::processEvents();
  // The next pane is counted from the focused one, so the walk is meaningful only if it starts in
  // the list.
  CHECK(frame->IsOutlineTreeFocused());
  outcome.stripShown = frame->IsTagEditorVisible();

  ExecuteCommand("Window.GoNextPane", nullptr);
  auto* strip = window->findChild<TTagEditor*>(QStringLiteral("TagEditor"));
  CHECK(strip != nullptr);
  // Both are needed: the strip's editor has to be open and the frame has to report the focus
  // there.
  outcome.tagEditorOpened = strip->IsEditorVisible() && frame->IsTagEditorFocused();
  ExecuteCommand("Window.GoNextPane", nullptr);
  outcome.noteEditorFocused = frame->IsNoteEditorFocused();

  // With two selected rows the list, which has the focus, is left and entered again, not shown
  // afresh.
  CHECK(tree->GetFirstNode()->GetNextSibling() != nullptr);
  // Adds to the selection made above, so two rows are selected from here on.
  tree->GetFirstNode()->GetNextSibling()->SetSelected(true);
  // The focus is in the note editor after the second step, so the list is entered again first. Its
  // events are processed before the counter is installed, otherwise this move would be counted
  // too.
  frame->ActivateList(NoteListKind::kOutline);
  QApplication::processEvents();
  CHECK(frame->IsOutlineTreeFocused());
  auto* outline = window->findChild<QWidget*>(QStringLiteral("TreeEditor"));
  CHECK(outline != nullptr);
  FocusCounter counter;
  outline->installEventFilter(&counter);
  ExecuteCommand("Window.GoNextPane", nullptr);
  QApplication::processEvents();
  outline->removeEventFilter(&counter);
  // One focus-out and one focus-in show that the list was left and entered again. Ending in the
  // list alone would not prove it: with 0 and 0 the focus would be there as well, without having
  // moved.
  outcome.listFocusOuts = counter.outs;
  outcome.listFocusIns = counter.ins;
  outcome.listFocusedAgain = frame->IsOutlineTreeFocused();
  outcome.listShownThroughout = !counter.hidden && outline->isVisible();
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
    EXPECT_EQ(outcome.listFocusOuts, 1);
    EXPECT_EQ(outcome.listFocusIns, 1);
    EXPECT_TRUE(outcome.listFocusedAgain);
    EXPECT_TRUE(outcome.listShownThroughout);
  });
}

TEST(ApplicationCommandProgramTest, NextPaneGoesFromTheListToTheTagEditorAndOnToTheNoteEditor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunFocusScenario()), ::testing::ExitedWithCode(0), "");
}

// The notebook's folder as a share that went away: the folder is renamed, so reconnecting
// fails until it is back, and the open file's descriptors are replaced by one of a folder, so
// every read through the open connection fails with an I/O error, as on a lost share.
class LostShare {
 public:
  // The away folder is a sibling, for example "Share" becomes "Share.away", so losing and
  // restoring are plain renames within one parent.
  explicit LostShare(const QString& folder)
      : folder_(folder), away_(folder + QStringLiteral(".away")) {}
  // Closes only the descriptor opened here. The replaced ones belong to the program's connection,
  // which closes them itself.
  ~LostShare() {
    if (stand_ >= 0) ::close(stand_);
  }
  // Returns true only if at least one descriptor was replaced. Without a match the file was not
  // open and nothing would have been lost.
  bool Lose(const QString& fileName) {
    if (!QDir().rename(folder_, away_)) return false;
    // Linux reports an open file under its present, resolved path. After the rename that is the
    // away folder, so the comparison uses the new name with symbolic links resolved.
    const QString moved = QFileInfo(away_).canonicalFilePath() + QLatin1Char('/') + fileName;
    // Opened on the first loss and kept for the second, while the object lives.
    if (stand_ < 0)
      stand_ = ::open(QFile::encodeName(away_ + QStringLiteral("/..")).constData(),
                      O_RDONLY | O_DIRECTORY);
    int replaced = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
      if (QFile::symLinkTarget(descriptors.filePath(entry)) != moved) continue;
      // dup2 closes the old file and puts the folder under the same number, so the owner goes on
      // using that number and its next read fails.
      if (::dup2(stand_, entry.toInt()) >= 0) ++replaced;
    }
    return stand_ >= 0 && replaced > 0;
  }
  // Only the name comes back. The replaced descriptors still point to the folder, so the old
  // connection stays broken and the notebook is readable only after the file has been opened anew.
  bool Restore() { return QDir().rename(away_, folder_); }

 private:
  QString folder_;
  QString away_;
  int stand_ = -1;
};

// Counts the reopen requests that reach the main windows.
class ReopenCounter : public QObject {
 public:
  // A filter on the application object sees the events of every receiver, so the receiver's type
  // is checked to count only deliveries to a main window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == static_cast<QEvent::Type>(ReopenNotebookEvent) &&
        dynamic_cast<TMain*>(watched) != nullptr)
      ++requests;
    return false;
  }
  int requests = 0;
};

struct RetryOutcome {
  QString failure = QStringLiteral("did not run");
  QStringList questions;
  // Expected to stay empty; otherwise each entry names the stage and the title of the unexpected
  // dialog.
  QStringList otherDialogs;
  int questionsWhileReachable = -1;
  int questionsAfterReconnect = -1;
  bool readableAfterRetry = false;
  int reopenRequests = -1;
  bool reopened = false;
  bool readableAfterReopen = false;
};

// The condition is tested before any event is handled. One that is never true turns this into a
// fixed wait during which the program's timers keep running.
void WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A null session counts as unreadable, so the result of a lookup can be passed on unchecked.
bool IsReadable(CoreSession* session) {
  return session != nullptr && session->GetEntityManager()->GetFileFormatState() ==
                                   KestrinCore::FileFormatState::Supported;
}

// The schema monitor finds the lost notebook by itself; the answers are given as the questions
// come: Retry while it stays lost, Retry once it is back, and later "Close Notebook".
void LoseTheShare(RetryOutcome& outcome) {
  const QString share = QDir::current().filePath(QStringLiteral("Share"));
  CHECK(QDir().mkpath(share));
  const QString file = share + QStringLiteral("/Lost.knb");
  MakeTasksNotebook(file, QStringLiteral("Alpha"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(IsReadable(session));
  View* opened = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  auto* frame = opened != nullptr ? dynamic_cast<TViewFrame*>(opened->GetFrameCore()) : nullptr;
  CHECK(frame != nullptr);
  // The note the view opens on is shown before the share goes.
  WaitForOpeningNote(*frame);
  // The id is kept and not the pointer: "Close Notebook" replaces the session, and only a
  // differing id proves that the one found later is new.
  const SessionId first = session->GetId();
  LostShare lost(share);
  ReopenCounter reopens;
  qApp->installEventFilter(&reopens);

  // The answers are picked by the number of questions so far: the first question makes the list 1
  // long and takes answers[0], the third takes answers[2].
  std::vector<std::function<void(TTaskDialogForm&)>> answers;
  // Any other dialog is listed with the stage it came in: 0 reachable, 1 lost, 2 back, 3 lost
  // again, 4 closed.
  int stage = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    auto* box = dynamic_cast<TTaskDialogForm*>(modal);
    // The start of the message tells the question about the lost notebook from every other dialog.
    // The others are recorded and rejected, so they cannot block the scenario.
    if (box == nullptr || !box->MessageLabel->text().startsWith(QStringLiteral("Cannot connect"))) {
      outcome.otherDialogs << QString::number(stage) + modal->windowTitle() +
                                  (box != nullptr ? QStringLiteral(": ") + box->MessageLabel->text()
                                                  : QString());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    // Every tick that finds the question open adds an entry, so an answer has to close the box, or
    // the same question would be counted again.
    outcome.questions << box->MessageLabel->text();
    const std::size_t step = static_cast<std::size_t>(outcome.questions.size()) - 1;
    if (step < answers.size()) {
      answers[step](*box);
    } else {
      // A question beyond the prepared answers is closed too, and shows up as a count that is too
      // high.
      box->reject();
    }
  });
  poll.start();
  auto retry = [](TTaskDialogForm& box) { box.OkButton->click(); };
  answers = {retry, [&](TTaskDialogForm& box) {
               // The folder is back before the button is clicked, so the retry that follows the
               // click can find the file.
               lost.Restore();
               retry(box);
             }};
  QApplication::processEvents();
  outcome.questionsWhileReachable = static_cast<int>(outcome.questions.size());

  stage = 1;
  CHECK(lost.Lose(QStringLiteral("Lost.knb")));
  // Two questions are not enough: the second box must also be gone, so that its retry has been set
  // off before the state is judged.
  WaitUntil(
      [&] { return outcome.questions.size() >= 2 && QApplication::activeModalWidget() == nullptr; },
      15000);
  CHECK(outcome.questions.size() == 2);
  stage = 2;
  // Two further ticks ask nothing: the notebook is back.
  WaitUntil([] { return false; }, 2 * 2000 + 500);
  outcome.questionsAfterReconnect = static_cast<int>(outcome.questions.size()) - 2;
  outcome.readableAfterRetry = IsReadable(GetOpenCoreSessions()->FindByFileName(file));

  // Lost again: "Close Notebook" has the notebook closed and opened at its place, once, by which
  // time the share is back.
  answers.push_back([&](TTaskDialogForm& box) {
    lost.Restore();
    stage = 4;
    // The share was restored two lines earlier, so the reopening that follows finds the file at
    // its old path.
    box.CancelButton->click();
  });
  stage = 3;
  // The reconnected notebook has new descriptors under the restored path, so they are looked up
  // and replaced afresh.
  CHECK(lost.Lose(QStringLiteral("Lost.knb")));
  WaitUntil(
      [&] {
        // Looked up in every round: between closing and reopening there may be no session for the
        // file, and a kept pointer could refer to the closed one.
        CoreSession* now = GetOpenCoreSessions()->FindByFileName(file);
        return outcome.questions.size() >= 3 && now != nullptr && now->GetId() != first;
      },
      15000);
  // Lets requests that are still queued arrive, so a second reopen request would be counted before
  // the number is read.
  QApplication::processEvents();
  CoreSession* again = GetOpenCoreSessions()->FindByFileName(file);
  outcome.reopened = again != nullptr && again->GetId() != first;
  outcome.readableAfterReopen = IsReadable(again);
  outcome.reopenRequests = reopens.requests;
  qApp->removeEventFilter(&reopens);
  poll.stop();
  outcome.failure.clear();
}

int RunRetryScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  RetryOutcome outcome;
  const int result = RunRealProgram([&outcome] { LoseTheShare(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString()) << outcome.questions.join('|').toStdString();
    EXPECT_TRUE(outcome.otherDialogs.isEmpty()) << outcome.otherDialogs.join('|').toStdString();
    EXPECT_EQ(outcome.questionsWhileReachable, 0);
    // An assertion and not an expectation, because the lines below index the first question.
    ASSERT_EQ(outcome.questions.size(), 3);
    EXPECT_TRUE(outcome.questions[0].contains(QStringLiteral("Share/Lost.knb")))
        << outcome.questions[0].toStdString();
    EXPECT_TRUE(
        outcome.questions[0].contains(QStringLiteral("try again or do you prefer to close it?")));
    EXPECT_EQ(outcome.questionsAfterReconnect, 0);
    EXPECT_TRUE(outcome.readableAfterRetry);
    EXPECT_EQ(outcome.reopenRequests, 1);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(outcome.readableAfterReopen);
  });
}

TEST(ApplicationCommandProgramTest,
     ALostNotebookIsAskedAboutAtTheMonitorsNextTickUntilItIsBackOrReopened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunRetryScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace application_commands_program_test
}  // namespace Kestrin

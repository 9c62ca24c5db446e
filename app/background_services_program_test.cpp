// The background services through the program's real start: the saved workspace brings its
// notebooks and windows back, the reminder window opens and dismisses a due note, backups run on
// request and their failures reach the tray, words inside attached Word and RTF files are found,
// a failed purge leaves a crash report, a web clip piped into the browser relay becomes a note,
// and (on an X server) another program's copy reaches the clipboard monitor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/file_locations.h"
#include "base/test_analytics.h"
#include "build_paths.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "commands/window_roles.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "mainwindow/crash_report.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/notes_clipboard.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "services/backup_files.h"
#include "services/backup_service.h"
#include "services/purge_service.h"
#include "services/reminder_window.h"
#include "services/services_registration.h"
#include "services/test_services.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace background_services_program_test {

// A ceiling in milliseconds for waits on child processes and background work, so a hang ends as a
// failed expectation instead of a test that never finishes.
constexpr int kWaitMs = 60000;
// Used twice and has to agree in both places: in the allowed_origins of the relay's manifest and
// as the relay's command line argument, which is how Chromium tells a native messaging host who is
// calling.
constexpr char kOrigin[] = "chrome-extension://abcdefghijklmnopabcdefghijklmnop/";

// The tray balloons the hidden object is asked to show.
class BalloonRecorder : public QObject {
 public:
  // Qt drops a destroyed filter from the object it watches, so the recorder may go out of scope
  // before the target does.
  explicit BalloonRecorder(QObject* target) { target->installEventFilter(this); }
  QStringList titles;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The type is compared first because the static_cast that follows has no check of its own. The
    // title is stored rather than the event, which Qt deletes after delivery.
    if (event->type() == PrivateEventType(ShowNotificationEvent))
      if (auto* shown = static_cast<NotificationEvent*>(event); shown->notification)
        titles << shown->notification->title;
    // False passes the event on, so the target still handles the balloon as it would without the
    // recorder.
    return false;
  }
};

// The commands whose use is recorded, in order.
class CommandRecorder : public NullAnalyticsClient {
 public:
  // Keeps the id of events named "command" that carry one and ignores the rest. Repeats are kept
  // too, so counting an id in the list gives the number of uses.
  void Track(const AppAnalyticsEvent& event) override {
    const auto id = event.GetAttributes().find(QStringLiteral("id"));
    if (event.GetName() == QLatin1String("command") && id != event.GetAttributes().end())
      ids << id->second;
  }
  // Ids in order of arrival, with duplicates; QuickPastes counts in this list.
  QStringList ids;
};

// A notebook of the named sections; the note, when titled, is the last section's, with a
// reminder that was due an hour ago.
bool MakeNotebook(const QString& file, const QStringList& sections,
                  const QString& dueNote = QString()) {
  // Opening can fail in two ways, with no result object or with one that holds an error, so both
  // are tested before GetValue.
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return false;
  // The manager is destroyed when the function returns, so the callers open the file through the
  // program only after this one has let go of it.
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* last = nullptr;
  // Each pass overwrites the pointer, so {"Garden", "Kitchen"} leaves it at Kitchen, and that is
  // where the due note goes.
  for (const QString& title : sections)
    last = CreateSection(*manager, GetUserRootSectionGroupId(), title,
                         KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // An empty section list leaves the pointer null; the note is then skipped and the transaction is
  // still committed.
  if (!dueNote.isEmpty() && last != nullptr) {
    const NoteFacade note(AddTopLevelNote(*manager, last->GetId()), manager.get());
    note.SetTitle(dueNote);
    // The value counts in days, so 1.0 / 24 takes off one hour and the reminder is already due
    // when the program sees it.
    note.SetReminderAt(DateTime(DateTime::Now().Value() - 1.0 / 24));
  }
  return manager->Commit() == KestrinCore::ErrorCode::Success;
}

// Asks the program afresh on each call, because opening a notebook or a reminder may change which
// window is active. The result is null when there is no active form with this role.
MainWindowRole* ActiveWindow() {
  return RoleOf<MainWindowRole>(ProgramSharedMain()->GetActiveMainForm());
}

// Gives an empty string for a null window or one without an active view. The folder is cut off so
// that results can be compared with fixed names although the temporary path differs on each run.
QString ShownFileName(MainWindowRole* window) {
  View* view = window == nullptr ? nullptr : window->GetWindow()->GetActiveView();
  return view == nullptr ? QString() : QFileInfo(view->GetCoreSession()->GetFileName()).fileName();
}

// Qt lists hidden top-level widgets as well, so this finds the window whether or not it is shown;
// the caller tests visibility separately. Null means that none exists yet.
TReminderWindow* FindReminderWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<TReminderWindow*>(widget)) return window;
  return nullptr;
}

// --- The workspace

struct WorkspaceSeen {
  // Filled while the program runs and checked after it has ended. The defaults differ from the
  // expected values, so a step that was not reached shows up as a failure.
  int windows = 0;
  int notebooks = 0;
  QStringList shown;
  // The "Notebooks.Count" of each "restoreUserSession" event; -1 for one without it.
  std::vector<double> restoredCounts;
};

class RestoreRecorder : public NullAnalyticsClient {
 public:
  // Holds a reference to the caller's vector, which therefore has to outlive the recorder.
  explicit RestoreRecorder(std::vector<double>& counts) : counts_(counts) {}
  void Track(const AppAnalyticsEvent& event) override {
    if (event.GetName() != QLatin1String("restoreUserSession")) return;
    const auto count = event.GetMetrics().find(QStringLiteral("User.Notebooks.Count"));
    // An event without the metric is still recorded, as -1, so it can't be mistaken for an event
    // that was not sent.
    counts_.push_back(count != event.GetMetrics().end() ? count->second : -1);
  }

 private:
  std::vector<double>& counts_;
};

// Two notebooks and the workspace an earlier run's exit wrote: two windows, the second active.
bool PrepareWorkspace(const QString& folder) {
  const QString a = folder + QStringLiteral("/Alpha.knb");
  const QString b = folder + QStringLiteral("/Beta.knb");
  // The second notebook is made only if the first succeeded, and the session file is written only
  // when both exist, since it names them.
  if (!MakeNotebook(a, {QStringLiteral("Plans")}) || !MakeNotebook(b, {QStringLiteral("Trips")}))
    return false;
  // Opening for writing creates the file but not its parent folders, so PrepareProgramHome has to
  // have run first.
  QFile session(folder + QStringLiteral("/.config/Kestrin 8/session.json"));
  if (!session.open(QIODevice::WriteOnly)) return false;
  // The two-argument arg fills both placeholders in one pass, each at its two places: window 1 and
  // the first open notebook get Alpha, window 2 and the second get Beta. A path that happened to
  // contain "%2" would not be replaced again.
  const QByteArray text =
      QStringLiteral(
          R"({"windows":[{"activeNotebook":"%1","windowId":1},{"activeNotebook":"%2","windowId":2}],)"
          R"("workspace":{"activeWindowId":2},"openNotebooks":[{"fileName":"%1"},{"fileName":"%2"}]})")
          .arg(a, b)
          .toUtf8();
  // Compares the byte count of the UTF-8 text, so a partial write counts as a failed preparation.
  return session.write(text) == text.size();
}

// Returns the exit code for the test's child process: 2 when the home folder could not be
// prepared, otherwise what RunReporting gives. The temporary folder is a local, so it is removed
// on return, before std::exit runs.
int RunWorkspaceScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  WorkspaceSeen seen;
  bool prepared = false;
  const QString path = folder.path();
  // Declared outside both lambdas because they share it: one registers the forwarding client with
  // it, the other points it at the recorder for the length of the run.
  AppAnalyticsClient* usage = nullptr;
  RestoreRecorder recorder(seen.restoredCounts);
  const int result = RunRealProgram(
      [&] {
        // The notebooks and the session file have to be on disk before FormCreate looks for a
        // workspace to restore.
        prepared = PrepareWorkspace(path);
        // In place before FormCreate, since the restore event is sent during the start and would
        // otherwise be missed.
        const WatchedUsage watching(usage, recorder);
        // The start of the run reads the workspace and restores it.
        ProgramSharedMain()->FormCreate();
        // Delivers what the start has posted, so that the notebooks and windows are counted after
        // that work and not before it.
        QCoreApplication::sendPostedEvents();
        seen.notebooks = static_cast<int>(GetOpenCoreSessions()->GetCount());
        for (const MainFormEntry& entry : GetMainFormCollection()->GetAll()) {
          ++seen.windows;
          // The names follow the order of the form collection, and the expectation below relies on
          // it: Alpha's window first, then Beta's.
          seen.shown << ShownFileName(RoleOf<MainWindowRole>(entry.Get()));
        }
      },
      [&usage](ProgramRegistry& registry) { AddForwardingAnalytics(registry, usage); });
  // The checks run after the program has ended, on values copied out of it. A failed ASSERT leaves
  // only this lambda, and the scenario still returns an exit code.
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(seen.notebooks, 2);
    // Told once, with both restored notebooks counted.
    EXPECT_EQ(seen.restoredCounts, std::vector<double>{2});
    EXPECT_EQ(seen.windows, 2);
    EXPECT_EQ(seen.shown, (QStringList{QStringLiteral("Alpha.knb"), QStringLiteral("Beta.knb")}));
  });
}

TEST(BackgroundServicesProgramTest, TheSavedWorkspaceBringsBackItsNotebooksAndWindowsAtStart) {
  // The threadsafe style starts the test binary anew for the child instead of carrying on from a
  // fork, so the program's single application object and global state begin unused there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario runs in the child, so its failed expectations reach this test only through the
  // exit code, which has to be 0.
  EXPECT_EXIT(std::exit(RunWorkspaceScenario()), ::testing::ExitedWithCode(0), "");
}

// --- Reminders and backups

struct RemindersSeen {
  // Holds this text from the start and is cleared only as the last step, so any early return in
  // the run fails the first assertion of the check.
  QString failure = QStringLiteral("did not run");
  bool windowShown = false;
  int rows = 0;
  QString viewAfterOpen;
  bool noteFocused = false;
  bool reminderCleared = false;
  QStringList balloons;
  QStringList backups;
  QString backupIntegrity;
};

// The steps build on each other: the notebook gives the reminder its note, the reminder moves the
// window to that note, and the same session then serves the failing and the working backup. An
// early return leaves the failure text set.
void RunReminders(const QString& folder, RemindersSeen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  Options* options = GetOptions();
  const QString notebooks = folder + QStringLiteral("/notebooks");
  const QString backups = folder + QStringLiteral("/backups");
  QDir().mkpath(notebooks);
  options->SetFileLocation(kNotebooksLocation, notebooks);
  // Only the setting is made here. The folder itself is not created, because a plain file takes
  // its place further down.
  options->SetFileLocation(kBackupFilesLocation, backups);
  // With automatic backups off, a backup file found later comes from the explicit request.
  options->SetDoBackups(false);
  const QString file = notebooks + QStringLiteral("/Home.knb");
  if (!MakeNotebook(file, {QStringLiteral("Garden"), QStringLiteral("Kitchen")},
                    QStringLiteral("Call the plumber")) ||
      !OpenNotebookFile(file, true))
    return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  MainWindowRole* window = ActiveWindow();
  if (session == nullptr || window == nullptr) return;
  // Garden is brought to the front on purpose. The due note is in Kitchen, so finding Kitchen
  // active afterwards shows that the reminder moved the view.
  for (View* view : window->GetWindow()->GetViews())
    if (view->GetTitle() == QLatin1String("Garden")) window->GetWindow()->ActivateView(view);

  // The menu's command fills the hidden window and shows it; Open & Dismiss goes to the note.
  ExecuteCommand("Application.Reminders", nullptr);
  TReminderWindow* reminders = FindReminderWindow();
  if (reminders == nullptr) return;
  seen.windowShown = reminders->isVisible();
  seen.rows = reminders->GetRowCount();
  reminders->GetOpenDismissButton()->click();
  // Lets work posted by the click finish before the active view is read.
  QCoreApplication::sendPostedEvents();
  View* active = ActiveWindow()->GetWindow()->GetActiveView();
  seen.viewAfterOpen = active == nullptr ? QString() : active->GetTitle();
  const NoteFacade note =
      FindNoteTitled(*session->GetEntityManager(), QStringLiteral("Call the plumber"));
  // The note is tested first, so a note that could not be found does not count as one with a
  // cleared reminder.
  seen.reminderCleared = note.GetNote() != nullptr && note.GetReminderAt().IsEmpty();
  // The focused node has to be non-null as well as equal to the note's node. Without that test, a
  // tree with no focus and no node for the note would compare null with null and pass.
  if (ViewFrameCore* frame = active == nullptr ? nullptr : active->GetFrameCore())
    if (TreeList* tree = frame->GetCurrentNoteTree(); tree != nullptr && note.GetNote() != nullptr)
      seen.noteFocused = tree->GetFocusedNode() != nullptr &&
                         tree->GetFocusedNode() == FindNodeForNote(*tree, note.GetNote()->GetId());

  // A file where the backups folder should be: the request fails with a balloon.
  BalloonRecorder balloons(ProgramSharedMain());
  // A folder can't be created where a plain file has the same name, which gives a failure that
  // does not depend on file permissions.
  QFile blocker(backups);
  if (!blocker.open(QIODevice::WriteOnly)) return;
  blocker.close();
  ExecuteCommand("Application.BackupOpenNotebooks", nullptr);
  // The recorder sees a balloon when its event is delivered, so posted events are handled before
  // the titles are read.
  QCoreApplication::sendPostedEvents();
  // Copied before the second request, so the list covers the failed one alone.
  seen.balloons = balloons.titles;
  // With the folder free the request backs up, also with backups off.
  QFile::remove(backups);
  // The concrete type is needed for IsBusy; a session with another kind of backup service ends the
  // run here.
  auto* backup = dynamic_cast<AsyncBackupService*>(session->GetBackupService());
  if (backup == nullptr) return;
  ExecuteCommand("Application.BackupOpenNotebooks", nullptr);
  // The backup works in the background, so listing the folder any earlier could find no file or an
  // unfinished one.
  if (!WaitUntil([backup] { return !backup->IsBusy(); }, kWaitMs)) return;
  seen.backups = QDir(backups).entryList({QStringLiteral("*.kbk")}, QDir::Files);
  // Integrity is looked at only when there is exactly one backup and it belongs to this notebook.
  // Otherwise the text stays empty and the comparison with "ok" fails, which covers the count as
  // well.
  if (seen.backups.size() == 1 && IsBackupFileOf(seen.backups[0], file))
    seen.backupIntegrity = NotebookIntegrity(backups + u'/' + seen.backups[0]);
  seen.failure.clear();
}

int RunRemindersScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  RemindersSeen seen;
  const QString path = folder.path();
  const int result = RunRealProgram([&seen, &path] { RunReminders(path, seen); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    EXPECT_TRUE(seen.windowShown);
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(seen.viewAfterOpen, QStringLiteral("Kitchen"));
    EXPECT_TRUE(seen.noteFocused);
    EXPECT_TRUE(seen.reminderCleared);
    EXPECT_EQ(seen.balloons, QStringList{QStringLiteral("Backup failed")});
    EXPECT_EQ(seen.backupIntegrity, QStringLiteral("ok"));
  });
}

TEST(BackgroundServicesProgramTest, TheReminderWindowOpensItsNoteAndBackupsRunOnRequest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunRemindersScenario()), ::testing::ExitedWithCode(0), "");
}

// --- A web clip through the browser relay

struct ClipSeen {
  QString failure = QStringLiteral("did not run");
  int relayExit = -1;
  QByteArray relayErrors;
  QByteArray content;
  QString tags;
  bool inClipSection = false;
};

// Builds a native messaging frame: the message length in four bytes, lowest first, and then the
// message itself.
QByteArray Frame(const QByteArray& message) {
  const auto size = static_cast<uint32_t>(message.size());
  QByteArray frame;
  // The shift binds tighter than the mask, so each pass takes one byte. A length of 300 gives 2C
  // 01 00 00 in hexadecimal.
  for (int shift = 0; shift < 32; shift += 8) frame.append(static_cast<char>(size >> shift & 0xff));
  return frame + message;
}

void RunClip(const QString& folder, ClipSeen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  // Set before the clip is sent; the checks expect the note in the active section under this
  // setting.
  GetOptions()->sendToAppDestination = 1;
  const QString file = folder + QStringLiteral("/Clips.knb");
  if (!MakeNotebook(file, {QStringLiteral("Inbox")}) || !OpenNotebookFile(file, true)) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  MainWindowRole* window = ActiveWindow();
  if (session == nullptr || window == nullptr) return;
  // The clip is expected in the section on show, so Inbox has to be active before the relay
  // starts.
  for (View* view : window->GetWindow()->GetViews())
    if (view->GetTitle() == QLatin1String("Inbox")) window->GetWindow()->ActivateView(view);

  // The browser's registration of the relay, which lets the extension's origin call it.
  const QString hosts = folder + QStringLiteral("/.config/chromium/NativeMessagingHosts");
  QDir().mkpath(hosts);
  QFile manifest(hosts + QStringLiteral("/kestrin-test-relay.json"));
  if (!manifest.open(QIODevice::WriteOnly)) return;
  // The relay's path goes into the JSON without escaping, so it must not contain quotes or
  // backslashes.
  manifest.write(
      "{\"name\": \"com.ostrane.kestrin\", \"path\": \"" + QByteArray(BuildPaths::ClipperRelay()) +
      "\", \"type\": \"stdio\", \"allowed_origins\": [\"" + QByteArray(kOrigin) + "\"]}");
  // Closing flushes the manifest, so the relay finds it complete.
  manifest.close();
  // The frame goes through a file, so the relay reads exactly one message and then the end of its
  // input.
  QFile input(folder + QStringLiteral("/clip"));
  if (!input.open(QIODevice::WriteOnly)) return;
  input.write(Frame(
      R"({"type":"clip","html":"<p>Tomatoes need sun.</p>","title":"Clipped page",)"
      R"("url":"https://example.org/tomatoes","template":"note","comment":"","tags":["garden"]})"));
  input.close();

  QProcess relay;
  // Has to come before start, since a process takes its standard input when it is launched.
  relay.setStandardInputFile(input.fileName());
  relay.start(QString::fromUtf8(BuildPaths::ClipperRelay()), {QString::fromLatin1(kOrigin)});
  // This thread keeps serving the instance socket while the relay hands the clip over.
  if (!WaitUntil([&relay] { return relay.state() == QProcess::NotRunning; }, kWaitMs)) {
    // The process is ended and waited for here, so that the QProcess is not destroyed with its
    // child still running.
    relay.kill();
    relay.waitForFinished();
    return;
  }
  seen.relayExit = relay.exitCode();
  seen.relayErrors = relay.readAllStandardError();
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  // The relay's exit does not prove that the note is already stored, so the notebook is searched
  // repeatedly until the title turns up.
  if (!WaitUntil(
          [&manager] {
            return FindNoteTitled(manager, QStringLiteral("Clipped page")).GetNote() != nullptr;
          },
          kWaitMs))
    return;
  const NoteFacade note = FindNoteTitled(manager, QStringLiteral("Clipped page"));
  seen.content = note.GetContentUtf8();
  seen.tags = note.GetTagsText();
  View* active = ActiveWindow()->GetWindow()->GetActiveView();
  // Two conditions together: the note's section is the one on show, and that section is still
  // Inbox and not one the program switched to.
  seen.inClipSection = active != nullptr &&
                       UuidEquals(note.GetSectionId(), active->GetSectionId()) &&
                       active->GetTitle() == QLatin1String("Inbox");
  seen.failure.clear();
}

int RunClipScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  ClipSeen seen;
  const QString path = folder.path();
  const int result = RunRealProgram([&seen, &path] { RunClip(path, seen); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    EXPECT_EQ(seen.relayExit, 0);
    EXPECT_TRUE(seen.relayErrors.isEmpty()) << seen.relayErrors.toStdString();
    // The page's text, and the address as the "From" link after it.
    EXPECT_TRUE(seen.content.contains("Tomatoes need sun.")) << seen.content.toStdString();
    EXPECT_TRUE(seen.content.contains("https://example.org/tomatoes"))
        << seen.content.toStdString();
    EXPECT_EQ(seen.tags, QStringLiteral("garden"));
    EXPECT_TRUE(seen.inClipSection);
  });
}

TEST(BackgroundServicesProgramTest, AClipPipedIntoTheBrowserRelayBecomesANoteOfTheShownSection) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunClipScenario()), ::testing::ExitedWithCode(0), "");
}

// --- The clipboard on an X server, changed by xclip

struct ClipboardSeen {
  QString failure = QStringLiteral("did not run");
  bool ownCopyKeptCut = false;
  bool ownCopyKeptResources = false;
  bool otherCopyClearedCut = false;
  bool otherCopyRemovedResources = false;
  // Zero is the expected result with auto paste off, so the default is -1 to tell an unreached
  // step from a correct one.
  int pastesWithAutoPasteOff = -1;
  int pastesAfterBurst = -1;
  int pastesAfterOtherCopy = -1;
};

// The count runs over the whole recording and is not reset between steps, so later expectations
// include earlier pastes.
int QuickPastes(const CommandRecorder& recorder) {
  return static_cast<int>(recorder.ids.count(QStringLiteral("Application.QuickPaste")));
}

bool MakeClipboardResources() {
  const QString resources = GetClipboardResourcesFolder();
  // The file name is appended directly, so the folder's path has to end with a separator.
  QFile picture(resources + QStringLiteral("picture.png"));
  // The folder is created before the file is opened, and the && chain keeps that order. Three
  // bytes are enough, because only the folder's existence is checked later.
  return QDir().mkpath(resources) && picture.open(QIODevice::WriteOnly) &&
         picture.write("png") == 3;
}

// xclip takes the clipboard over and holds it until it is killed.
class OtherProgramCopy {
 public:
  explicit OtherProgramCopy(const QByteArray& text) {
    // With -quiet xclip stays in the foreground. By default it moves to a background process, and
    // killing the one started here would leave the clipboard taken.
    xclip_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                           QStringLiteral("clipboard"), QStringLiteral("-i")});
    // False when xclip can't be launched, for instance because it is not installed; the caller
    // reads this through Started and stops.
    started_ = xclip_.waitForStarted();
    xclip_.write(text);
    // xclip reads its input to the end before it offers the text, so the channel has to be closed
    // or the copy would not happen.
    xclip_.closeWriteChannel();
  }
  ~OtherProgramCopy() {
    // An X server's clipboard belongs to a living program, so xclip has to run until the checks of
    // the enclosing block are done and ends with it.
    xclip_.kill();
    xclip_.waitForFinished();
  }
  bool Started() const { return started_; }

 private:
  QProcess xclip_;
  bool started_ = false;
};

// usage: where the program's usage client hands its events.
void RunClipboard(ClipboardSeen& seen, AppAnalyticsClient*& usage) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  // Declared before the watch so that it is destroyed after it and events don't reach a dead
  // recorder.
  CommandRecorder recorder;
  const WatchedUsage watching(usage, recorder);
  QClipboard* clipboard = QGuiApplication::clipboard();
  int changes = 0;
  QObject::connect(clipboard, &QClipboard::dataChanged, [&changes] { ++changes; });
  const QString resources = GetClipboardResourcesFolder();
  const auto cutPending = [] { return GetCutNotes() != nullptr; };

  // The program's own cut of notes with its text: both stay.
  SetCutNotes({QStringLiteral("/n.knb"), AutoUuid(), AutoUuid(), {QStringLiteral("{1}")}});
  if (!MakeClipboardResources()) return;
  // setMimeData hands the object to the clipboard, which deletes it, so it is not freed here.
  auto* own = new QMimeData;
  own->setText(QStringLiteral("Plan"));
  // The marker under the program's own formats is what sets this copy apart from the plain text
  // that xclip offers below.
  own->setData(GetClipboardFormatName(NotesCutClipboardFormat()), NotesClipboardMarker());
  own->setData(GetClipboardFormatName(TextClipboardFormat()), NotesClipboardMarker());
  clipboard->setMimeData(own);
  // The checks that follow expect nothing to have changed, and they would pass trivially if made
  // before the clipboard reported the copy.
  if (!WaitUntil([&changes] { return changes > 0; }, kWaitMs)) return;
  QCoreApplication::sendPostedEvents();
  seen.ownCopyKeptCut = cutPending();
  seen.ownCopyKeptResources = QFileInfo::exists(resources);

  // Another program copies with auto paste off: the cut and the files go, nothing pastes.
  {
    OtherProgramCopy other("from another program");
    if (!other.Started()) return;
    // The result of the wait is not used. On a timeout the flags are read from the state itself,
    // which shows whether the cut, the files or both were left.
    WaitUntil([&] { return !cutPending() && !QFileInfo::exists(resources); }, kWaitMs);
    seen.otherCopyClearedCut = !cutPending();
    seen.otherCopyRemovedResources = !QFileInfo::exists(resources);
    seen.pastesWithAutoPasteOff = QuickPastes(recorder);
  }

  // With auto paste on, three changes in a row paste once, and another program's copy again.
  ProgramSharedMain()->GetApplicationSession()->SetAutoPasteEnabled(true);
  // The three texts are set back to back with no events handled here in between, which makes them
  // one burst.
  for (const char* text : {"one", "two", "three"}) clipboard->setText(QString::fromLatin1(text));
  // Ends at the first recorded paste. Had each of the three changes pasted on its own by then, the
  // count would read 3 and not 1.
  WaitUntil([&recorder] { return QuickPastes(recorder) > 0; }, kWaitMs);
  seen.pastesAfterBurst = QuickPastes(recorder);
  {
    OtherProgramCopy other("pasted by itself");
    if (!other.Started()) return;
    // The burst's paste is still in the count, so this waits for a second one: 1 + 1 gives the
    // expected 2.
    WaitUntil([&recorder] { return QuickPastes(recorder) > 1; }, kWaitMs);
    seen.pastesAfterOtherCopy = QuickPastes(recorder);
  }
  // Turned off again so that later clipboard changes in this run don't start another paste.
  ProgramSharedMain()->GetApplicationSession()->SetAutoPasteEnabled(false);
  seen.failure.clear();
}

int RunClipboardScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  ClipboardSeen seen;
  AppAnalyticsClient* usage = nullptr;
  const int result = RunRealProgram(
      [&seen, &usage] { RunClipboard(seen, usage); },
      [&usage](ProgramRegistry& registry) { AddForwardingAnalytics(registry, usage); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    EXPECT_TRUE(seen.ownCopyKeptCut);
    EXPECT_TRUE(seen.ownCopyKeptResources);
    EXPECT_TRUE(seen.otherCopyClearedCut);
    EXPECT_TRUE(seen.otherCopyRemovedResources);
    EXPECT_EQ(seen.pastesWithAutoPasteOff, 0);
    EXPECT_EQ(seen.pastesAfterBurst, 1);
    EXPECT_EQ(seen.pastesAfterOtherCopy, 2);
  });
}

// --- Attachment text and the purge's failures

// A Word document written by python-docx and an RTF file, each with its own word.
constexpr char kMakeDocuments[] = R"PY(
import sys, docx
folder = sys.argv[1]
document = docx.Document()
document.add_heading("Minutes", level=1)
paragraph = document.add_paragraph("Agreed on ")
paragraph.add_run("docxzebra").bold = True
document.save(folder + "/Minutes.DOCX")
open(folder + "/Letter.rtf", "w").write(r"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0 Dear reader,\par the {\b rtfzebra} came.\par}")
)PY";

struct AttachmentsSeen {
  QString failure = QStringLiteral("did not run");
  QStringList docxFound;
  QStringList rtfFound;
  QString docxNote;
  QString rtfNote;
};

QStringList SearchNotes(KestrinCore::EntityManager& manager, const QString& word) {
  // The enumerator has to be destroyed by its receiver, which the pointer does on return. A null
  // one gives an empty list.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager.GetNoteRepository()->SearchItems(*ToCoreString(word), *GetNullUuid()));
  // A note reported twice would be listed twice, so comparing with a list of one id also rules out
  // duplicates and stray hits.
  QStringList ids;
  while (found && found->MoveNext()) ids << UuidToUnicodeString(found->GetCurrent()->GetNoteId());
  return ids;
}

// The id of a new note of the section with the file attached; empty when it failed.
QString AttachInNewNote(CoreSession* session, const KestrinCore::Uuid& section,
                        const QString& path) {
  // The new note and its attachment share one transaction. When attaching fails, the function
  // returns without reaching Commit.
  ScopedTransaction transaction(session);
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  KestrinCore::Note* note = AddTopLevelNote(*manager, section);
  if (!AttachFile(NoteFacade(note, manager), path, path)) return QString();
  const QString id = UuidToUnicodeString(note->GetId());
  transaction.Commit();
  return id;
}

void RunAttachments(const QString& folder, AttachmentsSeen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  QProcess python;
  // With -c, Python passes the arguments after the script from sys.argv[1] on, which is where the
  // script expects the folder.
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(kMakeDocuments), folder});
  // Python's error output becomes the failure text, so a missing docx module, for example, is
  // named in the test's message.
  if (!python.waitForFinished(kWaitMs) || python.exitCode() != 0) {
    seen.failure = QString::fromUtf8(python.readAllStandardError());
    return;
  }
  const QString file = folder + QStringLiteral("/Papers.knb");
  if (!MakeNotebook(file, {QStringLiteral("Inbox")}) || !OpenNotebookFile(file, true)) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  // The notebook was made with Inbox alone, so the first section of the user's root group is the
  // one to use.
  if (!sections || sections->GetCount() == 0) return;
  const AutoUuid section(sections->Get(0)->GetId());
  // The file name ends in upper case, so the search succeeds only if that spelling is handled too.
  seen.docxNote = AttachInNewNote(session, section.Get(), folder + QStringLiteral("/Minutes.DOCX"));
  seen.rtfNote = AttachInNewNote(session, section.Get(), folder + QStringLiteral("/Letter.rtf"));
  // There is no wait before the searches, so attached text has to be searchable once the
  // transaction is committed. Each word stands only inside its file, as a bold run of its own, so
  // a hit can't come from a title.
  seen.docxFound = SearchNotes(manager, QStringLiteral("docxzebra"));
  seen.rtfFound = SearchNotes(manager, QStringLiteral("rtfzebra"));
  seen.failure.clear();
}

int RunAttachmentsScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  AttachmentsSeen seen;
  const QString path = folder.path();
  const int result = RunRealProgram([&seen, &path] { RunAttachments(path, seen); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    // An empty id means that attaching failed. Stopping here keeps that apart from a search that
    // found nothing.
    ASSERT_FALSE(seen.docxNote.isEmpty());
    ASSERT_FALSE(seen.rtfNote.isEmpty());
    EXPECT_EQ(seen.docxFound, QStringList{seen.docxNote});
    EXPECT_EQ(seen.rtfFound, QStringList{seen.rtfNote});
  });
}

TEST(BackgroundServicesProgramTest, ASearchFindsWordsInsideAttachedWordAndRtfFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunAttachmentsScenario()), ::testing::ExitedWithCode(0), "");
}

struct PurgeSeen {
  QString failure = QStringLiteral("did not run");
  int errorBoxes = 0;
  QStringList reports;
  QString reportText;
  bool noteKept = false;
};

// A notebook with a note deleted 31 days ago whose removal the file refuses.
bool MakeUnpurgeableNotebook(const QString& file) {
  {
    // The block ends the manager's life before sqlite3 changes the same file below.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    if (!made || !made->IsValid()) return false;
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
    manager->BeginTransaction();
    // The note is created straight in the section for deleted notes, so no separate delete step is
    // needed.
    KestrinCore::Note* note = AddTopLevelNote(*manager, GetDeletedNotesSectionId());
    note->SetTitle(*ToCoreString(QStringLiteral("Old")));
    // Times are in seconds here: 31 * 86400 sets the last change 2,678,400 seconds back.
    note->SetUpdated(QDateTime::currentSecsSinceEpoch() - 31 * 86400);
    if (manager->Commit() != KestrinCore::ErrorCode::Success) return false;
  }
  QProcess sqlite;
  // The trigger aborts any delete on the note table with the message "notes are kept", the text
  // that the crash report is later searched for.
  sqlite.start(QStringLiteral("sqlite3"),
               {file, QStringLiteral("create trigger keep_notes before delete on note begin "
                                     "select raise(abort, 'notes are kept'); end;")});
  // False also when sqlite3 could not be started or ran past the limit, so the exit code is read
  // only after a finished run.
  return sqlite.waitForFinished(kWaitMs) && sqlite.exitCode() == 0;
}

void RunPurgeFailure(const QString& folder, PurgeSeen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  const QString file = folder + QStringLiteral("/Kept.knb");
  if (!MakeUnpurgeableNotebook(file) || !OpenNotebookFile(file, true)) return;
  const QString reports = GetCrashReportFolder();
  // The error box of the report is closed as soon as it is up, modal or beside the work.
  const auto closeBoxes = [&seen] {
    // Looks at whatever dialogs are visible at this moment; hidden ones are passed over and not
    // counted.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QDialog*>(window);
      if (box == nullptr || !box->isVisible()) continue;
      // Accepting hides the dialog, so the next pass skips it and one box is counted once however
      // often the timer fires.
      ++seen.errorBoxes;
      box->accept();
    }
  };
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, closeBoxes);
  // A modal box runs an event loop of its own, in which this timer keeps firing. Without it
  // PurgeAll would not return until someone closed the box.
  closer.start(20);
  GetPurgeService()->PurgeAll();
  // Later failures of the same notebook are silent.
  GetPurgeService()->PurgeAll();
  closer.stop();
  // A last pass for a box that does not block: it may still be open when PurgeAll has returned and
  // the timer is stopped.
  closeBoxes();
  seen.reports = QDir(reports).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
  if (!seen.reports.isEmpty()) {
    QFile report(QDir(reports).filePath(seen.reports.first()));
    if (report.open(QIODevice::ReadOnly)) seen.reportText = QString::fromUtf8(report.readAll());
  }
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  // Finding the note by its title shows that the refused removal left it in the notebook.
  seen.noteKept =
      session != nullptr &&
      FindNoteTitled(*session->GetEntityManager(), QStringLiteral("Old")).GetNote() != nullptr;
  seen.failure.clear();
}

int RunPurgeFailureScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  PurgeSeen seen;
  const QString path = folder.path();
  const int result = RunRealProgram([&seen, &path] { RunPurgeFailure(path, seen); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.failure, QString());
    // PurgeAll ran twice against the same notebook, so one box and one report show that the second
    // failure stayed silent.
    EXPECT_EQ(seen.errorBoxes, 1);
    ASSERT_EQ(seen.reports.size(), 1) << seen.reports.join(u' ').toStdString();
    EXPECT_TRUE(seen.reportText.contains(QStringLiteral("notes are kept")))
        << seen.reportText.toStdString();
    EXPECT_TRUE(seen.noteKept);
  });
}

TEST(BackgroundServicesProgramTest, AFailedPurgeWritesOneCrashReportPerNotebook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunPurgeFailureScenario()), ::testing::ExitedWithCode(0), "");
}

// Run under a virtual X server with the program on Qt's xcb platform (see CMakeLists).
TEST(DISABLED_ClipboardMonitorX11Test, AnotherProgramsCopyDropsTheCutAndAutoPasteRunsQuickPaste) {
  // The DISABLED_ prefix keeps this test out of ordinary runs; it needs
  // --gtest_also_run_disabled_tests, and xclip on the path.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunClipboardScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace background_services_program_test
}  // namespace Kestrin

/*
 * Drives the application object through its message entry points, using a clock, a registry and a
 * counting command that the fixture supplies. Sent messages answer at once with a number, while
 * copied data, posted messages and exits take effect once the event queue is flushed, so most
 * tests act, call Deliver() and then check. The terminating flag belongs to the whole process, so
 * the fixture resets it around each test. Windows are owned by the fixture until a test runs the
 * exit, which frees them itself; such a test has to give up its pointers first. The later tests
 * cover signals, the toolbar layout, revision events and the start of a run.
 */
#include "mainwindow/shared_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <memory>
#include <vector>

#include "base/program_registry.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core.h"
#include "interop/core_conversions.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/private_events.h"
#include "platform/command_line.h"
#include "platform/test_application.h"
#include "sessions/core_session_impl.h"
#include "sessions/undo_service.h"
#include "startup/guarded_application.h"
#include "startup/single_instance.h"

namespace Kestrin {
namespace {

// A main window that keeps the private events it receives.
class TestWindow : public QWidget, public MainCore, public GenericCommandContainer {
 public:
  QWidget* GetForm() override { return this; }
  struct Received {
    int type;
    QByteArray bytes;
  };
  std::vector<Received> received;

 protected:
  // Both types are carried by a CopyDataEvent, which is what the static_cast relies on. The bytes
  // are kept by value because Qt deletes a posted event after its delivery. Everything else must
  // go on to QWidget, or showing, hiding and activation would stop working.
  bool event(QEvent* event) override {
    if (event->type() == PrivateEventType(CommandTextEvent) ||
        event->type() == PrivateEventType(JsonClipEvent)) {
      received.push_back({event->type(), static_cast<CopyDataEvent*>(event)->bytes});
      return true;
    }
    return QWidget::event(event);
  }
};

// qApp is null until an application exists, so the call that ensures one has to come before the
// dereference.
QApplication& Application() {
  EnsureTestApplication();
  return *qApp;
}

class SharedMainTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration: the application, the clock value
  // and the registry exist before shared_ is built from them, and they outlive it. The clock
  // lambda reads now_ at each call, so a test moves time on by adding to now_.
  SharedMainTest()
      : application_(Application()), shared_([this] {
          TSharedMain::Parts parts;
          parts.clock = [this] { return now_; };
          parts.registry = &registry_;
          return parts;
        }()) {
    ResetApplicationTerminatingForTest();
    auto newWindow = std::make_unique<TestCommand>();
    // The raw pointer is taken before the move hands the command to the bucket; it is how the
    // tests count runs, and it holds as long as the bucket keeps the command.
    newWindowCommand_ = newWindow.get();
    shared_.GetApplicationBucket()->Add("Application.NewWindow", std::move(newWindow));
  }
  ~SharedMainTest() override { ResetApplicationTerminatingForTest(); }

  // The collection gets a plain pointer while windows_ keeps the ownership. A test that frees a
  // window itself removes it from the collection first; a test that runs the exit releases the
  // unique_ptr, since otherwise the window would be deleted twice.
  TestWindow* AddWindow() {
    auto* window = new TestWindow();
    windows_.emplace_back(window);
    shared_.GetMainForms().Add(window);
    return window;
  }
  // Delivers what has been posted so far without running an event loop, so timers and system
  // events stay untouched.
  void Deliver() { QCoreApplication::sendPostedEvents(); }

  QApplication& application_;
  qint64 now_ = 1000;
  ProgramRegistry registry_;
  TSharedMain shared_;
  TestCommand* newWindowCommand_ = nullptr;
  // Declared after shared_, so the windows still held here are destroyed before it.
  std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(SharedMainTest, CopyDataGoesToTheActiveWindowWithItsBytesAndOtherIdsAreIgnored) {
  // Nothing to post to: not taken.
  EXPECT_FALSE(shared_.OnCopyData(CommandTextData, QByteArray("KestrinCommand\x01"
                                                              "2\x01x",
                                                              19)));
  TestWindow* first = AddWindow();
  TestWindow* second = AddWindow();
  // The most recently activated window is the active one.
  QEvent activate(QEvent::WindowActivate);
  // The activation event is sent by hand, so the result does not depend on a window manager giving
  // the focus.
  QCoreApplication::sendEvent(second, &activate);
  EXPECT_EQ(shared_.GetActiveMainForm(), second);

  // The literal is split after \x01 because a hex escape takes in every hex digit that follows it:
  // joined up, "\x012" would be read as one character.
  const QByteArray text = QByteArray(
      "KestrinCommand\x01"
      "2\x01kestrin:///x",
      31);
  // The data arrives with a closing NUL, and the window is expected to get the text without it.
  EXPECT_TRUE(shared_.OnCopyData(CommandTextData, text + '\0'));
  EXPECT_TRUE(shared_.OnCopyData(JsonClipData, QByteArray("{\"a\":1}")));
  EXPECT_FALSE(shared_.OnCopyData(2, QByteArray("x")));
  Deliver();
  EXPECT_TRUE(first->received.empty());
  ASSERT_EQ(second->received.size(), 2u);
  EXPECT_EQ(second->received[0].type, CommandTextEvent);
  EXPECT_EQ(second->received[0].bytes, text);
  EXPECT_EQ(second->received[1].type, JsonClipEvent);
  EXPECT_EQ(second->received[1].bytes, QByteArray("{\"a\":1}"));

  // A window freed before delivery frees the event with it.
  EXPECT_TRUE(shared_.OnCopyData(CommandTextData, text));
  // The window leaves the collection before pop_back() deletes it, so the collection holds no
  // pointer to a freed window. The event is still queued for it at that moment.
  shared_.GetMainForms().Remove(second);
  windows_.pop_back();
  Deliver();
  EXPECT_TRUE(first->received.empty());
}

TEST_F(SharedMainTest, PingShowsATrayWindowOrOpensANewOneAndAnswersNothingDuringTheExit) {
  // With no window there is nothing to show, and the ping answers 0.
  EXPECT_EQ(shared_.OnSentMessage(ActivateInstanceMessage), 0);
  TestWindow* window = AddWindow();
  // Minimised and then hidden is the state that counts as being in the tray.
  window->showMinimized();
  window->hide();
  EXPECT_TRUE(shared_.IsActiveWindowInTray());
  EXPECT_EQ(shared_.OnSentMessage(ActivateInstanceMessage), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(newWindowCommand_->runs, 0);
  // The window is visible by now, so the same ping runs the new-window command instead: the count
  // goes from 0 to 1.
  EXPECT_EQ(shared_.OnSentMessage(ActivateInstanceMessage), 1);
  EXPECT_EQ(newWindowCommand_->runs, 1);
  // Posted new-window requests run the same command.
  shared_.OnPostedMessage(NewWindowMessage, 0);
  Deliver();
  EXPECT_EQ(newWindowCommand_->runs, 2);

  static_cast<void>(windows_.front().release());  // the exit frees it
  // Only the null pointer that release() left behind is dropped here.
  windows_.clear();
  BeginApplicationExit();
  EXPECT_TRUE(IsApplicationTerminating());
  // Once the exit has begun the ping answers 0 and the posted request runs nothing, so the count
  // stays at 2.
  EXPECT_EQ(shared_.OnSentMessage(ActivateInstanceMessage), 0);
  shared_.OnPostedMessage(NewWindowMessage, 0);
  Deliver();
  EXPECT_EQ(newWindowCommand_->runs, 2);
}

TEST_F(SharedMainTest, AHiddenWindowWhoseMinimisedStateTheWindowManagerDroppedIsStillInTheTray) {
  TestWindow* window = AddWindow();
  window->show();
  // Hidden before the window manager iconified it: the server reports it withdrawn, not minimised.
  window->hide();
  // This makes sure the case is the intended one: Qt no longer reports the window as minimised, so
  // the two answers below have to come from its being hidden.
  ASSERT_FALSE(window->isMinimized());
  EXPECT_TRUE(shared_.IsActiveWindowMinimized());
  EXPECT_TRUE(shared_.IsActiveWindowInTray());
  // A second start shows it rather than opening another window.
  EXPECT_EQ(shared_.OnSentMessage(ActivateInstanceMessage), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(newWindowCommand_->runs, 0);

  // A click on the tray icon brings it back too.
  window->hide();
  shared_.OnTrayActivated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(SharedMainTest, TheExitFreesEveryWindowAndDropsClipsThatComeAfter) {
  AddWindow();
  TestWindow* second = AddWindow();
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(second, &activate);
  // Both windows have to be released before the posted exit is delivered, because the exit deletes
  // them.
  for (auto& window : windows_) static_cast<void>(window.release());  // the exit frees them
  windows_.clear();
  shared_.OnPostedMessage(ExitRequestMessage, 0);
  Deliver();
  EXPECT_TRUE(IsApplicationTerminating());
  EXPECT_EQ(shared_.GetMainForms().GetCount(), 0);
  EXPECT_EQ(shared_.GetActiveMainForm(), nullptr);
  // After the exit no active window is left, and the clip is reported as not taken instead of
  // being queued.
  EXPECT_FALSE(shared_.OnCopyData(CommandTextData, QByteArray("text")));
}

TEST_F(SharedMainTest, TheSessionEndShowsTheWindowInTheTrayAndClosesTheOpenDialogBeforeTheExit) {
  TestWindow* window = AddWindow();
  window->showMinimized();
  window->hide();
  ASSERT_TRUE(shared_.IsActiveWindowInTray());
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  static_cast<void>(windows_.front().release());  // the exit frees it
  windows_.clear();
  // Closing the dialog and showing the window happen inside this call, but the exit is only
  // posted. That is why the terminating flag is still false below and turns true after Deliver().
  shared_.EndSession();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(IsApplicationTerminating());
  Deliver();
  EXPECT_TRUE(IsApplicationTerminating());
  EXPECT_EQ(shared_.GetMainForms().GetCount(), 0);
}

TEST_F(SharedMainTest, AnExitThatCannotRunNowIsRefusedOrKeptPendingForAMinute) {
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  // A visible modal dialog is what stands in the way of the exit throughout this test.
  EXPECT_FALSE(shared_.CanExitNow());
  EXPECT_EQ(shared_.OnSentMessage(CanExitNowMessage), 0);

  // An exit now or not at all is refused.
  shared_.OnPostedMessage(ExitRequestMessage, 0);
  Deliver();
  EXPECT_FALSE(shared_.IsExitPending());
  EXPECT_FALSE(IsApplicationTerminating());

  // One that may wait is kept; a later request keeps its start.
  shared_.OnPostedMessage(ExitRequestMessage, 1);
  Deliver();
  EXPECT_TRUE(shared_.IsExitPending());
  // The waiting exit was recorded at 1000. At 31000 a second request, one that may not wait,
  // neither restarts nor cancels it.
  now_ += 30000;
  shared_.OnPostedMessage(ExitRequestMessage, 0);
  Deliver();
  EXPECT_EQ(shared_.GetExitPendingSince(), 1000);
  // 30000 ms have passed since the start, half of the limit, so the request stays pending.
  shared_.CheckPendingExit();
  Deliver();
  EXPECT_TRUE(shared_.IsExitPending());
  // At 61000 exactly 60000 ms have passed, and that already ends the wait: the request is dropped
  // without an exit.
  now_ += 30000;
  shared_.CheckPendingExit();
  EXPECT_FALSE(shared_.IsExitPending());
  EXPECT_FALSE(IsApplicationTerminating());

  // Pending again; once the dialog is closed the idle step completes it.
  shared_.OnPostedMessage(ExitRequestMessage, 1);
  Deliver();
  dialog.hide();
  EXPECT_EQ(shared_.OnSentMessage(CanExitNowMessage), 1);
  // The check finds the dialog gone and posts the exit, so it takes one more Deliver() before the
  // program counts as terminating.
  shared_.CheckPendingExit();
  Deliver();
  EXPECT_TRUE(IsApplicationTerminating());
  EXPECT_FALSE(shared_.IsExitPending());
}

TEST_F(SharedMainTest, ATerminateSignalClosesAnOpenDialogAndRunsTheExit) {
  for (int signal : {SIGTERM, SIGHUP}) {
    // The first signal leaves the flag set, and the wait loop below would end at once for the
    // second one.
    ResetApplicationTerminatingForTest();
    QDialog dialog;
    bool rejected = false;
    QObject::connect(&dialog, &QDialog::rejected, [&rejected] { rejected = true; });
    // open() returns immediately, unlike exec(), so the test can go on to raise the signal while
    // the dialog is up.
    dialog.open();
    ::raise(signal);
    // The number of rounds is bounded so that a signal without effect fails the test instead of
    // hanging it.
    for (int i = 0; i < 100 && !IsApplicationTerminating(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(rejected) << signal;
    EXPECT_TRUE(IsApplicationTerminating()) << signal;
  }
}

// Runs the event loop as the editor does while it waits for its page: the handler stays on the
// stack under the nested loop.
void RunLoopFor(int rounds) {
  // WaitForMoreEvents blocks until something happens. The timer wakes it about every 5 ms, so 20
  // rounds last roughly 100 ms at most and the loop cannot hang.
  QTimer tick;
  tick.start(5);
  for (int i = 0; i < rounds && !IsApplicationTerminating(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

TEST_F(SharedMainTest, ATerminateSignalDuringAWaitWithItsOwnLoopExitsOnceTheWaitReturned) {
  // The behaviour tested here needs this application class, so the test stops if another one is
  // running.
  ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
  bool terminatedInWait = false;
  bool waited = false;
  // The handler raises the signal and then waits in a nested loop. The flag is read after that
  // loop but before the handler returns, which shows whether the exit cut into the wait.
  QTimer::singleShot(0, [&] {
    ::raise(SIGTERM);
    RunLoopFor(20);
    terminatedInWait = IsApplicationTerminating();
    waited = true;
  });
  // The outer loop gets more rounds than the nested one, which leaves room for the exit to run
  // after the handler has returned.
  RunLoopFor(100);
  ASSERT_TRUE(waited);
  EXPECT_FALSE(terminatedInWait);
  EXPECT_TRUE(IsApplicationTerminating());
}

TEST_F(SharedMainTest, RoutingReachesTheApplicationBucketAndTheActiveWindow) {
  ExecuteCommand("Application.NewWindow", nullptr);
  EXPECT_EQ(newWindowCommand_->runs, 1);
  TestWindow* window = AddWindow();
  // The window was added but never activated, so a lone window already counts as the active one.
  EXPECT_EQ(ActiveWindowCommandContainer(), static_cast<CommandContainer*>(window));
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

// Records the layouts it takes over.
class LayoutWindow : public QWidget, public MainCore {
 public:
  // Inside the initialiser's parentheses the name means the parameter, not the member, so it is
  // the argument that is moved.
  explicit LayoutWindow(QByteArray layout) : layout(std::move(layout)) {}
  QWidget* GetForm() override { return this; }
  QByteArray SaveToolbarLayout() override { return layout; }
  // Reporting back from inside the call would send the layouts round in circles if the core passed
  // nested reports on. The test expects exactly one entry per receiving window, which shows that
  // it does not.
  void ApplyToolbarLayout(const QByteArray& applied) override {
    received.push_back(applied);
    // Taking a layout reports a change of its own.
    GetSharedMainCore()->SynchronizeToolbarLayout(this);
  }
  QByteArray layout;
  std::vector<QByteArray> received;
};

// Keeps each group id as text beside its session, so that an entry can be compared as a plain
// pair.
class RevisionListener : public WorkspaceEventListener {
 public:
  void OnRevisionGroupRedone(const GroupRevisionEventArgs& args) override {
    redone.push_back({UuidToStdString(args.groupId), args.sessionId});
  }
  void OnRevisionGroupUndone(const GroupRevisionEventArgs& args) override {
    undone.push_back({UuidToStdString(args.groupId), args.sessionId});
  }
  std::vector<std::pair<std::string, SessionId>> redone, undone;
};

TEST_F(SharedMainTest, TheSharedCoreHandsOutIdsDefaultsAndTheOneToolbarLayout) {
  EXPECT_EQ(GetSharedMainCore(), &shared_);
  EXPECT_EQ(shared_.NextWindowId(), 1);
  EXPECT_EQ(shared_.NextWindowId(), 2);
  // The counter is handed out by reference and starts at 0, so two increments by the caller give
  // 2.
  ++shared_.GetViewIdCounter();
  EXPECT_EQ(++shared_.GetViewIdCounter(), 2);

  // The first entry for a name wins: "View.ZoomIn" keeps "Zoom &In" and 4, not "Again" and 9. Only
  // the first call collects, so "View.Sort" from the second one stays unknown and has an empty
  // caption.
  shared_.CollectActionDefaults(
      {{"View.ZoomIn", "Zoom &In", 4}, {"View.ZoomOut", "", -1}, {"View.ZoomIn", "Again", 9}});
  shared_.CollectActionDefaults({{"View.Sort", "Sort", 1}});
  EXPECT_EQ(shared_.GetDefaultCaption("View.ZoomIn"), "Zoom &In");
  EXPECT_EQ(shared_.GetDefaultImageIndex("View.ZoomIn"), 4);
  EXPECT_EQ(shared_.GetDefaultCaption("View.ZoomOut"), "");
  EXPECT_EQ(shared_.GetDefaultImageIndex("View.ZoomOut"), -1);
  EXPECT_EQ(shared_.GetDefaultCaption("View.Sort"), "");

  LayoutWindow a("A"), b("B"), c("C");
  for (LayoutWindow* window : {&a, &b, &c}) shared_.GetMainForms().Add(window);
  shared_.SynchronizeToolbarLayout(&a);
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(b.received, std::vector<QByteArray>{"A"});
  EXPECT_EQ(c.received, std::vector<QByteArray>{"A"});
  // The windows live on the stack and die before shared_, so they have to leave the collection
  // here.
  for (LayoutWindow* window : {&a, &b, &c}) shared_.GetMainForms().Remove(window);
}

TEST_F(SharedMainTest, RevisionGroupEventsReachTheWorkspaceListenersAndNotificationsTheTray) {
  RevisionListener listener;
  shared_.GetWorkspaceEventDispatcher()->AddListener(&listener);
  const CoreUuidPtr group = ToCoreUuidFromStd("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  ASSERT_TRUE(group);
  // The program's notebooks post their steps to the hidden application object.
  ProgramRegistry registry;
  // A registry of its own keeps the full main window registration out of the one that shared_ was
  // built with.
  RegisterMainWindow(registry);
  const NotebookServiceMakers services = NotebookServiceMakersOf(registry);
  ASSERT_TRUE(services.revisionEvents);
  EXPECT_EQ(services.revisionEvents(), &shared_);
  // postEvent() takes over the event, so nothing is deleted here. The sessions differ, 3 for
  // redone and 4 for undone, so a mix-up of the two would show.
  QCoreApplication::postEvent(&shared_, new RevisionStepEvent(kRevisionRedoneEventType, *group, 3));
  QCoreApplication::postEvent(&shared_, new RevisionStepEvent(kRevisionUndoneEventType, *group, 4));
  Deliver();
  ASSERT_EQ(listener.redone.size(), 1u);
  EXPECT_EQ(listener.redone[0], std::make_pair(UuidToStdString(*group), SessionId{3}));
  ASSERT_EQ(listener.undone.size(), 1u);
  EXPECT_EQ(listener.undone[0].second, SessionId{4});
  // The listener is a local, and the dispatcher would otherwise keep a pointer to it after the
  // test.
  shared_.GetWorkspaceEventDispatcher()->RemoveListener(&listener);

  // The record goes with its event, whether a balloon can show or not.
  QCoreApplication::postEvent(&shared_, new NotificationEvent({"Title", "Text", 2}));
  Deliver();
  EXPECT_EQ(BalloonIcon(2), QSystemTrayIcon::Critical);
  EXPECT_EQ(BalloonIcon(1), QSystemTrayIcon::Warning);
  EXPECT_EQ(BalloonIcon(0), QSystemTrayIcon::Information);
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

TEST_F(SharedMainTest, TheRunStartsWithTheFactorysWindowWhichTakesTheCommandLine) {
  // Without a factory the run has no window and nothing is opened. A missing file without the
  // notebook extension is never made.
  QTemporaryDir folder;
  const QString notes = folder.filePath(QStringLiteral("Notes.txt"));
  SetCommandLineArguments({"/m", notes});
  shared_.FormCreate();
  EXPECT_EQ(shared_.GetActiveMainForm(), nullptr);

  TestWindow* made = nullptr;
  // The registry is filled after shared_ was built, so FormCreate() has to look the maker up when
  // it runs. The maker does not add its window to the collection; that it becomes the active form
  // shows that FormCreate() does so.
  registry_.Add(MainWindowMaker{[this, &made](SharedMainCore& core) -> MainCore* {
    EXPECT_EQ(&core, &shared_);
    made = new TestWindow();
    windows_.emplace_back(made);
    return made;
  }});
  shared_.FormCreate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(shared_.GetActiveMainForm(), made);
  // "/m" without closing to the tray: only minimised.
  EXPECT_TRUE(made->isMinimized());
  EXPECT_TRUE(made->isVisible());
  // The arguments are set through a free function and would otherwise be seen by later tests.
  SetCommandLineArguments({});
  Deliver();
  // The start opens its argument itself; the window is handed nothing.
  EXPECT_TRUE(made->received.empty());
  EXPECT_FALSE(QFileInfo::exists(notes));
}

}  // namespace
}  // namespace Kestrin

// The hidden application object through the program's real start: the first-run steps, the
// session's end with the window in the tray, the order in which the exit closes the notebooks,
// a later start's command text at the window, the copy a cloned window gets, the windows' busy
// cursor and Tab in the completion popup, and (on a private session bus) the desktop's change of
// its light or dark preference.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QUrl>
#include <atomic>

#include "api/section.h"
#include "api/section_repository.h"
#include "commands/application_commands.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/tag_editor.h"
#include "platform/desktop_launcher.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "sessions/window_session_stores.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "widgets/app_update.h"
#include "widgets/auto_complete.h"
#include "widgets/look_and_feel.h"
#include "widgets/system_utils.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace app_object_program_test {

// Notes the addresses and opens nothing, so the test needs no browser. OpenUrl() still returns
// true, which tells the program that the page was opened.
class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    urls << url.toString();
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return false; }
  QStringList urls;
};

// Filled inside the run and compared by the two tests afterwards. Some defaults equal what a test
// expects, such as minimized in the first one, so each test also checks a value that only a
// completed run can give.
struct StartSeen {
  QStringList urls;
  int wizardRuns = 0;
  bool firstRunAfter = true;
  bool minimized = false;
  // The settings file as stored by the run. It is copied out because the temporary folder is
  // deleted when StartWithMinimizeSwitch() returns.
  QByteArray saved;
};

// The program started with "/m", the older-topics choice ticked; `settings` is the file's text.
void StartWithMinimizeSwitch(const QByteArray& settings, StartSeen& seen) {
  QTemporaryDir folder;
  // Put back at the end, before the temporary folder is deleted, so the next test does not inherit
  // a working folder that is gone.
  const QString previous = QDir::currentPath();
  // A failing ASSERT leaves only this helper; the calling test goes on with the defaults of
  // StartSeen and fails on those.
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const QString file = folder.path() + QStringLiteral("/.config/Kestrin 8/settings.json");
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.write(settings);
  // Closed before the program starts, so the buffered text is in the file by the time the settings
  // are read.
  written.close();

  ProgramRegistry registry;
  RegisterProgram(registry);
  // In place of the import folder's wizard.
  ApplicationCommandParts commands;
  commands.legacyTopicsWizard = [&seen](AppFavorites&, ShortcutManager*) {
    ++seen.wizardRuns;
    return QString();
  };
  registry.Add(std::move(commands));
  RecordingLauncher launcher;
  // The registry gets only a pointer, so launcher has to live until RunProgram() has returned.
  registry.Add(DesktopLauncherItem{&launcher});
  registry.SetRun([&seen, &file, &launcher] {
    // Set for both tests and before FormCreate(), which runs the start's steps. At a later start
    // the ticked choice must not bring up the wizard either.
    GetOptions()->importLegacyTopics = true;
    ProgramSharedMain()->FormCreate();
    // Delivers what FormCreate() has posted, so the window's state is read after those steps and
    // not before them.
    QCoreApplication::sendPostedEvents();
    if (MainWindowRole* window = RoleOf<MainWindowRole>(ProgramSharedMain()->GetActiveMainForm()))
      seen.minimized = window->GetForm()->isMinimized();
    seen.urls = launcher.urls;
    seen.firstRunAfter = IsFirstRun();
    // Saved explicitly and read back at once, which shows that the cleared first-run flag reaches
    // the file and not only the memory.
    GetOptions()->SaveSettingsJson();
    QFile stored(file);
    if (stored.open(QIODevice::ReadOnly)) seen.saved = stored.readAll();
  });
  char program[] = "kestrin";
  char minimize[] = "/m";
  char* argv[] = {program, minimize, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
  QDir::setCurrent(previous);
}

TEST(AppObjectProgramTest, TheFirstRunOpensTheGettingStartedPageAndImportsInsteadOfMinimising) {
  StartSeen seen;
  // Settings without the first-run flag: its default makes this the first run.
  StartWithMinimizeSwitch("{\"Options\": {\"ShowWelcome\": false}}", seen);
  // Has to be an ASSERT, since the lines below read the first element.
  ASSERT_EQ(seen.urls.size(), 1);
  // The page shipped with the program, which exists without a network.
  const QUrl page(seen.urls[0]);
  EXPECT_TRUE(page.isLocalFile()) << seen.urls[0].toStdString();
  EXPECT_TRUE(page.toLocalFile().endsWith(QStringLiteral("GettingStarted.html")))
      << seen.urls[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(page.toLocalFile())) << seen.urls[0].toStdString();
  EXPECT_EQ(seen.wizardRuns, 1);
  // The import replaces the "/m" step.
  EXPECT_FALSE(seen.minimized);
  // The next start is no first run.
  EXPECT_FALSE(seen.firstRunAfter);
  const QJsonValue stored = QJsonDocument::fromJson(seen.saved)
                                .object()
                                .value(QStringLiteral("Options"))
                                .toObject()
                                .value(QStringLiteral("FirstRun8"));
  // toBool() gives false for a missing value too; without isBool() a file that lacks the flag
  // would pass.
  EXPECT_TRUE(stored.isBool() && !stored.toBool()) << seen.saved.toStdString();
}

TEST(AppObjectProgramTest, ALaterStartOpensNoPageImportsNothingAndMinimisesForTheSwitch) {
  StartSeen seen;
  StartWithMinimizeSwitch("{\"Options\": {\"ShowWelcome\": false, \"FirstRun8\": false}}", seen);
  // This and the next check would also hold for an untouched StartSeen; minimized, expected true
  // below, is what shows that the run got that far.
  EXPECT_TRUE(seen.urls.isEmpty());
  EXPECT_EQ(seen.wizardRuns, 0);
  // Offscreen there is no tray: going to the tray minimises.
  EXPECT_TRUE(seen.minimized);
}

// The notebooks in the order they close.
class ClosingRecorder : public OpenCoreSessionsEventListener {
 public:
  // Keeps the bare file name, as the temporary folder's path differs from run to run.
  void OnCoreSessionClosing(CoreSession* session) override {
    files << QFileInfo(session->GetFileName()).fileName();
  }
  QStringList files;
};

// Returns null when the notebook does not open, has no open session, or has no section or view for
// "Tasks". The events are processed before returning, so the callers find the activation done.
View* ShowTasks(TMain& window, const QString& file) {
  if (!OpenNotebookFile(file, true)) return nullptr;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return nullptr;
  KestrinCore::Section* tasks = session->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Tasks")));
  View* view = tasks == nullptr ? nullptr
                                : window.As<MainWindowRole>().GetWindow()->FindSectionView(
                                      session, tasks->GetId());
  if (view != nullptr) window.As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  return view;
}

// The order matters: showMinimized() makes a window visible, so after hide() it would bring the
// window back.
void HideToTray(QWidget* form) {
  form->showMinimized();
  form->hide();
}

TEST(AppObjectProgramTest, TheSessionEndShowsTheTrayWindowAndClosesTheActiveViewsNotebookLast) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const QString first = folder.filePath(QStringLiteral("First.knb"));
  const QString second = folder.filePath(QStringLiteral("Second.knb"));
  MakeTasksNotebook(first, QStringLiteral("One"));
  MakeTasksNotebook(second, QStringLiteral("Two"));

  bool shownByCommandText = false;
  bool shownAtSessionEnd = false;
  bool terminated = false;
  // Declared outside the run, because its list is compared after the program has ended.
  ClosingRecorder closing;
  // An ASSERT in this function leaves only the function. The flags above then keep their false
  // values and the expectations after the run report it.
  const int exitCode = RunRealProgram([&] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ShowTasks(*window, first), nullptr);
    // The later-opened notebook's view is the active one: by the open order it would close first.
    ASSERT_NE(ShowTasks(*window, second), nullptr);
    GetOpenCoreSessions()->AddListener(&closing);

    // A later start's "show the window" command text, through the window's clip handlers.
    HideToTray(window);
    ASSERT_TRUE(IsActiveWindowInTray());
    // The text is KestrinCommand, the byte 1 and the digit 1. The literal is in two parts because
    // a hex escape takes all hex digits that follow: joined, \x011 would be the single character
    // 0x11. The posted event belongs to Qt from here on.
    QCoreApplication::postEvent(window,
                                new CopyDataEvent(CommandTextEvent, QByteArray("KestrinCommand\x01"
                                                                               "1")));
    // Delivers the event within this call, so the window's visibility can be read on the next
    // line.
    QCoreApplication::sendPostedEvents(window);
    shownByCommandText = window->isVisible();

    // Hidden once more, since the command text has just shown the window; otherwise the check
    // after EndSession() would prove nothing.
    HideToTray(window);
    ProgramSharedMain()->EndSession();
    // Read before the posted events are sent, so it tells what EndSession() itself did to the
    // window. Whether the program is terminating is read only after them.
    shownAtSessionEnd = window->isVisible();
    QCoreApplication::sendPostedEvents();
    terminated = IsApplicationTerminating();
    // Asked for again and tested, because the exit may already have taken the sessions away.
    if (OpenCoreSessions* sessions = GetOpenCoreSessions()) sessions->RemoveListener(&closing);
  });
  QDir::setCurrent(previous);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(shownByCommandText);
  EXPECT_TRUE(shownAtSessionEnd);
  EXPECT_TRUE(terminated);
  EXPECT_EQ(closing.files,
            QStringList({QStringLiteral("First.knb"), QStringLiteral("Second.knb")}));
}

TEST(AppObjectProgramTest, ACloneKeepsItsOwnCopyOfTheViewStateAndTheFormattingBarHasBoxes) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const QString file = folder.filePath(QStringLiteral("Tasks.knb"));
  MakeTasksNotebook(file, QStringLiteral("One"));

  int sourceWidth = -1;
  int cloneWidth = -1;
  bool sameObject = true;
  QStringList notBoxes;
  const int exitCode = RunRealProgram([&] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    View* view = ShowTasks(*window, file);
    ASSERT_NE(view, nullptr);
    ViewSession* state = view->GetViewSession();
    ASSERT_NE(state, nullptr);
    // Set before the cloning. The copy is later set to 300, and the source must still give 432;
    // with one shared state both would give 300.
    state->SetNoteListWidth(432);
    std::string key;
    window->As<WindowViewHost>().GetSessionStores()->GetViewSessions().ForEach(
        [&](const std::string& at, const ViewSession& held) {
          // Compares addresses, not contents: wanted is the key under which this very state is
          // stored, as the clone's stores hold its counterpart under the same key.
          if (&held == state) key = at;
        });
    ASSERT_FALSE(key.empty());

    TMain* clone = CloneMainWindow(*window);
    ViewSession* copied =
        clone->As<WindowViewHost>().GetSessionStores()->GetViewSessions().Get(key);
    ASSERT_NE(copied, nullptr);
    sameObject = copied == state;
    copied->SetNoteListWidth(300);
    sourceWidth = state->GetNoteListWidth();
    cloneWidth = copied->GetNoteListWidth();

    // The style, font and zoom entries are drop-down boxes, not buttons.
    const std::pair<const char*, const char*> boxes[] = {{"Formatting", "FormatStyle"},
                                                         {"Formatting", "FormatFontName"},
                                                         {"Formatting", "FormatFontSize"},
                                                         {"Standard", "ViewZoom"}};
    for (const auto& [barName, item] : boxes) {
      QToolBar* bar = window->FindToolbar(QString::fromLatin1(barName));
      QComboBox* box = nullptr;
      if (bar != nullptr)
        for (QAction* action : bar->actions())
          if (action->objectName() == QLatin1String(item))
            box = qobject_cast<QComboBox*>(bar->widgetForAction(action));
      // A missing toolbar, a missing entry and an entry with another kind of widget all leave box
      // null, so the failure message names each such entry.
      if (box == nullptr) notBoxes << QString::fromLatin1(item);
    }
  });
  QDir::setCurrent(previous);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(sameObject);
  EXPECT_EQ(sourceWidth, 432);
  EXPECT_EQ(cloneWidth, 300);
  EXPECT_TRUE(notBoxes.isEmpty()) << notBoxes.join(' ').toStdString();
}

// WA_SetCursor is set only on a widget that was given a cursor of its own; cursor() alone could
// also report one inherited from a parent.
bool ShowsBusyCursor(const QWidget* window) {
  return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor;
}

// Two separate checks share one run of the program: first the cursor during nested updates, then
// the completion in the tag editor.
TEST(AppObjectProgramTest,
     TheBusyCursorFollowsTheUpdateDepthAndTabChoosesInTheOpenCompletionPopup) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const QString file = folder.filePath(QStringLiteral("Tasks.knb"));
  MakeTasksNotebook(file, QStringLiteral("Elsewhere"), {QStringLiteral("Projects/Children")});
  {
    // A second note, without tags, for the completion to offer the first one's tag to.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    ASSERT_TRUE(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* tasks =
        manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
    ASSERT_NE(tasks, nullptr);
    KestrinCore::Outline* outline = manager.GetOutline(tasks->GetId());
    // Added as the last child, so it follows the tagged note; the run below reaches it as the
    // first node's next sibling.
    CreateOutlineBuilder(*outline)
        ->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
        ->SetTitle(*ToCoreString(QStringLiteral("One")));
    // Flushed before the block ends and the entity manager goes with it, as the program opens the
    // same file next.
    manager.Flush();
  }

  std::vector<bool> busy;  // before, outer, the window made meanwhile, inner ended, both after
  QString completed;
  bool choseWithTab = false;
  bool editorKeptFocus = false;
  bool popupClosed = false;
  const int exitCode = RunRealProgram([&] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    View* view = ShowTasks(*window, file);
    ASSERT_NE(view, nullptr);

    // No event runs in between: the cursor changes with the depth itself.
    busy.push_back(ShowsBusyCursor(window));
    // Declared outside the block because its cursor is checked again after the outer update has
    // ended.
    TMain* clone = nullptr;
    {
      ScopedAppUpdate outer;
      busy.push_back(ShowsBusyCursor(window));
      clone = CloneMainWindow(*window);
      // The clone was made while an update was already running, so it never saw the update begin
      // and still has to show the busy cursor.
      busy.push_back(ShowsBusyCursor(clone));
      { ScopedAppUpdate inner; }
      // The depth has gone from 1 to 2 and back to 1, so the end of the inner update must leave
      // both windows busy. Hence the "and".
      busy.push_back(ShowsBusyCursor(window) && ShowsBusyCursor(clone));
    }
    // The depth is 0 again. With "or" the value is false only if neither window is still busy.
    busy.push_back(ShowsBusyCursor(window) || ShowsBusyCursor(clone));
    // Closed before the keyboard part, which needs the first window to be active for the editor to
    // get the focus.
    clone->close();
    QApplication::processEvents();

    window->activateWindow();
    QApplication::setActiveWindow(window);
    ViewFrameCore* frame = view->GetFrameCore();
    ASSERT_NE(frame, nullptr);
    TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
    ASSERT_NE(tree->GetFirstNode(), nullptr);
    ASSERT_NE(tree->GetFirstNode()->GetNextSibling(), nullptr);
    // Only the second note may be selected. It has no tags, so the tag of the first note can still
    // be offered for it.
    tree->ClearSelection();
    tree->SetFocusedNode(tree->GetFirstNode()->GetNextSibling());
    tree->GetFirstNode()->GetNextSibling()->SetSelected(true);
    QApplication::processEvents();
    frame->ShowTagEditor();
    auto* strip = window->findChild<TTagEditor*>(QStringLiteral("TagEditor"));
    ASSERT_NE(strip, nullptr);
    QLineEdit* edit = strip->GetInplaceEditor();
    ASSERT_TRUE(edit->hasFocus());
    // "ch" is not the start of "Projects/Children" but of its last part, and in lower case, so the
    // popup has to match inside the tag's path and without regard to case.
    QTest::keyClicks(edit, QStringLiteral("ch"));
    TAutoComplete* popup = GetAutoCompleteForm();
    ASSERT_TRUE(popup->IsPopupVisible());
    // Makes sure there is an item 0 for the next line to read.
    ASSERT_GE(popup->GetList()->count(), 1);
    choseWithTab = popup->GetList()->item(0)->text() == QStringLiteral("Projects/Children");
    // Sent to the edit and not to the popup, as the edit keeps the focus while the popup is open.
    // Tab would otherwise move the focus on; here it must replace "ch" with the whole tag.
    QTest::keyClick(edit, Qt::Key_Tab);
    completed = edit->text();
    editorKeptFocus = edit->hasFocus() && strip->IsEditorVisible();
    popupClosed = !popup->IsPopupVisible();
    // Comes after popupClosed is read, so it cannot make that check pass.
    HideAutoCompletePopup();
  });
  QDir::setCurrent(previous);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(busy, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_TRUE(choseWithTab);
  EXPECT_EQ(completed, QStringLiteral("Projects/Children"));
  EXPECT_TRUE(editorKeptFocus);
  EXPECT_TRUE(popupClosed);
}

// --- The desktop portal on a private session bus (see the folder's CMakeLists)

// Answers the colour-scheme reads of the program on a thread of its own, so the program's
// blocking call is answered while the test's thread waits in it.
class FakePortal : public QDBusVirtualObject {
 public:
  // Atomic because the test's thread sets it while handleMessage() reads it on the portal's
  // thread. In this test 1 has to give the dark skin and 2 the light one.
  std::atomic<uint> scheme{2};
  std::atomic<int> reads{0};
  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // False leaves the message unhandled, so a call to any other method gets no value from here.
    if (message.member() != QLatin1String("Read")) return false;
    // Counted before the reply is sent: a caller that has its answer is already in the count.
    ++reads;
    // The number is wrapped in two variants, one inside the other, which is how the portal's Read
    // method answers.
    const QDBusVariant inner(QVariant(scheme.load()));
    connection.send(
        message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
    return true;
  }
};

// Unlike the reply to Read, the signal carries its value in a single variant, after the group and
// the key.
void EmitSettingChanged(QDBusConnection& bus, const QString& key, uint value) {
  QDBusMessage signal = QDBusMessage::createSignal(
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
  signal << QStringLiteral("org.freedesktop.appearance") << key
         << QVariant::fromValue(QDBusVariant(QVariant(value)));
  bus.send(signal);
}

// GoogleTest skips names that begin with DISABLED_ unless told to run them. The test takes the
// portal's name on the session bus, so it needs a bus with no real portal on it.
TEST(DISABLED_PortalColorSchemeProgramTest, TheSystemThemeFollowsTheDesktopsChangedPreference) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path(),
                                 "{\"ShowWelcome\": false, \"UiThemeModeNew\": \"SystemMode\"}"));
  bool lightFirst = false;
  bool darkAfterChange = false;
  bool lightAgain = false;
  int readsForOne = -1;
  int readsForTwo = -1;
  const int exitCode = RunRealProgram([&] {
    // A connection of its own beside the program's, so that calls and signals travel over the bus
    // as they would between two processes.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    ASSERT_TRUE(bus.isConnected());
    QThread thread;
    FakePortal portal;
    // Moved before it is registered, so that it answers on its own thread; the test's thread may
    // be blocked in the call that waits for the answer.
    portal.moveToThread(&thread);
    thread.start();
    // The object comes before the service name, so whoever finds the name also finds something
    // that answers.
    ASSERT_TRUE(
        bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // Runs once the portal is there: the first read gives 2, and the program starts with the light
    // skin.
    ProgramSharedMain()->FormCreate();
    lightFirst = !IsDarkSkinActive();

    // A call of our own to the portal comes back after the signals sent before its answer, whose
    // deliveries are then waiting here.
    auto settle = [] {
      // This call adds to portal.reads as well. settle() runs once in each round, so its share is
      // the same in both counts and the comparison at the end still holds.
      ReadPortalColorScheme(QDBusConnection::sessionBus());
      QCoreApplication::sendPostedEvents();
    };
    // Changed before the signal goes out, because a program that reads the scheme again on the
    // signal must find the new value.
    portal.scheme = 1;
    int before = portal.reads;
    EmitSettingChanged(bus, QStringLiteral("color-scheme"), 1);
    settle();
    darkAfterChange = WaitFor([] { return IsDarkSkinActive(); }, 10000);
    readsForOne = portal.reads - before;

    // Another setting of the same group is not followed: it would read the scheme once more.
    portal.scheme = 2;
    before = portal.reads;
    // Sent before the real change on the same connection, so it arrives first. If the program
    // followed it, its extra read would fall within this round.
    EmitSettingChanged(bus, QStringLiteral("accent-color"), 0);
    EmitSettingChanged(bus, QStringLiteral("color-scheme"), 2);
    settle();
    lightAgain = WaitFor([] { return !IsDarkSkinActive(); }, 10000);
    readsForTwo = portal.reads - before;

    // The name and the object are taken off the bus first, then the thread is stopped and waited
    // for, so no message is still being handled when portal is destroyed.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    thread.quit();
    thread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
  });
  QDir::setCurrent(previous);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(lightFirst);
  EXPECT_TRUE(darkAfterChange);
  EXPECT_TRUE(lightAgain);
  EXPECT_GT(readsForOne, 0);
  // If a change costs one read and settle() another, both rounds give 2; a reaction to
  // accent-color would make the second 3.
  EXPECT_EQ(readsForTwo, readsForOne);
}

}  // namespace app_object_program_test
}  // namespace Kestrin

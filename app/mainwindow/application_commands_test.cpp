// The Application commands as the program holds them: in the hidden application object's
// bucket, over real main windows offscreen.
#include "commands/application_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "base/command.h"
#include "base/file_locations.h"
#include "commands/application_options.h"
#include "commands/command_routing.h"
#include "commands/dialog_test_support.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "commands/window_toolbars.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "options/options_dialog.h"
#include "options/options_registration.h"
#include "platform/test_application.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/app_update.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Keeps the theme names in the order they were raised, so a test can check that an event came as
// well as that a repeated choice raised none.
class ThemeEvents : public ApplicationEventListener {
 public:
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override {
    themes << args.theme;
  }
  void OnOptionsChanged(const EventArgs&) override { ++optionsChanged; }
  QStringList themes;
  int optionsChanged = 0;
};

// Counts the exit requests the hidden object receives.
class ExitRequests : public QObject {
 public:
  // The filter sits on the receiver itself, so it sees a posted request only when that object's
  // events are delivered. Qt takes the filter away when this object is destroyed.
  explicit ExitRequests(QObject* target) { target->installEventFilter(this); }
  std::vector<uint32_t> parameters;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Everything but the exit request goes on to the target as usual.
    if (event->type() != PrivateEventType(ExitRequestEvent)) return false;
    parameters.push_back(static_cast<PrivateMessageEvent*>(event)->parameter);
    // Returning true ends the delivery here: the target's own handler never sees the request, so
    // no exit begins and the fixture's window survives the test.
    return true;
  }
};

class ApplicationCommandsTest : public SettingsTest {
 protected:
  // The order matters: the options and shared resources exist before the sessions and the shared
  // main object, and the registry is filled before the commands are registered, since
  // RegisterCommands takes the options pages from it.
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    // The exit flags are statics that outlive a single test in the process. If terminating stayed
    // true from an earlier one, BeginApplicationExit would return at once.
    ResetApplicationTerminatingForTest();
    app_ = std::make_unique<AppImpl>();
    // The global is a plain pointer; app_ owns the object, so TearDown clears the global before
    // releasing it.
    theApp = app_.get();
    CreateOptions();
    CreateSharedResources();
    StartSessions();
    shared_ = std::make_unique<TSharedMain>();
    RegisterOptions(registry_);
    RegisterCommands({});
    window_ = CreateMainWindow();
    shared_->GetMainForms().Add(&window_->Core());
    theApp->GetEventDispatcher()->AddListener(&events_);
  }
  // Takes down in reverse what SetUp built. The listener goes first, while the dispatcher still
  // exists, and the window goes before the shared object, the sessions and the options it was
  // created over.
  void TearDown() override {
    theApp->GetEventDispatcher()->RemoveListener(&events_);
    // The window leaves the collection before it is deleted, the same order in which the program's
    // exit frees its windows.
    shared_->GetMainForms().Remove(&window_->Core());
    delete window_;
    // Nothing here runs an event loop that would carry out a deleteLater, so the pending ones are
    // flushed now, while the shared object and the sessions are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shared_.reset();
    StopSessions();
    DestroySharedResources();
    DestroyOptions();
    theApp = nullptr;
    app_.reset();
    ResetApplicationTerminatingForTest();
  }

  // The commands again over parts of the test's own, as the registry would hand them.
  void RegisterCommands(ApplicationCommandParts parts) {
    // The options pages come from the registry whatever the caller passed, so a test fills in just
    // the part it studies.
    parts.optionsPages = ApplicationCommandPartsOf(registry_).optionsPages;
    // Emptied first, so the commands are registered anew over the given parts instead of being
    // added beside those of an earlier call.
    shared_->GetApplicationBucket()->Clear();
    RegisterApplicationCommands(*shared_->GetApplicationBucket(), parts);
  }

  static CommandState State(const std::string& id) { return GetCommandState(id, nullptr); }
  // The notebook joins the open ones, which own it.
  TestView* AddView() {
    auto* session = new TestCoreSession(1);
    GetOpenCoreSessions()->Add(session);
    auto view = std::make_unique<TestView>(window_->As<MainWindowRole>().GetWindow(), 1, session,
                                           NewId(), &log_);
    // Taken before the move, which leaves the unique_ptr empty; the view manager owns the view
    // from then on.
    TestView* added = view.get();
    window_->GetWindowImpl().GetViewManager()->AddView(std::move(view));
    window_->As<MainWindowRole>().GetWindow()->ActivateView(added);
    return added;
  }

  std::unique_ptr<AppImpl> app_;
  ProgramRegistry registry_;
  std::unique_ptr<TSharedMain> shared_;
  // Owned by the fixture but deleted by hand, because it has to go in the middle of TearDown and
  // not with the other members.
  TMain* window_ = nullptr;
  ThemeEvents events_;
  ViewLog log_;
};

TEST_F(ApplicationCommandsTest, EveryCommandIsRegisteredWithTheFamilyDefaults) {
  for (const char* id : {"Application.About", "Application.Welcome", "Application.Exit",
                         "Application.OpenUrl", "Application.ToggleTagsPaneCount"}) {
    const CommandState state = State(id);
    EXPECT_TRUE(state.IsKnown()) << id;
    EXPECT_TRUE(state.IsVisible()) << id;
    EXPECT_EQ(state.GetImageIndex(), -1) << id;
  }
  // Waiting for their dialogs and services.
  for (const char* id : {"Application.Addons", "Application.Dictionaries"})
    EXPECT_FALSE(State(id).GetEnabled()) << id;
}

TEST_F(ApplicationCommandsTest, KeyboardShortcutsRunTheInstalledDialogAndSaveOnlyAChange) {
  // Without the dialog the command offers nothing.
  EXPECT_FALSE(State("Application.CustomizeKeyboard").GetEnabled());
  struct Run {
    QWidget* owner = nullptr;
    qsizetype actions = 0;
    ShortcutManager* manager = nullptr;
  };
  std::vector<Run> runs;
  bool answer = false;
  ApplicationCommandParts parts;
  parts.shortcutsDialog = [&](QWidget* owner, const QList<QAction*>& actions,
                              ShortcutManager& manager) {
    runs.push_back({owner, actions.size(), &manager});
    return answer;
  };
  RegisterCommands(parts);
  EXPECT_TRUE(State("Application.CustomizeKeyboard").GetEnabled());
  {
    // The update lasts until the end of this block; the braces keep it from reaching the
    // executions below.
    ScopedAppUpdate update;
    EXPECT_FALSE(State("Application.CustomizeKeyboard").GetEnabled());
  }
  // With the file gone beforehand, its existence alone tells whether a run saved: the first run
  // answers false and leaves none, the second answers true and writes it.
  QFile::remove(GetCustomShortcutsFile());
  ExecuteCommand("Application.CustomizeKeyboard", nullptr);
  EXPECT_FALSE(QFileInfo::exists(GetCustomShortcutsFile()));
  answer = true;
  ExecuteCommand("Application.CustomizeKeyboard", nullptr);
  EXPECT_TRUE(QFileInfo::exists(GetCustomShortcutsFile()));
  // An assertion that stops the test, since the lines below index into the vector.
  ASSERT_EQ(runs.size(), 2u);
  // The command was run without arguments, so the owner has to come from the active main window.
  EXPECT_EQ(runs[0].owner, window_);
  EXPECT_EQ(runs[0].actions, window_->As<WindowToolbars>().GetActionList().size());
  EXPECT_GT(runs[0].actions, 0);
  // The application's manager, which reaches every window's keys.
  EXPECT_EQ(runs[0].manager, shared_->GetShortcutManager());
}

TEST_F(ApplicationCommandsTest, StatesFollowTheActiveViewTheSettingsAndTheUpdateDepth) {
  Options* options = GetOptions();
  options->sendToAppDestination = 1;
  EXPECT_FALSE(State("Application.NewNote").GetEnabled());
  EXPECT_FALSE(State("Application.ToggleAutoPaste").GetEnabled());

  AddView();
  EXPECT_TRUE(State("Application.NewNote").GetEnabled());
  EXPECT_TRUE(State("Application.ToggleAutoPaste").GetEnabled());

  const std::vector<std::string> updating = {
      "Application.About",     "Application.CustomizeStates", "Application.CustomizeToolbars",
      "Application.Exit",      "Application.Options",         "Application.PageSetup",
      "Application.Reminders", "Application.Welcome"};
  // Checked outside an update first, so that the disabled states in the block below can be put
  // down to the update alone.
  for (const std::string& id : updating) EXPECT_TRUE(State(id).GetEnabled()) << id;
  {
    ScopedAppUpdate update;
    for (const std::string& id : updating) EXPECT_FALSE(State(id).GetEnabled()) << id;
    EXPECT_TRUE(State("Application.Feedback").GetEnabled());
    // The backups keep their command while the program updates, once a requester is there.
    EXPECT_FALSE(State("Application.BackupOpenNotebooks").GetEnabled());
    ApplicationCommandParts parts;
    // Its presence is what enables the command; the body may be empty because the test asks for
    // the state and never executes it.
    parts.backup = [](CoreSession&) {};
    RegisterCommands(parts);
    EXPECT_TRUE(State("Application.BackupOpenNotebooks").GetEnabled());
  }
  // The scope has ended, and the command is enabled again without any further call.
  EXPECT_TRUE(State("Application.About").GetEnabled());
}

TEST_F(ApplicationCommandsTest, ThemeCommandsCheckTheirModeAndActOnlyOnAChange) {
  struct Case {
    const char* mode;
    bool dark, light, system;
  };
  // The last row differs from the first in case only and checks none of the three commands: the
  // mode is compared case-sensitively.
  const Case cases[] = {{"DarkMode", true, false, false},
                        {"LightMode", false, true, false},
                        {"SystemMode", false, false, true},
                        {"darkmode", false, false, false}};
  Options* options = GetOptions();
  for (const Case& c : cases) {
    options->uiThemeMode = QString::fromLatin1(c.mode);
    EXPECT_EQ(State("Application.ActivateDarkMode").IsChecked(), c.dark) << c.mode;
    EXPECT_EQ(State("Application.ActivateLightMode").IsChecked(), c.light) << c.mode;
    EXPECT_EQ(State("Application.ActivateSystemMode").IsChecked(), c.system) << c.mode;
  }

  options->uiThemeMode = QStringLiteral("LightMode");
  ExecuteCommand("Application.ActivateLightMode", nullptr);
  ExecuteCommand("Application.ActivateDarkMode", nullptr);
  EXPECT_EQ(options->uiThemeMode, QStringLiteral("DarkMode"));
  EXPECT_EQ(shared_->GetSkinName(), QStringLiteral("Office2019Black"));
  // Choosing the mode in force again: no skin change, no event.
  ExecuteCommand("Application.ActivateDarkMode", nullptr);
  ExecuteCommand("Application.ActivateLightMode", nullptr);
  // Four executions leave two events. Light while Light is set raises none, Dark raises one, Dark
  // again none, and Light the second.
  EXPECT_EQ(events_.themes, (QStringList{"DarkMode", "LightMode"}));
}

TEST_F(ApplicationCommandsTest, TogglesAndTheTagOrderPairActOnTheSettings) {
  Options* options = GetOptions();
  // 7 is neither of the two orders, so both commands must be unchecked: they are not simply each
  // other's opposite.
  for (int order : {0, 1, 7}) {
    options->SetTagsOrder(order);
    EXPECT_EQ(State("Application.SetTagsPaneOrderAlpha").IsChecked(), order == 0);
    EXPECT_EQ(State("Application.SetTagsPaneOrderCount").IsChecked(), order == 1);
  }
  ExecuteCommand("Application.SetTagsPaneOrderAlpha", nullptr);
  EXPECT_EQ(options->GetTagsOrder(), 0);
  ExecuteCommand("Application.SetTagsPaneOrderCount", nullptr);
  EXPECT_EQ(options->GetTagsOrder(), 1);

  // The starting value is read and not assumed, so the test holds whatever the default is.
  const bool spelling = options->GetLiveSpelling();
  EXPECT_EQ(State("Application.ToggleCheckSpelling").IsChecked(), spelling);
  ExecuteCommand("Application.ToggleCheckSpelling", nullptr);
  EXPECT_EQ(options->GetLiveSpelling(), !spelling);
  const bool count = options->GetShowTagsCount();
  ExecuteCommand("Application.ToggleTagsPaneCount", nullptr);
  EXPECT_EQ(options->GetShowTagsCount(), !count);

  // Auto paste is disabled while no view is active, so the toggle needs one first.
  AddView();
  ApplicationSession* session = shared_->GetApplicationSession();
  EXPECT_FALSE(State("Application.ToggleAutoPaste").IsChecked());
  ExecuteCommand("Application.ToggleAutoPaste", nullptr);
  EXPECT_TRUE(session->IsAutoPasteEnabled());
  EXPECT_TRUE(State("Application.ToggleAutoPaste").IsChecked());
}

TEST_F(ApplicationCommandsTest, OptionsRemembersThePageOfAnOkAndCustomizeStatesAlwaysOpensItsOwn) {
  auto openOn = [](int expected, int choose, bool ok) {
    // The answer is set up before the command runs, because the command does not return until its
    // dialog closes. The values are captured by copy, as openOn has returned by the time they are
    // used.
    AnswerNextDialog<TOptionsDialog>([expected, choose, ok](TOptionsDialog& dialog) {
      EXPECT_EQ(dialog.OptionsList->currentRow(), expected);
      dialog.OptionsList->setCurrentRow(choose);
      (ok ? dialog.OkButton : dialog.CancelButton)->click();
    });
  };
  openOn(0, 3, true);
  ExecuteCommand("Application.Options", nullptr);
  EXPECT_EQ(events_.optionsChanged, 1);
  // Opens on page 3, remembered from the OK above. Page 5 is chosen but cancelled, so it must not
  // be remembered.
  openOn(3, 5, false);
  ExecuteCommand("Application.Options", nullptr);
  openOn(kCustomizeStatesPage, 2, true);
  ExecuteCommand("Application.CustomizeStates", nullptr);
  openOn(kCustomizeStatesPage, 1, true);
  ExecuteCommand("Application.CustomizeStates", nullptr);
  // Still page 3: neither the cancelled 5 nor the pages 2 and 1 confirmed through CustomizeStates
  // replaced it.
  openOn(3, 3, false);
  ExecuteCommand("Application.Options", nullptr);
  // One for each of the three OKs, the two through CustomizeStates included; the two cancels raise
  // none.
  EXPECT_EQ(events_.optionsChanged, 3);
}

// The only window's close (held Ctrl, or with minimising on close off) asks for the exit the way
// File > Exit and the system's signals do, so the exit waits for a handler in a loop of its own.
TEST_F(ApplicationCommandsTest, TheOnlyWindowsClosePostsTheExitRequest) {
  ExitRequests requests(shared_.get());
  window_->RequestClose(true);
  // The close has only posted the request, so nothing of the exit has happened when it returns.
  EXPECT_FALSE(IsApplicationTerminating());
  // Delivers the events waiting for this one receiver, where the filter records them.
  QCoreApplication::sendPostedEvents(shared_.get());
  EXPECT_EQ(requests.parameters, std::vector<uint32_t>{0});
}

// Closing a notebook hears the exit command from its listener.
class ExitWhileClosing : public OpenCoreSessionsEventListener {
 public:
  // Runs inside the sessions' own Close call, so an exit carried out at once would close the
  // notebooks while one of them is still closing.
  void OnCoreSessionClosing(CoreSession*) override { ExecuteCommand("Application.Exit", nullptr); }
};

TEST_F(ApplicationCommandsTest, ExitWhileANotebookClosesIsPostedToTheHiddenObject) {
  ExitRequests requests(shared_.get());
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  auto* session = new TestCoreSession(7);
  sessions->Add(session);
  ExitWhileClosing listener;
  sessions->AddListener(&listener);
  sessions->Close(7);
  // The listener lives on the stack, so it has to be taken off before the test ends.
  sessions->RemoveListener(&listener);
  QCoreApplication::sendPostedEvents(shared_.get());
  // Here the parameter is 1, where the window's close above posts 0.
  EXPECT_EQ(requests.parameters, std::vector<uint32_t>{1});
  EXPECT_FALSE(IsApplicationTerminating());
}

TEST_F(ApplicationCommandsTest, RestoreFromTrayNamesWhatItWillDo) {
  window_->show();
  EXPECT_EQ(State("Application.RestoreFromTray").GetCaption(), QStringLiteral("&Hide"));
  window_->showMinimized();
  EXPECT_EQ(State("Application.RestoreFromTray").GetCaption(), QStringLiteral("&Show"));
  ExecuteCommand("Application.RestoreFromTray", nullptr);
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_EQ(State("Application.RestoreFromTray").GetCaption(), QStringLiteral("&Hide"));
}

// Counts the runs of one view command.
class CountedViewCommand : public Command {
 public:
  // Counts through a pointer into the test, because the bucket takes ownership of the command
  // while the test keeps the number.
  explicit CountedViewCommand(int* runs) : runs_(runs) {}
  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QString(); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  void DoExecute(CommandArgs*) override { ++*runs_; }

 private:
  int* runs_;
};

TEST_F(ApplicationCommandsTest, TheMessageStripsActionRunsOnItsViewWhenTheWindowHandlesIt) {
  TestView* view = AddView();
  int emptied = 0;
  int dehoisted = 0;
  view->container.GetBucket()->Add("View.EmptyTrash",
                                   std::make_unique<CountedViewCommand>(&emptied));
  // Registered so that picking the wrong command for a view in the trash would show up as a count.
  view->container.GetBucket()->Add("View.ToggleHoist",
                                   std::make_unique<CountedViewCommand>(&dehoisted));
  // A view that shows nothing special has no action; the trash is emptied.
  QCoreApplication::postEvent(window_, new PrivateMessageEvent(ViewMessageActionEvent, 1));
  // Delivered before inTrash is set; otherwise the first message too would find the view in the
  // trash and the count would be 2.
  QCoreApplication::sendPostedEvents(window_);
  EXPECT_EQ(emptied, 0);
  view->inTrash = true;
  QCoreApplication::postEvent(window_, new PrivateMessageEvent(ViewMessageActionEvent, 1));
  // An id no view has does nothing.
  QCoreApplication::postEvent(window_, new PrivateMessageEvent(ViewMessageActionEvent, 99));
  QCoreApplication::sendPostedEvents(window_);
  // One run from three messages: the first found nothing special shown, the second emptied the
  // trash, and the third named no view.
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(dehoisted, 0);
}

}  // namespace
}  // namespace Kestrin

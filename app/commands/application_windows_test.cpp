/*
 * Checks the window functions against listed test windows, a recording analytics client and a real
 * autostart entry on disk. The fixture creates the options and sets theApp, which the code under
 * test reaches through globals; a test then adds windows or changes options and calls the
 * functions directly. Results are read from return values, the windows' counters and recorded
 * states, the client's log or the written entry.
 */
#include "commands/application_windows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "base/app_analytics.h"
#include "base/shared_types.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_main_core.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "platform/test_application.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

// A main window with a window object of its own and the state actions it was given.
class ListedWindow : public TestMainCore {
 public:
  // The base is built before the members, so form can already be handed to window here.
  ListedWindow(int id, WindowEventDispatcher* dispatcher)
      : window(id, this, form.get(), dispatcher, [] { return nullptr; }) {}
  Window* GetWindow() override { return &window; }
  // Keyed by name: setting an action twice overwrites the first, so the size of the map counts
  // distinct names.
  void SetStateIconAction(const QString& name, const QString& caption, int state) override {
    states[name] = {caption, state};
  }
  WindowImpl window;
  std::map<QString, std::pair<QString, int>> states;
};

// Writes switches and events into one log, so a test can check their order against each other.
class RecordingClient : public NullAnalyticsClient {
 public:
  void SetEnabled(bool enabled) override {
    NullAnalyticsClient::SetEnabled(enabled);
    log << QStringLiteral("enabled %1").arg(enabled);
  }
  void Track(const AppAnalyticsEvent& event) override {
    const auto state = event.GetAttributes().find(QStringLiteral("state"));
    log << event.GetName() + u' ' +
               (state == event.GetAttributes().end() ? QString() : state->second);
  }
  QStringList log;
};

class RecordingApp : public AppImpl {
 public:
  AppAnalyticsClient* GetAnalyticsClient() override { return &client; }
  RecordingClient client;
};

class ApplicationWindowsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    CreateOptions();
    app_ = std::make_unique<RecordingApp>();
    theApp = app_.get();
  }
  void TearDown() override {
    // The global is cleared before its object is destroyed, so theApp is not left pointing at a
    // dead application.
    theApp = nullptr;
    app_.reset();
    DestroyOptions();
    windows_.clear();
  }
  // windows_ owns the window and the collection is handed a plain pointer. Each window has its own
  // allocation, so pointers returned earlier stay valid when the vector grows.
  ListedWindow* AddWindow(int id) {
    windows_.push_back(std::make_unique<ListedWindow>(id, &dispatcher_));
    collection_.Add(windows_.back().get());
    return windows_.back().get();
  }
  // The file name is joined on directly, so the folder path has to end with a separator.
  static QString AutostartEntry() { return GetStartupFolder() + QStringLiteral("Kestrin.desktop"); }

  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  WindowEventDispatcher dispatcher_;
  // What the views use outlives the windows that destroy them.
  ViewLog log_;
  TestCoreSession notebook_{1};
  std::vector<std::unique_ptr<ListedWindow>> windows_;
  std::unique_ptr<RecordingApp> app_;
};

TEST_F(ApplicationWindowsTest, WindowsAreFoundByIdAndAMinimisedOneIsShownBeforeItIsRaised) {
  ListedWindow* first = AddWindow(4);
  ListedWindow* second = AddWindow(9);
  second->window.GetViewManager()->AddView(
      std::make_unique<TestView>(&second->window, 21, &notebook_, NewId(), &log_));

  EXPECT_EQ(GetAllWindows(), (std::vector<Window*>{&first->window, &second->window}));
  EXPECT_EQ(FindWindowById(9), &second->window);
  EXPECT_EQ(FindWindowById(5), nullptr);
  EXPECT_FALSE(ActivateWindowById(5));
  EXPECT_EQ(first->shows + second->shows, 0);
  EXPECT_TRUE(WindowHasView(9, 21));
  EXPECT_FALSE(WindowHasView(4, 21));
  EXPECT_FALSE(WindowHasView(5, 21));
  EXPECT_TRUE(IsWindowOpen(4));

  first->form->showMinimized();
  EXPECT_TRUE(ActivateWindowById(4));
  EXPECT_EQ(first->shows, 1);
  EXPECT_FALSE(first->form->isMinimized());
  // The window is no longer minimised, so this call only raises it and the count of shows stays at
  // 1.
  EXPECT_TRUE(ActivateWindowById(4));
  EXPECT_EQ(first->shows, 1);
}

TEST_F(ApplicationWindowsTest, TheEnumeratorWalksASnapshotAndStartsAgainAfterItsEnd) {
  KestrinCore::Enumerator<MainCore*>* none = EnumerateMainForms();
  EXPECT_FALSE(none->MoveNext());
  EXPECT_EQ(none->GetCurrent(), nullptr);
  none->Destroy();

  ListedWindow* first = AddWindow(1);
  ListedWindow* second = AddWindow(2);
  KestrinCore::Enumerator<MainCore*>* windows = EnumerateMainForms();
  AddWindow(3);  // after the snapshot
  std::vector<bool> answers;
  std::vector<MainCore*> seen;
  // Two windows in the snapshot and four calls: the positions are 0, 1, 2 and 0, so the third
  // answer is false with no current window and the fourth gives the first window again.
  for (int i = 0; i < 4; ++i) {
    answers.push_back(windows->MoveNext());
    seen.push_back(windows->GetCurrent());
  }
  windows->Destroy();
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(seen, (std::vector<MainCore*>{first, second, nullptr, first}));
}

TEST_F(ApplicationWindowsTest, UsageStatisticsSwitchesAreRecordedWhileStatisticsAreOn) {
  Options* options = GetOptions();
  RecordingClient& client = app_->client;
  // Statistics begin switched on with an empty log, so the first call, which finds the option
  // unchanged, must record nothing.
  client.SetEnabled(true);
  client.log.clear();
  options->sendUsageStats = true;
  ApplyApplicationOptions();
  EXPECT_TRUE(client.log.isEmpty());

  options->sendUsageStats = false;
  ApplyApplicationOptions();
  options->sendUsageStats = true;
  ApplyApplicationOptions();
  // Switching off is tracked before the client is disabled and switching on after it is enabled,
  // so both events arrive while the client is on.
  EXPECT_EQ(client.log, (QStringList{"analyticsEnabledChange 0", "enabled 0", "enabled 1",
                                     "analyticsEnabledChange 1"}));
}

TEST_F(ApplicationWindowsTest, RunOnStartupWritesAValidAutostartEntryThatStartsMinimised) {
  Options* options = GetOptions();
  options->runOnStartup = false;
  ApplyApplicationOptions();
  EXPECT_FALSE(QFile::exists(AutostartEntry()));
  // Applying the option while it is off must not even create the folder.
  EXPECT_FALSE(QDir(GetStartupFolder()).exists());

  options->runOnStartup = true;
  ApplyApplicationOptions();
  QFile entry(AutostartEntry());
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(entry.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral(" /m"))) << text.toStdString();
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  // The validator has to be installed: without it the test fails rather than skips.
  ASSERT_FALSE(validator.isEmpty());
  QProcess check;
  check.start(validator, {AutostartEntry()});
  ASSERT_TRUE(check.waitForFinished());
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

  options->runOnStartup = false;
  ApplyApplicationOptions();
  EXPECT_FALSE(QFile::exists(AutostartEntry()));
}

TEST_F(ApplicationWindowsTest, StateActionsTakeTheUsersNamesAndStateNumbers) {
  Options* options = GetOptions();
  ListedWindow* window = AddWindow(1);
  options->stateNames = QStringList(24, QStringLiteral("Name"));
  options->stateNames[0] = QStringLiteral("Urgent");
  options->stateIndices = QStringList(24, QStringLiteral("5"));
  // Index 9 is the tenth state; its text is no number, so state 0 is expected for it below.
  options->stateIndices[9] = QStringLiteral("ten");
  BuildStateIconsMenu(*window);
  EXPECT_EQ(window->states.size(), 26u);
  EXPECT_EQ(window->states[QStringLiteral("StateUser1")],
            std::make_pair(QStringLiteral("&1 Urgent"), 5));
  EXPECT_EQ(window->states[QStringLiteral("StateUser9")].first, QStringLiteral("&9 Name"));
  EXPECT_EQ(window->states[QStringLiteral("StateUser10")],
            std::make_pair(QStringLiteral("&A Name"), 0));
  // The letters begin at index 9, so index 23 is 14 places after A, which is O.
  EXPECT_EQ(window->states[QStringLiteral("StateUser24")].first, QStringLiteral("&O Name"));
  EXPECT_EQ(window->states[QStringLiteral("StateNone")].second, 0);
  EXPECT_EQ(window->states[QStringLiteral("StateMore")].second, 148);
}

}  // namespace
}  // namespace Kestrin

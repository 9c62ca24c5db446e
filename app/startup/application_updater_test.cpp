#include "startup/application_updater.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

#include "base/file_locations.h"
#include "handover/instance_test_support.h"
#include "startup/app_impl.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// The application object of a build with a build number.
class BuiltApp : public AppImpl {
 public:
  int GetBuildNumber() const override { return 1234; }
};

class ApplicationUpdaterTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    qputenv("HOME", runtime_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (runtime_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (runtime_.path() + "/.local/share").toUtf8());
    QDir().mkpath(runtime_.path() + "/program");
    InitializeAppFolders(runtime_.path() + "/program");
  }
};

TEST_F(ApplicationUpdaterTest, TheFeedAddressCarriesEditionBuildAndChannelInOrder) {
  BuiltApp installed;
  EXPECT_EQ(MakeAppcastUrl(installed),
            QStringLiteral("https://www.kestrin.example/app/"
                           "appcast?product=kestrin8&edition=pro&build=1234&channel=stable"));
  QFile marker(runtime_.path() + "/program/portable");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  InitializeAppFolders(runtime_.path() + "/program");
  BuiltApp portable;
  EXPECT_TRUE(MakeAppcastUrl(portable).endsWith(
      "?product=kestrin8&edition=portable&build=1234&channel=stable"));
}

TEST_F(ApplicationUpdaterTest, TheServiceConfiguresOnStartInitialisesWhenIdleAndCleansUpAtExit) {
  BuiltApp app;
  auto* updater = static_cast<PackageManagerApplicationUpdater*>(app.GetApplicationUpdater());
  ApplicationEventDispatcherImpl& events = *app.GetEventDispatcher();
  // The updater's service, and what closes the messages left beside the work at the exit.
  ASSERT_EQ(events.GetListeners().size(), 2u);
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  EXPECT_FALSE(updater->IsInitialized());  // not before the program has started
  events.Raise(&ApplicationEventListener::OnApplicationStarted, EventArgs());
  EXPECT_TRUE(updater->GetConfiguredAppcastUrl().contains("build=1234"));
  EXPECT_EQ(updater->GetConfiguredVersionText(), app.GetVersionText() + " [1234]");
  EXPECT_FALSE(updater->IsInitialized());
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  EXPECT_TRUE(updater->IsInitialized());
  events.Raise(&ApplicationEventListener::OnApplicationExiting, EventArgs());
  EXPECT_FALSE(updater->IsInitialized());
  // Never automatic: the package manager updates the program.
  updater->SetAutomaticCheck(true);
  EXPECT_FALSE(updater->GetAutomaticCheck());
}

TEST_F(ApplicationUpdaterTest, ACheckSaysWhereUpdatesComeFrom) {
  BuiltApp app;
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = form->MessageLabel->text();
    form->accept();
  });
  app.GetApplicationUpdater()->CheckWithUi();
  EXPECT_TRUE(shown.contains("package manager"));
  EXPECT_TRUE(
      static_cast<PackageManagerApplicationUpdater*>(app.GetApplicationUpdater())->IsInitialized());
}

TEST_F(ApplicationUpdaterTest, AsksTheRunningInstanceWhetherItCanExit) {
  // Nothing runs: no.
  EXPECT_FALSE(CanShutdownForUpdate());
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  bool canExit = false;
  receiver_.sentAnswer = 1;
  RunBeside([&] {
    canExit = CanShutdownForUpdate();
    RequestShutdownForUpdate();
  });
  EXPECT_TRUE(canExit);
  EXPECT_EQ(receiver_.frames, (std::vector<ReceivedFrame>{{CanExitNowMessage, 0, 0, {}},
                                                          {ExitRequestMessage, 1, 0, {}}}));
  receiver_.sentAnswer = 0;
  RunBeside([&] { canExit = CanShutdownForUpdate(); });
  EXPECT_FALSE(canExit);
}

}  // namespace
}  // namespace Kestrin

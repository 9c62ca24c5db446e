#include "startup/application_updater.h"

#include "base/fixed_names.h"
#include "base/format_text.h"
#include "handover/instance_channel.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kCanExitTimeoutMs = 2000;
constexpr int kConnectTimeoutMs = 1000;
constexpr char kPackageManagerText[] =
    "Kestrin is installed and updated through your system's package manager.\n\n"
    "Use it to look for a newer version.";

}  // namespace

QString MakeAppcastUrl(const App& app) {
  return FormatText(AppcastUrlFormat.toString(),
                    {app.GetEditionName(), static_cast<long long>(app.GetBuildNumber()),
                     app.GetReleaseChannel()});
}

PackageManagerApplicationUpdater::PackageManagerApplicationUpdater(App& app) : app_(app) {}

PackageManagerApplicationUpdater::~PackageManagerApplicationUpdater() { Cleanup(); }

void PackageManagerApplicationUpdater::Configure() {
  SetAppcastUrl();
  versionText_ = FormatText(QStringLiteral("%s [%d]"),
                            {app_.GetVersionText(), static_cast<long long>(app_.GetBuildNumber())});
}

void PackageManagerApplicationUpdater::Init() { initialized_ = true; }

void PackageManagerApplicationUpdater::SetAppcastUrl() { appcastUrl_ = MakeAppcastUrl(app_); }

void PackageManagerApplicationUpdater::Cleanup() { initialized_ = false; }

bool PackageManagerApplicationUpdater::GetAutomaticCheck() { return false; }

void PackageManagerApplicationUpdater::SetAutomaticCheck(bool) {}

void PackageManagerApplicationUpdater::CheckWithUi() {
  Init();
  app_.ShowInformation(QString::fromUtf8(kPackageManagerText));
}

std::unique_ptr<ApplicationUpdater> CreateApplicationUpdater(App& app) {
  return std::make_unique<PackageManagerApplicationUpdater>(app);
}

bool CanShutdownForUpdate() {
  std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(kConnectTimeoutMs);
  if (!connection) return false;
  const std::optional<int32_t> answer = connection->Send(CanExitNowMessage, kCanExitTimeoutMs);
  return answer && *answer != 0;
}

void RequestShutdownForUpdate() {
  std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(kConnectTimeoutMs);
  if (connection) connection->Post(ExitRequestMessage, 1);
}

AppUpdaterServiceImpl::AppUpdaterServiceImpl(ApplicationUpdater& updater,
                                             EventDispatcher<ApplicationEventListener>& events)
    : updater_(updater), events_(events) {
  events_.AddListener(this);
}

AppUpdaterServiceImpl::~AppUpdaterServiceImpl() { events_.RemoveListener(this); }

void AppUpdaterServiceImpl::OnApplicationStarted(const EventArgs&) {
  if (!enabled_) return;
  updater_.Configure();
  startPending_ = true;
}

void AppUpdaterServiceImpl::OnApplicationIdle(const ApplicationIdleEventArgs&) {
  if (!enabled_ || !startPending_) return;
  startPending_ = false;
  updater_.Init();
}

void AppUpdaterServiceImpl::OnApplicationExiting(const EventArgs&) {
  startPending_ = false;
  if (enabled_) updater_.Cleanup();
}

}  // namespace Kestrin

#include "services/services_registration.h"

#include "base/file_locations.h"
#include "services/analytics_clients.h"
#include "services/reminder_service.h"
#include "services/user_session_service.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kLocalDataFolder = 1;
constexpr int kUserConfigurationFolder = 2;

std::unique_ptr<UserSessionService> workspace;

void StartWorkspace() {
  if (theApp == nullptr) return;
  workspace = std::make_unique<UserSessionService>(
      theApp->GetAppFolder(kUserConfigurationFolder) + QString::fromLatin1(kWorkspaceFileName),
      theApp->GetEventDispatcher(), &CollectWorkspace, &RestoreWorkspaceState, QtServiceTimers());
}

void StopWorkspace() { workspace.reset(); }

std::unique_ptr<ReminderService> reminders;

void StartReminders() { reminders = std::make_unique<ReminderService>(GetOpenCoreSessions(), QtServiceTimers()); }

void StopReminders() { reminders.reset(); }

void StartAnalytics() {
  if (theApp == nullptr) return;
  AppAnalyticsClient* client = theApp->GetAnalyticsClient();
  const Options* options = GetOptions();
  client->SetEnabled(options == nullptr || options->sendUsageStats);
  client->StartSession();
}

void EndAnalytics() {
  if (theApp != nullptr) theApp->GetAnalyticsClient()->EndSession();
}

}  // namespace

UserSessionService* GetUserSessionService() { return workspace.get(); }

ReminderService* GetReminderService() { return reminders.get(); }

void RegisterServices(ProgramRegistry& registry) {
  registry.AddBeforeApplication([] {
    SetAppAnalyticsFactory([] {
      const QString store = theApp->GetAppFolder(kLocalDataFolder) + QString::fromLatin1(kAnalyticsStoreFileName);
      return MakeAppAnalytics(store, GetAnalyticsEndpointAddress());
    });
  });
  registry.AddStartUp(&StartAnalytics);
  registry.AddShutDown(&EndAnalytics);
  registry.AddStartUp(&StartReminders);
  registry.AddShutDown(&StopReminders);
  registry.AddStartUp(&StartWorkspace);
  registry.AddShutDown(&StopWorkspace);
}

}  // namespace Kestrin

#include "services/services_registration.h"

#include "base/file_locations.h"
#include "services/analytics_clients.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kLocalDataFolder = 1;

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

void RegisterServices(ProgramRegistry& registry) {
  registry.AddBeforeApplication([] {
    SetAppAnalyticsFactory([] {
      const QString store = theApp->GetAppFolder(kLocalDataFolder) + QString::fromLatin1(kAnalyticsStoreFileName);
      return MakeAppAnalytics(store, GetAnalyticsEndpointAddress());
    });
  });
  registry.AddStartUp(&StartAnalytics);
  registry.AddShutDown(&EndAnalytics);
}

}  // namespace Kestrin

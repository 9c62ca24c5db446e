#include "settings/settings_registration.h"

#include "settings/settings_lifecycle.h"

namespace Kestrin {

void RegisterSettings(ProgramRegistry& registry) {
  registry.AddBeforeApplication(&PrepareSettings);
  registry.AddStartUp(&StartSettings);
  registry.AddShutDown(&StopSettings);
}

}  // namespace Kestrin

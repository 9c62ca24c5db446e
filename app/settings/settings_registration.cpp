/*
 * Hands the registry four plain functions, one for each phase of the run; their order matters
 * within StartSettings, not here.
 */
#include "settings/settings_registration.h"

#include "settings/settings_lifecycle.h"

namespace Kestrin {

void RegisterSettings(ProgramRegistry& registry) {
  registry.AddBeforeApplication(&PrepareSettings);
  registry.AddBeforeEngine(&PrepareEngineColorScheme);
  registry.AddStartUp(&StartSettings);
  registry.AddShutDown(&StopSettings);
}

}  // namespace Kestrin

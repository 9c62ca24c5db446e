// What the settings add to the program's run: the steps of settings_lifecycle.h.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterSettings(ProgramRegistry& registry);

}  // namespace Kestrin

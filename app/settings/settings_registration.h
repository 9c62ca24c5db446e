// What the settings add to the program's run: the steps of settings_lifecycle.h and the
// options pages of the settings they own.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterSettings(ProgramRegistry& registry);

}  // namespace Kestrin

// The services' share of a run: the usage statistics' factory for the application object,
// switched to the option and "startSession" at start-up, "endSession" at shut-down.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterServices(ProgramRegistry& registry);

}  // namespace Kestrin

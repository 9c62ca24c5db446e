// What the perspective dialogs add to the program's run: from start-up to shut-down they are the
// View commands' perspective dialogs.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterInfoPerspectives(ProgramRegistry& registry);

}  // namespace Kestrin

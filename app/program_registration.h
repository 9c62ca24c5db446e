// What each folder adds to the program's run, in the order of the layers: the composition root
// that main and the program's own tests share.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterProgram(ProgramRegistry& registry);

}  // namespace Kestrin

// What each folder adds to the program's run, in the order of the layers: the composition root
// that main and the program's own tests share. The order is the build's (kestrin_app_folders in
// app/CMakeLists.txt); start-up runs the folders' steps in it and shut-down in reverse.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterProgram(ProgramRegistry& registry);

}  // namespace Kestrin

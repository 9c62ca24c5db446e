// What the content and import folders add to the program's run.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

// At start-up the clipboard's formats get their numbers, kept for the process.
void RegisterImport(ProgramRegistry& registry);

}  // namespace Kestrin

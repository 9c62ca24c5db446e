// What the content and import folders add to the program's run.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

// At start-up the clipboard's formats get their numbers, kept for the process, the note
// functions of open notebooks get the import services and the import command its modules.
void RegisterImport(ProgramRegistry& registry);

}  // namespace Kestrin

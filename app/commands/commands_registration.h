// What the command folder adds to the program's run: the process's collection of main windows,
// made at start-up before any main window and freed at shut-down after the last one, and the
// hidden helper widget of text conversion, freed at shut-down.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterCommands(ProgramRegistry& registry);

}  // namespace Kestrin

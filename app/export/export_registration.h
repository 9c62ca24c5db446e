// What the export folder adds to the program's run: the module chooser of the import command.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterExport(ProgramRegistry& registry);

}  // namespace Kestrin

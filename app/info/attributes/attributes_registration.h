// What the attribute, form and statey dialogs and the attributes pane add to the program's run:
// from start-up to shut-down the statey dialog is the state-image chooser of the options dialog,
// and every main window made meanwhile gets its attributes pane in its "Attributes" dock.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterInfoAttributes(ProgramRegistry& registry);

}  // namespace Kestrin

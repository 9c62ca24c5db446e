// What the widget helpers add to the program's run: the accessible names of accessible_names.h
// and the keyboard grabs' event filter of keyboard_grab_events.h.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterWidgets(ProgramRegistry& registry);

}  // namespace Kestrin

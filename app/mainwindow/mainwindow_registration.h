// What the hidden application object adds to the program's run: it is made once the settings
// and the open notebooks exist and listens for later starts; the run is the event loop, which
// the exit path ends; at shut-down the object goes before the main window collection and the
// sessions.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterMainWindow(ProgramRegistry& registry);

}  // namespace Kestrin

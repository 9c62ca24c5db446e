// What the note panes add to the program's run: every main window made from then on gets its
// notebooks pane, notebooks popup, notebooks bar, sections bar and notebook button presenters,
// and the Debug menu its tools that change a view's notes; at shut-down, before the application
// object goes, the single rich hint window, which is made on first use.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterPanes(ProgramRegistry& registry);

}  // namespace Kestrin

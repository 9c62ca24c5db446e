// What the search pane adds to the program: every main window gets its global search pane, built
// into the window's "Global Search" dock over the window's toolbar search box.
#pragma once

#include "base/program_registry.h"
#include "info/search/search_pane_presenter.h"

namespace Kestrin {

// Every main window made afterwards gets its pane, which the window answers as its search pane;
// its results open through the program's app links (OpenSearchResult), and its folder search
// shows the program's progress and stops on Esc.
void RegisterInfo(ProgramRegistry& registry);

}  // namespace Kestrin

// What the search pane adds to the program: every main window gets its global search pane, built
// into the window's "Global Search" dock over the window's toolbar search box.
#pragma once

#include "base/program_registry.h"
#include "info/search/search_pane_presenter.h"

namespace Kestrin {

// Every main window made afterwards gets its pane, which the window answers as its search pane.
void RegisterInfo(ProgramRegistry& registry);

// How results open and how the folder search shows progress. Results open through the
// program's app links (OpenSearchResult) unless another opener is installed before the program
// starts; the folder search shows the program's progress and stops on Esc unless another
// factory is installed (an empty one: it cannot be cancelled).
void SetSearchResultOpener(SearchResultOpener opener);
void SetSearchProgressFactory(SearchProgressFactory factory);

}  // namespace Kestrin

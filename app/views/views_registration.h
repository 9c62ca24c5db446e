// What the views add to the program's run: every main window made from then on gets its view
// life-cycle service and its bar of views over a tab strip of the bar's own.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterViews(ProgramRegistry& registry);

}  // namespace Kestrin

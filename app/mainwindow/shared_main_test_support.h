// The program's tests and benches run the real program with a run of their own in place of its
// event loop: they start and end the run on the application object that start-up made, as the
// event loop's run would.
#pragma once

#include "commands/shared_main_core.h"
#include "mainwindow/shared_main.h"

namespace Kestrin {

// The application object when it is the real one; null before start-up, after shut-down and
// beside a stand-in.
inline TSharedMain* ProgramSharedMain() { return dynamic_cast<TSharedMain*>(GetSharedMainCore()); }

}  // namespace Kestrin

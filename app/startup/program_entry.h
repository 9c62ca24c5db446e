// The program's start: what main runs. The entry settles the single instance first; only the
// running instance goes on through the start-up sequence, and leaves through the shut-down
// sequence in reverse.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

// Installs the localization hook first, records the arguments, hands them to a running
// instance (and ends) or starts the application with the steps the folders above registered.
// Returns the process's exit code: 0, 1 when the browser engine cannot start, or
// kLostHandOverExitCode when a later start could not pass on its file or link.
int RunProgram(int argc, char** argv, const ProgramRegistry& registry);

}  // namespace Kestrin

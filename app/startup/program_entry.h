// The program's start: what main runs.
#pragma once

namespace Kestrin {

// Installs the localization hook first, records the arguments, then starts the application.
// Returns the process's exit code.
int RunProgram(int argc, char** argv);

}  // namespace Kestrin

// The program's start: what main runs. The entry settles the single instance first; only the
// running instance goes on through the start-up sequence, and leaves through the shut-down
// sequence in reverse.
#pragma once

namespace Kestrin {

// What the layers above start-up add to the run; the program's main composes them. Each step
// may be null.
struct ProgramSteps {
  // Before the application object is made.
  void (*beforeApplication)() = nullptr;
  // Once the application object and the browser engine are ready: the settings.
  void (*afterSetUp)() = nullptr;
  // After the temporary folder is gone, before the application object goes.
  void (*beforeExit)() = nullptr;
};

// Installs the localization hook first, records the arguments, hands them to a running
// instance (and ends) or starts the application. Returns the process's exit code: 0, or 1 when
// the browser engine cannot start.
int RunProgram(int argc, char** argv, const ProgramSteps& steps = {});

}  // namespace Kestrin

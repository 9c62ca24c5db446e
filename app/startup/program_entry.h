// The program's start: what main runs.
#pragma once

namespace Kestrin {

// What the layers above start-up add to the run; the program's main composes them. Each step
// may be null.
struct ProgramSteps {
  // Before the application object is made.
  void (*beforeApplication)() = nullptr;
  // Once the folders, the logger and the resources are ready.
  void (*afterSetUp)() = nullptr;
  // Before the resources close at exit.
  void (*beforeExit)() = nullptr;
};

// Installs the localization hook first, records the arguments, then starts the application.
// Returns the process's exit code.
int RunProgram(int argc, char** argv, const ProgramSteps& steps = {});

}  // namespace Kestrin

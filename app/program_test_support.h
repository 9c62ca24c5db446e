// The program's tests start the real program through main's composition root.
#pragma once

#include <functional>

#include "program_registration.h"
#include "startup/program_entry.h"

namespace Kestrin {

// Runs the program offscreen with `run` in place of its event loop; the program's exit code.
inline int RunRealProgram(std::function<void()> run) {
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun(std::move(run));
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  return RunProgram(1, argv, registry);
}

}  // namespace Kestrin

// The program's composition root: each folder adds its share of the run to the registry, in the
// order of the layers, and start-up runs what they added.
#include "base/program_registry.h"
#include "program_registration.h"
#include "startup/program_entry.h"

int main(int argc, char** argv) {
  Kestrin::ProgramRegistry registry;
  Kestrin::RegisterProgram(registry);
  return Kestrin::RunProgram(argc, argv, registry);
}

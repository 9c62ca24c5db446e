// The program's composition root: start-up runs the steps of the layers above it.
#include "settings/settings_lifecycle.h"
#include "startup/program_entry.h"

int main(int argc, char** argv) {
  return Kestrin::RunProgram(argc, argv, Kestrin::SettingsProgramSteps());
}

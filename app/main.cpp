// The program's composition root: each folder adds its share of the run to the registry, in the
// order of the layers, and start-up runs what they added.
#include "base/program_registry.h"
#include "commands/commands_registration.h"
#include "import/import_registration.h"
#include "mainwindow/mainwindow_registration.h"
#include "options/options_registration.h"
#include "panes/panes_registration.h"
#include "services/services_registration.h"
#include "sessions/sessions_registration.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"

int main(int argc, char** argv) {
  Kestrin::ProgramRegistry registry;
  Kestrin::RegisterSettings(registry);
  Kestrin::RegisterOptions(registry);
  Kestrin::RegisterSessions(registry);
  Kestrin::RegisterCommands(registry);
  Kestrin::RegisterPanes(registry);
  Kestrin::RegisterMainWindow(registry);
  Kestrin::RegisterImport(registry);
  Kestrin::RegisterServices(registry);
  return Kestrin::RunProgram(argc, argv, registry);
}

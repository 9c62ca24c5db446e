#include "commands/commands_registration.h"

#include "commands/application_options.h"
#include "commands/dummy_dialog.h"
#include "commands/import_command.h"
#include "sessions/schema_monitor_service.h"

namespace Kestrin {
namespace {

void StopCommands() { DestroyDummyDialog(); }

}  // namespace

void RegisterCommands(ProgramRegistry& registry) {
  RegisterCommandImportModules(registry);
  registry.AddShutDown(&StopCommands);
  // The schema monitor asks to reconnect a lost notebook and closes an unsupported one.
  SchemaMonitorParts monitor;
  monitor.check = [](CoreSession& session) { AskRetryNotebookConnection(session); };
  registry.Add(std::move(monitor));
}

}  // namespace Kestrin

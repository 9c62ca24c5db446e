/*
 * Hands the registry the start-up and shut-down steps of the command folder and the schema
 * monitor's check. StartCommands makes the collection and publishes a plain pointer to it, while
 * the unique_ptr here keeps ownership.
 */
#include "commands/commands_registration.h"

#include <memory>

#include "commands/application_options.h"
#include "commands/dummy_dialog.h"
#include "commands/import_command.h"
#include "commands/main_form_collection.h"
#include "sessions/schema_monitor_service.h"

namespace Kestrin {
namespace {

std::unique_ptr<MainFormCollectionImpl> collection;

void StartCommands() {
  collection = std::make_unique<MainFormCollectionImpl>();
  SetMainFormCollection(collection.get());
}

void StopCommands() {
  DestroyDummyDialog();
  // Withdrawn before the collection is freed, so the published pointer does not outlive it.
  SetMainFormCollection(nullptr);
  collection.reset();
}

}  // namespace

void RegisterCommands(ProgramRegistry& registry) {
  registry.AddStartUp(&StartCommands);
  RegisterCommandImportModules(registry);
  registry.AddShutDown(&StopCommands);
  // The schema monitor asks to reconnect a lost notebook and closes an unsupported one.
  SchemaMonitorParts monitor;
  monitor.check = [](CoreSession& session) { AskRetryNotebookConnection(session); };
  registry.Add(std::move(monitor));
}

}  // namespace Kestrin

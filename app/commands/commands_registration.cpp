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
  SetSessionCheck([](CoreSession& session) { AskRetryNotebookConnection(session); });
}

void StopCommands() {
  SetSessionCheck({});
  DestroyDummyDialog();
  SetMainFormCollection(nullptr);
  collection.reset();
}

}  // namespace

void RegisterCommands(ProgramRegistry& registry) {
  registry.AddStartUp(&StartCommands);
  registry.AddStartUp(&RegisterCommandImportModules);
  registry.AddShutDown(&StopCommands);
}

}  // namespace Kestrin

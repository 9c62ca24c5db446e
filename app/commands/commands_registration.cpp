#include "commands/commands_registration.h"

#include <memory>

#include "commands/application_options.h"
#include "commands/dummy_dialog.h"
#include "commands/import_command.h"
#include "commands/main_form_collection.h"
#include "options/options_page.h"
#include "sessions/schema_monitor_service.h"

namespace Kestrin {
namespace {

std::unique_ptr<MainFormCollectionImpl> collection;
const ProgramRegistry* programRegistry = nullptr;

void StartCommands() {
  collection = std::make_unique<MainFormCollectionImpl>();
  SetMainFormCollection(collection.get());
  if (programRegistry != nullptr) SetOptionsPages(programRegistry->Items<OptionsPageFactory>());
  SetSessionCheck([](CoreSession& session) { AskRetryNotebookConnection(session); });
}

void StopCommands() {
  SetSessionCheck({});
  SetOptionsPages({});
  DestroyDummyDialog();
  SetMainFormCollection(nullptr);
  collection.reset();
}

}  // namespace

void RegisterCommands(ProgramRegistry& registry) {
  // The options pages are all registered by the time the program starts.
  programRegistry = &registry;
  registry.AddStartUp(&StartCommands);
  registry.AddStartUp(&RegisterCommandImportModules);
  registry.AddShutDown(&StopCommands);
}

}  // namespace Kestrin

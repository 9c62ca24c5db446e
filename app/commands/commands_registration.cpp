#include "commands/commands_registration.h"

#include <memory>

#include "commands/dummy_dialog.h"
#include "commands/main_form_collection.h"

namespace Kestrin {
namespace {

std::unique_ptr<MainFormCollectionImpl> collection;

void StartCommands() {
  collection = std::make_unique<MainFormCollectionImpl>();
  SetMainFormCollection(collection.get());
}

void StopCommands() {
  DestroyDummyDialog();
  SetMainFormCollection(nullptr);
  collection.reset();
}

}  // namespace

void RegisterCommands(ProgramRegistry& registry) {
  registry.AddStartUp(&StartCommands);
  registry.AddShutDown(&StopCommands);
}

}  // namespace Kestrin

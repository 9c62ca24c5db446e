#include "info/dialogs/dialogs_registration.h"

#include "base/program_registry.h"
#include "info/dialogs/word_count_dialog.h"

namespace Kestrin {

void RegisterInfoDialogs(ProgramRegistry& registry) {
  registry.AddStartUp(InstallWordCountDialog);
  registry.AddShutDown(RemoveWordCountDialog);
}

}  // namespace Kestrin

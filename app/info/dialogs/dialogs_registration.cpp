/*
 * Adds view command services to the program registry with the word count dialog's host as the one
 * service set.
 */
#include "info/dialogs/dialogs_registration.h"

#include "base/program_registry.h"
#include "info/dialogs/word_count_dialog.h"
#include "views/view_command_services.h"

namespace Kestrin {

void RegisterInfoDialogs(ProgramRegistry& registry) {
  ViewCommandServices services;
  services.wordCount = MakeWordCountDialogHost();
  registry.Add(std::move(services));
}

}  // namespace Kestrin

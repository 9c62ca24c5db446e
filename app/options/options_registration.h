// The options dialog's own pages, registered in the order the dialog lists them.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

// The pages' places in the dialog once RegisterOptions has added them to an empty list.
enum OptionsPageIndex : int {
  kGeneralPage = 0,
  kDisplayPage,
  kSavePage,
  kGlobalHotkeysPage,
  kImportPage,
  kEditorPage,
  kTasksPage,
  kAttachmentPage,
  kSendToAppPage,
  kAutoPastePage,
  kStatesPage,
  kUpdatesPage,
  kAdvancedPage,
};

void RegisterOptions(ProgramRegistry& registry);

}  // namespace Kestrin

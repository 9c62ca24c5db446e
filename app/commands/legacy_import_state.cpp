// Kept apart from the import itself: the window stores' declarations and the notebook view
// state's cannot meet in one file.
#include "commands/legacy_file_import.h"
#include "commands/main_form_collection.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "sessions/window_session_stores.h"

namespace Kestrin {

void StoreImportedSectionState(const KestrinCore::Uuid& notebookId,
                               const KestrinCore::Uuid& sectionId,
                               const OutlineSession& outlineSession,
                               const ViewSession& viewSession) {
  MainFormCollection* windows = GetMainFormCollection();
  if (windows == nullptr) return;
  for (const MainFormEntry& entry : windows->GetAll()) {
    WindowViewHost* window = RoleOf<WindowViewHost>(entry.Get());
    WindowSessionStores* stores = window != nullptr ? window->GetSessionStores() : nullptr;
    if (stores != nullptr) {
      stores->ReplaceSectionSessions(notebookId, sectionId, viewSession, outlineSession);
    }
  }
}

}  // namespace Kestrin

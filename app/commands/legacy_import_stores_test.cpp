// The window stores for the import tests, kept out of the files that see the notebook view
// state: the two declare types of one name.
#include <memory>

#include "sessions/session_store.h"
#include "sessions/window_session_stores.h"

namespace Kestrin {

std::shared_ptr<WindowSessionStores> MakeTestWindowStores() {
  return std::make_shared<WindowSessionStores>();
}

// -1 when the stores hold no view state for the section, or no outline state beside it.
int StoredNoteListWidth(WindowSessionStores& stores, const KestrinCore::Uuid& notebookId,
                        const KestrinCore::Uuid& sectionId) {
  const ViewSession* view =
      stores.GetViewSessions().Get(MakeSessionStoreKey2(notebookId, sectionId));
  const OutlineSession* outline =
      stores.GetOutlineSessions().Get(MakeSessionStoreKey(notebookId, sectionId));
  return view != nullptr && outline != nullptr ? view->GetNoteListWidth() : -1;
}

}  // namespace Kestrin

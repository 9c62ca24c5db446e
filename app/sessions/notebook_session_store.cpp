/*
 * Turns the notebook id into the store's key and returns the entry by reference.
 */
#include "sessions/notebook_session_store.h"

namespace Kestrin {

NotebookSession& GetOrCreateNotebookSession(NotebookSessionStore& store,
                                            const KestrinCore::Uuid& notebookId) {
  return store.GetOrCreate(UuidToSessionKey2(notebookId));
}

}  // namespace Kestrin

// The interface state of every notebook the program has opened during the run, one
// NotebookSession per notebook id. It outlives the notebooks' core sessions, which borrow their
// entry each time the notebook is opened.
#pragma once

#include "api/uuid.h"
#include "sessions/notebook_session.h"
#include "sessions/session_store.h"

namespace Kestrin {

using NotebookSessionStore = SessionStore<NotebookSession>;

// The notebook's entry, made empty the first time the notebook is opened in the run.
NotebookSession& GetOrCreateNotebookSession(NotebookSessionStore& store,
                                            const KestrinCore::Uuid& notebookId);

}  // namespace Kestrin

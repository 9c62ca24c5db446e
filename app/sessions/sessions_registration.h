// What the open notebooks add to the program's run: once the settings are loaded, the one
// session collection, the open-notebook list over it, the schema monitor and the rules of the
// program's origin (app_scheme_rules.h) over that, and beside them the store of the notebooks'
// interface state and the texts the notebooks refused (note_recovery.h); at exit the rules are
// removed and the monitor stops first, then the list goes, then the collection, which frees any
// session left, then the store that the sessions borrowed from, then the refused texts, and last
// the current user.
#pragma once

#include "base/program_registry.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_session_store.h"
#include "sessions/schema_monitor_service.h"

namespace Kestrin {

class CoreSessionCollection;
class OpenCoreSessions;
class UnstoredNoteTexts;

void RegisterSessions(ProgramRegistry& registry);

// services: the notebook services the sessions are made with; check: what the schema monitor
// runs on each open notebook.
void StartSessions(NotebookServiceMakers services = {}, SessionCheck check = {});
void StopSessions();

// Null outside the run.
CoreSessionCollection* GetCoreSessionCollection();
OpenCoreSessions* GetOpenCoreSessions();
SchemaMonitorService* GetSchemaMonitorService();
NotebookSessionStore* GetNotebookSessionStore();
UnstoredNoteTexts* GetUnstoredNoteTexts();

}  // namespace Kestrin

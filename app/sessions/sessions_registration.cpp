/*
 * Owns the objects that serve the open notebooks and ties their lifetime to the program's run.
 * Registration only notes what to do: start-up builds the objects, each after those it is given,
 * and shutdown takes them down in the reverse order. The getters lend the same objects to the rest
 * of the program.
 */
#include "sessions/sessions_registration.h"

#include <memory>

#include "sessions/app_scheme_rules.h"
#include "sessions/core_session_collection.h"
#include "sessions/current_user.h"
#include "sessions/note_recovery.h"
#include "sessions/open_core_sessions.h"
#include "sessions/schema_monitor_service.h"
#include "startup/app_scheme_handler.h"

namespace Kestrin {
namespace {

// Null before StartSessions and after StopSessions; a pointer from a getter must not be kept
// beyond the run.
std::unique_ptr<CoreSessionCollection> collection;
std::unique_ptr<OpenCoreSessions> openSessions;
std::unique_ptr<SchemaMonitorService> schemaMonitor;
std::unique_ptr<NotebookSessionStore> notebookSessions;
std::unique_ptr<NotebookAppRequestRules> appRequestRules;
std::unique_ptr<UnstoredNoteTexts> unstoredTexts;

}  // namespace

// The start-up step reads the service makers and the check from the registry only when it runs, so
// entries added after this call still count. The rules are likewise looked up at each request,
// which gives null outside the run.
void RegisterSessions(ProgramRegistry& registry) {
  // main's registry outlives the run.
  registry.AddStartUp(
      [&registry] { StartSessions(NotebookServiceMakersOf(registry), SessionCheckOf(registry)); });
  registry.AddShutDown(&StopSessions);
  // The editor pages' requests reach the open notebooks while the sessions run.
  registry.Add(AppRequestRulesSource{[]() -> AppRequestRules* { return appRequestRules.get(); }});
}

void StartSessions(NotebookServiceMakers services, SessionCheck check) {
  unstoredTexts = std::make_unique<UnstoredNoteTexts>(GetRecoveryFolder());
  notebookSessions = std::make_unique<NotebookSessionStore>();
  collection = std::make_unique<CoreSessionCollection>(std::move(services));
  openSessions = std::make_unique<OpenCoreSessions>(collection.get());
  schemaMonitor = std::make_unique<SchemaMonitorService>(openSessions.get(), std::move(check));
  appRequestRules = std::make_unique<NotebookAppRequestRules>(openSessions.get());
}

void StopSessions() {
  // The editor pages' requests find no notebook from here on.
  appRequestRules.reset();
  // No tick may reach the list once it starts to go.
  if (schemaMonitor) schemaMonitor->Stop();
  schemaMonitor.reset();
  // The list was built over the collection, so it has to go first.
  openSessions.reset();
  collection.reset();
  notebookSessions.reset();
  unstoredTexts.reset();
  ReleaseCurrentUser();
}

CoreSessionCollection* GetCoreSessionCollection() { return collection.get(); }
OpenCoreSessions* GetOpenCoreSessions() { return openSessions.get(); }
SchemaMonitorService* GetSchemaMonitorService() { return schemaMonitor.get(); }
NotebookSessionStore* GetNotebookSessionStore() { return notebookSessions.get(); }
UnstoredNoteTexts* GetUnstoredNoteTexts() { return unstoredTexts.get(); }

}  // namespace Kestrin

// What the open notebooks add to the program's run: once the settings are loaded, the one
// session collection, the open-notebook list over it and the schema monitor over that; at exit
// the monitor stops first, then the list goes, then the collection, which frees any session
// left, and last the current user.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

class CoreSessionCollection;
class OpenCoreSessions;
class SchemaMonitorService;

void RegisterSessions(ProgramRegistry& registry);

void StartSessions();
void StopSessions();

// Null outside the run.
CoreSessionCollection* GetCoreSessionCollection();
OpenCoreSessions* GetOpenCoreSessions();
SchemaMonitorService* GetSchemaMonitorService();

}  // namespace Kestrin

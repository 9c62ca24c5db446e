// The services' share of a run: the usage statistics' factory for the application object,
// switched to the option and "startSession" at start-up, "endSession" at shut-down; the
// notebooks' backup and indexing services, compaction, the purge of deleted items, the
// reminder service with its window (also for "Application.Reminders"), the workspace service
// and the clipboard monitor from start-up to shut-down; the services' failures go to the tray.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

class ActiveBackupsList;
class PurgeDeletedItemsService;
class ReminderService;
class UserSessionService;

void RegisterServices(ProgramRegistry& registry);

// The workspace service of the run; null outside it.
UserSessionService* GetUserSessionService();
// The reminders of the open notebooks for the run; null outside it.
ReminderService* GetReminderService();
// The notebooks being backed up; the one list of the process.
ActiveBackupsList* GetActiveBackupsList();
PurgeDeletedItemsService* GetPurgeService();

}  // namespace Kestrin

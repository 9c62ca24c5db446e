// What two application commands ask of the background services, which sit above this folder
// and install the answers at start: a backup of every open notebook
// ("Application.BackupOpenNotebooks") and the reminder window ("Application.Reminders").
// Without an answer a request does nothing. UI thread only.
#pragma once

#include <functional>

namespace Kestrin {

class CoreSession;

// Asks the notebook's backup service for a backup; an empty function removes it.
using NotebookBackupRequest = std::function<void(CoreSession& session)>;
void SetNotebookBackupRequest(NotebookBackupRequest request);
// Over the open notebooks, in their order.
void RequestOpenNotebookBackups();

// Shows the reminder window, refilled first when it was hidden.
using ReminderWindowRequest = std::function<void()>;
void SetReminderWindowRequest(ReminderWindowRequest request);
void RequestReminderWindow();

}  // namespace Kestrin

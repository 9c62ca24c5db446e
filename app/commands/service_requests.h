// What an application command asks of the background services, which sit above this folder and
// install the answer at start: the reminder window ("Application.Reminders") and the purge of
// the open notebooks' old deleted items now. Without an answer a request does nothing. UI thread
// only.
#pragma once

#include <functional>

namespace Kestrin {

// Shows the reminder window, refilled first when it was hidden.
using ReminderWindowRequest = std::function<void()>;
void SetReminderWindowRequest(ReminderWindowRequest request);
void RequestReminderWindow();

using PurgeOpenNotebooksRequest = std::function<void()>;
void SetPurgeOpenNotebooksRequest(PurgeOpenNotebooksRequest request);
void RequestPurgeOpenNotebooks();

}  // namespace Kestrin

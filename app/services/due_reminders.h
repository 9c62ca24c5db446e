// Between the reminder service and the user: the reminders timer's check that pops the reminder
// window up, filling the window with the due notes of every open notebook (and telling each main
// window their number), and carrying out the window's actions (open, dismiss, postpone) on its
// notes in one bulk transaction. The service and the window are the program's, handed in by
// the services that make them at start. UI thread only.
#pragma once

#include <QString>

#include "platform/date_time.h"
#include "platform/sound.h"
#include "services/reminder_window.h"

namespace Kestrin {

class CoreSession;
class OpenCoreSessions;
class NoteFacade;
class ReminderService;
class TReminderWindow;

// The timer's check: with no update running and no modal window open over the active main
// window, and a reminder due, the window is refilled (the due flags reset), the sound played and
// the window shown with the desktop's attention.
void CheckDueReminders(ReminderService& service, TReminderWindow& window,
                       const SoundSink& sound = &PlayOnDesktop);
bool HasDueReminders(const ReminderService& service);
// Refills the window and tells every main window the number of its rows.
void ShowReminderWindow(ReminderService& service, TReminderWindow& window, bool resetDueFlags);
// The columns in the window's order; the first row of the list becomes selected.
void AddReminderRow(TReminderWindow& window, const NoteFacade& note, const CoreSession& session);
// The locale's short date and short time; "none" for the empty date.
QString FormatReminderDate(const DateTime& value);
// False, after the default sound and bringing the active main window forward, while an update
// runs or the active main window is disabled by a modal dialog.
bool CanShowReminders(const SoundSink& sound = &PlayOnDesktop);
// Over the given open notebooks, or the program's. Dismissing clears "Reminder At", postponing
// sets it the minutes after now; each as its own undo step. Opening shows the note in the active
// main window. Gone notebooks and notes are passed over.
void ApplyReminderAction(OpenCoreSessions& sessions, const QString& fileName, const QString& noteId,
                         bool open, bool dismiss, int postponeMinutes);
void ApplyReminderAction(const QString& fileName, const QString& noteId, bool open, bool dismiss,
                         int postponeMinutes);
// All in one bulk transaction: one commit per notebook.
void ApplyReminderActions(OpenCoreSessions& sessions, const ReminderKeys& keys, bool open,
                          bool dismiss, int postponeMinutes);
void ApplyReminderActions(const ReminderKeys& keys, bool open, bool dismiss, int postponeMinutes);

// The taskbar entry's attention while the window pops up.
inline constexpr int kReminderAlertMs = 2100;

}  // namespace Kestrin

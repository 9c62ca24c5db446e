#include "services/due_reminders.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

#include "base/command_ids.h"
#include "base/misc_routines.h"
#include "base/ui_texts.h"
#include "commands/app_link_navigation.h"
#include "commands/application_commands.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "commands/window_status.h"
#include "interop/core_conversions.h"
#include "platform/res_string.h"
#include "platform/sound.h"
#include "services/reminder_service.h"
#include "sessions/app_link_utils.h"
#include "sessions/mass_transaction.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

// The active main window takes input: no update runs and no modal dialog disables it.
bool ActiveWindowTakesInput() {
  if (IsAppUpdating()) return false;
  const QWidget* form = GetActiveMainWindowForm();
  return form != nullptr && form->isEnabled() && QApplication::activeModalWidget() == nullptr;
}

}  // namespace

bool HasDueReminders(const ReminderService& service) {
  return service.HasNextDue() && !(service.GetNextDueTime() > DateTime::Now());
}

void CheckDueReminders(ReminderService& service, TReminderWindow& window, const SoundSink& sound) {
  if (!ActiveWindowTakesInput() || !HasDueReminders(service)) return;
  ShowReminderWindow(service, window, true);
  const Options* options = GetOptions();
  if (options == nullptr) return;
  if (options->reminderPlaySound && QFileInfo(options->reminderSoundFileName).isFile())
    sound(options->reminderSoundFileName);
  if (options->reminderShowDialog && window.GetRowCount() > 0) {
    window.show();
    window.raise();
    QApplication::alert(&window, kReminderAlertMs);
  }
}

QString FormatReminderDate(const DateTime& value) {
  if (value.IsEmpty()) return LoadResString(Reconst::NoReminderDate);
  const QDateTime moment = value.ToQDateTime();
  const QLocale locale;
  return locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
         locale.toString(moment.time(), QLocale::ShortFormat);
}

void AddReminderRow(TReminderWindow& reminderWindow, const NoteFacade& note,
                    const CoreSession& session) {
  reminderWindow.AddRow(
      {note.GetTitle(), session.GetName(), FormatReminderDate(note.GetReminderAt()),
       FormatReminderDate(note.GetStartedAt()), FormatReminderDate(note.GetDueDate()),
       note.GetIdString(), session.GetFileName(), FormatNoteLocation(session, note, true),
       FormatNoteLocation(session, note, false)},
      note.GetIcon());
}

void ShowReminderWindow(ReminderService& service, TReminderWindow& window, bool resetDueFlags) {
  OpenCoreSessions* open = GetOpenCoreSessions();
  if (open == nullptr) return;
  RefillReminderWindow(window, service, *open, resetDueFlags);
  const int count = window.GetRowCount();
  if (MainFormCollection* forms = GetMainFormCollection())
    for (const MainFormEntry& entry : forms->GetAll())
      if (WindowStatus* form = RoleOf<WindowStatus>(entry.Get())) form->SetReminderCount(count);
}

bool CanShowReminders(const SoundSink& sound) {
  if (ActiveWindowTakesInput()) return true;
  sound(QString());
  if (SharedMainCore* shared = GetSharedMainCore()) shared->BringActiveWindowToFront();
  return false;
}

void ApplyReminderAction(OpenCoreSessions& sessions, const QString& fileName, const QString& noteId,
                         bool open, bool dismiss, int postponeMinutes) {
  const CoreUuidPtr id = ToCoreUuid(noteId);
  if (!id || id->IsNull()) return;
  CoreSession* session = sessions.FindByFileName(fileName);
  if (session == nullptr || session->GetEntityManager() == nullptr) return;
  const NoteFacade note = NoteFacade::FromNoteId(*session->GetEntityManager(), *id);
  if (note.GetNote() == nullptr) return;
  if (dismiss || postponeMinutes != 0) {
    if (dismiss) {
      ClearNoteReminder(note);
    } else {
      SnoozeNoteReminder(note, postponeMinutes);
    }
    FlushWithUndo(
        session,
        dismiss ? CommandIds::Pseudo::DimissReminder : CommandIds::Pseudo::PostponeReminder,
        QString());
  }
  if (open) {
    if (SharedMainCore* shared = GetSharedMainCore();
        shared != nullptr && shared->IsActiveWindowMinimized())
      shared->ShowActiveWindow();
    OpenAppLinkInActiveWindow(CreateAppLinkText(fileName, *id, QString(), QString()));
  }
}

void ApplyReminderAction(const QString& fileName, const QString& noteId, bool open, bool dismiss,
                         int postponeMinutes) {
  if (OpenCoreSessions* sessions = GetOpenCoreSessions())
    ApplyReminderAction(*sessions, fileName, noteId, open, dismiss, postponeMinutes);
}

void ApplyReminderActions(OpenCoreSessions& sessions, const ReminderKeys& keys, bool open,
                          bool dismiss, int postponeMinutes) {
  MassTransaction transaction(&sessions);
  for (const auto& [file, noteId] : keys) {
    transaction.Begin(file);
    ApplyReminderAction(sessions, file, noteId, open, dismiss, postponeMinutes);
  }
  transaction.Commit();
}

void ApplyReminderActions(const ReminderKeys& keys, bool open, bool dismiss, int postponeMinutes) {
  if (OpenCoreSessions* sessions = GetOpenCoreSessions())
    ApplyReminderActions(*sessions, keys, open, dismiss, postponeMinutes);
}

}  // namespace Kestrin

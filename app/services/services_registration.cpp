/*
 * Makes the background services at start-up, holds them in file-scope pointers and destroys them
 * at shut-down. RegisterServices itself builds no service: it hands the registry factories,
 * command hooks and pairs of start and stop functions, which do their work when they are called.
 * Services reach one another through the pointers here and through the application's globals, so a
 * start function returns early or passes null on when something it needs is absent. The order of
 * the pairs matters most for the reminders, whose window keeps plain pointers to the service.
 */
#include "services/services_registration.h"

#include <QApplication>
#include <QTimer>

#include "base/app_analytics.h"
#include "base/file_locations.h"
#include "commands/application_commands.h"
#include "commands/application_windows.h"
#include "commands/command_routing.h"
#include "commands/notebook_open.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "mainwindow/main_window_parts.h"
#include "services/active_backups_list.h"
#include "services/analytics_clients.h"
#include "services/analytics_snapshot.h"
#include "services/attachment_text.h"
#include "services/auto_compact_service.h"
#include "services/backup_files.h"
#include "services/backup_service.h"
#include "services/clipboard_monitor_service.h"
#include "services/due_reminders.h"
#include "services/indexing_service.h"
#include "services/purge_service.h"
#include "services/recovered_texts.h"
#include "services/reminder_service.h"
#include "services/reminder_window.h"
#include "services/service_notifications.h"
#include "services/unlock_user_notes_service.h"
#include "services/user_session_service.h"
#include "services/workspace_restore.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_recovery.h"
#include "sessions/notebook_opening.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

// Folder numbers for GetAppFolder: the analytics store lies in the first, the workspace file in
// the second.
constexpr int kLocalDataFolder = 1;
constexpr int kUserConfigurationFolder = 2;

std::unique_ptr<RecoveredTextsOffer> recoveredTexts;
std::unique_ptr<UserSessionService> workspace;

void StartWorkspace() {
  if (theApp == nullptr) return;
  // Heard first: a recovered text is stored before the workspace shows its note.
  recoveredTexts =
      std::make_unique<RecoveredTextsOffer>(GetRecoveryFolder(), theApp->GetEventDispatcher());
  // The restore callback looks at recoveredTexts when it runs, not when it is made, and goes on
  // with an empty table of passwords if there is none.
  workspace = std::make_unique<UserSessionService>(
      theApp->GetAppFolder(kUserConfigurationFolder) + QString::fromLatin1(kWorkspaceFileName),
      theApp->GetEventDispatcher(), &CollectWorkspace,
      [](const UserSession& session) {
        // A password the person gave for a recovered text opens the same notebook again.
        RestoreWindowsFromWorkspace(session, recoveredTexts ? recoveredTexts->TakeKnownPasswords()
                                                            : QHash<QString, QString>());
      },
      QtServiceTimers(), GetOpenCoreSessions());
}

void StopWorkspace() {
  // Taken down in reverse order, because the workspace's restore callback asks recoveredTexts for
  // its passwords.
  workspace.reset();
  recoveredTexts.reset();
}

std::unique_ptr<ReminderService> reminders;

void StartReminders() {
  reminders = std::make_unique<ReminderService>(GetOpenCoreSessions(), QtServiceTimers());
}

void StopReminders() { reminders.reset(); }

std::unique_ptr<TReminderWindow> reminderWindow;
std::unique_ptr<ReminderDialogPresenter> reminderPresenter;

// The window of due reminders, refilled on every change of the reminders; the hidden
// application object's reminders timer looks for due ones.
void StartReminderWindow() {
  // The window needs the reminder service, the open sessions and a full QApplication, since
  // widgets can't exist under a bare QCoreApplication. If one is missing, reminderWindow stays
  // null, which the functions below allow for.
  if (!reminders || GetOpenCoreSessions() == nullptr ||
      qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return;
  reminderWindow = std::make_unique<TReminderWindow>();
  // Asked anew at each action, so the answer follows the application's present state.
  reminderWindow->canAct = [] { return CanShowReminders(); };
  reminderWindow->actOnReminders = [](const ReminderKeys& keys, bool open, bool dismiss,
                                      int minutes) {
    ApplyReminderActions(keys, open, dismiss, minutes);
  };
  reminderWindow->actOnReminder = [](const QString& file, const QString& noteId, bool open,
                                     bool dismiss, int minutes) {
    ApplyReminderAction(file, noteId, open, dismiss, minutes);
  };
  // Both outlive the presenter and the check, which StopReminderWindow ends first.
  ReminderService* service = reminders.get();
  // The callbacks below capture these plain pointers by value and keep nothing alive.
  TReminderWindow* window = reminderWindow.get();
  reminderPresenter = std::make_unique<ReminderDialogPresenter>(
      service, [service, window](bool reset) { ShowReminderWindow(*service, *window, reset); });
  // The check is held by the shared object, which this file doesn't own, so StopReminderWindow has
  // to take it back.
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->SetDueReminderCheck([service, window] { CheckDueReminders(*service, *window); });
}

// "Application.Reminders": nothing while the window is not there.
void RaiseReminderWindow() {
  // A window exists only if StartReminderWindow found the reminder service, so reminders may be
  // dereferenced below as long as StopReminderWindow runs before StopReminders.
  if (!reminderWindow) return;
  // Only a hidden window is refilled, with the pending flags cleared; one already in view keeps
  // its rows and selection and just comes to the front.
  if (!reminderWindow->isVisible()) ShowReminderWindow(*reminders, *reminderWindow, true);
  // Runs whatever the refill did, so the command brings up the window even when it has no rows.
  reminderWindow->show();
  reminderWindow->raise();
  reminderWindow->activateWindow();
}

void StopReminderWindow() {
  // The empty function drops the check first, as it captures the window and the service. The
  // presenter goes next because its refill callback uses the window too, and only then the window
  // itself.
  if (SharedMainCore* shared = GetSharedMainCore()) shared->SetDueReminderCheck({});
  reminderPresenter.reset();
  reminderWindow.reset();
}

// Outlives the services: a notebook still open at shut-down finishes its backup against it.
ActiveBackupsListImpl& ActiveBackups() {
  // Built on first use without a dispatcher and kept to the end of the process.
  // StartNotebookServices lends it the dispatcher and StopNotebookServices takes it away.
  static ActiveBackupsListImpl list(nullptr);
  return list;
}

// The services' failures reach the user as tray balloons of the hidden object.
void NotifyThroughTray(const QString& title, const QString& text, int kind) {
  // The shared object is looked up for each message; without one no balloon appears.
  if (SharedMainCore* shared = GetSharedMainCore()) shared->PostNotification(title, text, kind);
}

std::unique_ptr<AutoCompactService> compaction;
std::unique_ptr<PurgeDeletedItemsServiceImpl> purge;
std::unique_ptr<UnlockUserNotesService> unlocking;

void StartNotebookServices() {
  // Without an application object the services still start, with a null dispatcher.
  ApplicationEventDispatcherImpl* events =
      theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
  ActiveBackups().SetEvents(events);
  compaction = std::make_unique<AutoCompactService>(
      GetOpenCoreSessions(), events, kAutoCompactCheckIntervalHours,
      [] { return CreateProgressIndicator(); }, QtServiceTimers());
  purge = std::make_unique<PurgeDeletedItemsServiceImpl>(GetOpenCoreSessions(), events,
                                                         QtServiceTimers(), &NotifyThroughTray);
  unlocking = std::make_unique<UnlockUserNotesService>(GetOpenCoreSessions());
}

void StopNotebookServices() {
  unlocking.reset();
  purge.reset();
  compaction.reset();
  // The list lives on after the services, so it must not keep the pointer to the application's
  // dispatcher.
  ActiveBackups().SetEvents(nullptr);
}

std::unique_ptr<ClipboardMonitorService> clipboardMonitor;

void StartClipboardMonitor() {
  SharedMainCore* shared = GetSharedMainCore();
  // The monitor takes the dispatcher from one and the application session from the other, so it
  // isn't made unless both exist.
  if (theApp == nullptr || shared == nullptr) return;
  clipboardMonitor = std::make_unique<ClipboardMonitorService>(
      theApp->GetEventDispatcher(), shared->GetApplicationSession(), &ExecuteAndTrackCommand,
      QtServiceTimers());
}

void StopClipboardMonitor() { clipboardMonitor.reset(); }

void StartAnalytics() {
  if (theApp == nullptr) return;
  AppAnalyticsClient* client = theApp->GetAnalyticsClient();
  const Options* options = GetOptions();
  // With no options object the statistics count as switched on. The switch is set before
  // StartSession so that the session begins under the chosen option.
  client->SetEnabled(options == nullptr || options->sendUsageStats);
  client->StartSession();
}

void EndAnalytics() {
  if (theApp != nullptr) theApp->GetAnalyticsClient()->EndSession();
}

}  // namespace

UserSessionService* GetUserSessionService() { return workspace.get(); }

ReminderService* GetReminderService() { return reminders.get(); }

// Unlike the getters around it, this one never returns null: the list is made on demand and
// doesn't depend on the services running.
ActiveBackupsList* GetActiveBackupsList() { return &ActiveBackups(); }

PurgeDeletedItemsService* GetPurgeService() { return purge.get(); }

void RegisterServices(ProgramRegistry& registry) {
  registry.Add(AppAnalyticsMaker{[] {
    // theApp must be set by the time this maker is called; registering it earlier is fine.
    const QString store =
        theApp->GetAppFolder(kLocalDataFolder) + QString::fromLatin1(kAnalyticsStoreFileName);
    return MakeAppAnalytics(store, GetAnalyticsEndpointAddress());
  }});
  registry.Add(AppAnalyticsNotebookStats{[](AppAnalyticsEvent& event) {
    if (OpenCoreSessions* sessions = GetOpenCoreSessions())
      AddNotebookStatsToAnalyticsEvent(event, *sessions);
  }});
  registry.AddStartUp(&StartAnalytics);
  registry.AddShutDown(&EndAnalytics);
  NotebookServiceMakers services;
  services.backup = [](CoreSession* session) -> std::unique_ptr<BackupService> {
    // The dispatcher is fetched for each session as its backup service is made, not once at
    // registration.
    ApplicationEventDispatcherImpl* events =
        theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
    return std::make_unique<AsyncBackupService>(session, &ActiveBackups(), events,
                                                &NotifyThroughTray);
  };
  services.indexing = [](CoreSession* session,
                         const ProgressFactory& progress) -> std::unique_ptr<IndexingService> {
    return std::make_unique<IndexingServiceImpl>(session, progress);
  };
  services.preUpgradeBackupName = &MakePreUpgradeBackupFileName;
  services.attachmentText = [](const DocumentTextReader& documents) {
    return MakeAttachmentTextExtractor(AttachmentTools(), documents);
  };
  registry.Add(std::move(services));
  ApplicationCommandParts commands;
  commands.backup = [](CoreSession& notebook) {
    // The cast gives null both for a session without a backup service and for one of another kind,
    // and the command then does nothing.
    if (auto* backups = dynamic_cast<AsyncBackupService*>(notebook.GetBackupService()))
      backups->CheckBackupDue();
  };
  commands.reminderWindow = &RaiseReminderWindow;
  // Reads the pointer at each lookup, so the caller gets null before the window is made and after
  // it is destroyed.
  registry.Add(ReminderWindowLookup{[]() -> QWidget* { return reminderWindow.get(); }});
  registry.Add(std::move(commands));
  MainWindowParts window;
  window.purgeOpenNotebooks = [] {
    // The main window can ask for a purge while the service isn't running; the request is then
    // dropped.
    if (purge) purge->PurgeAll();
  };
  registry.Add(std::move(window));
  registry.AddStartUp(&StartNotebookServices);
  registry.AddShutDown(&StopNotebookServices);
  registry.AddStartUp(&StartReminders);
  registry.AddShutDown(&StopReminders);
  // Has to start after StartReminders, or it finds no service and makes no window. At shut-down
  // the window must go before the service, because its presenter and the due check point at it.
  registry.AddStartUp(&StartReminderWindow);
  registry.AddShutDown(&StopReminderWindow);
  registry.AddStartUp(&StartWorkspace);
  registry.AddShutDown(&StopWorkspace);
  registry.AddStartUp(&StartClipboardMonitor);
  registry.AddShutDown(&StopClipboardMonitor);
}

}  // namespace Kestrin

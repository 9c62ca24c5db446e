#include "commands/service_requests.h"

#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"

namespace Kestrin {
namespace {

NotebookBackupRequest& BackupRequest() {
  static NotebookBackupRequest request;
  return request;
}

ReminderWindowRequest& ReminderRequest() {
  static ReminderWindowRequest request;
  return request;
}

}  // namespace

void SetNotebookBackupRequest(NotebookBackupRequest request) { BackupRequest() = std::move(request); }

void RequestOpenNotebookBackups() {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr || !BackupRequest()) return;
  for (unsigned i = 0; i < sessions->GetCount(); ++i)
    if (CoreSession* session = sessions->GetAt(i)) BackupRequest()(*session);
}

void SetReminderWindowRequest(ReminderWindowRequest request) { ReminderRequest() = std::move(request); }

void RequestReminderWindow() {
  if (ReminderRequest()) ReminderRequest()();
}

}  // namespace Kestrin

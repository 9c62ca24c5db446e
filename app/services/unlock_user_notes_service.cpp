#include "services/unlock_user_notes_service.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "sessions/current_user.h"

namespace Kestrin {

UnlockUserNotesService::UnlockUserNotesService(OpenCoreSessions* openSessions)
    : openSessions_(openSessions) {
  if (openSessions_ != nullptr) openSessions_->AddListener(this);
}

UnlockUserNotesService::~UnlockUserNotesService() {
  if (openSessions_ != nullptr) openSessions_->RemoveListener(this);
}

void UnlockUserNotesService::OnCoreSessionClosing(CoreSession* session) {
  if (session == nullptr || !session->IsEditable()) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  if (manager == nullptr) return;
  // The note service swallows the file's input/output errors here: a close never fails on them.
  KestrinCore::NoteService* notes = manager->GetNoteService();
  notes->UnlockNotesOfUser(GetCurrentUser());
  notes->RemoveExpiredNoteLocks();
}

}  // namespace Kestrin

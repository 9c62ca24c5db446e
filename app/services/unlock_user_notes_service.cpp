#include "services/unlock_user_notes_service.h"

#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/note_service.h"
#include "logging/logger.h"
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
  // A close never fails on the locks: a disk that takes no writes (full, say) leaves them, and
  // they lapse by themselves; what the person typed does not hang on them.
  KestrinCore::NoteService* notes = manager->GetNoteService();
  try {
    notes->UnlockNotesOfUser(GetCurrentUser());
    notes->RemoveExpiredNoteLocks();
  } catch (const KestrinCore::KestrinCoreException&) {
    LogCurrentException("Releasing the note locks of a closing notebook", __FILE__, __LINE__);
  }
}

}  // namespace Kestrin

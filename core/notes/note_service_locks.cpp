// The note service's side of note locks: the answers and results its callers expect, over the
// rows the note mapper reads and writes.
#include <exception>
#include <memory>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>

#include "api/object_deleter.h"
#include "api/user.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "notes/note_mapper.h"
#include "notes/note_service_impl.h"

namespace KestrinCore {

bool NoteServiceImpl::HasNotesLockedByOtherUsers(const User& user) {
  return Mapper().HasNotesLockedByOtherUsers(user);
}

bool NoteServiceImpl::IsNoteEditableByUser(const Uuid& noteId, const User& user) {
  try {
    return Mapper().IsNoteEditableByUser(noteId, user);
  } catch (const std::exception&) {
    // Not knowing is no permission to edit.
    return false;
  }
}

Fallible<User>* NoteServiceImpl::GetNoteLockUser(const Uuid& noteId) {
  if (noteId.IsNull()) return new FallibleImpl<User>(ErrorCode::InvalidArgument);
  User* holder = Mapper().GetNoteUser(noteId);
  if (holder == nullptr) return new FallibleImpl<User>(ErrorCode::NoUser);
  return new FallibleImpl<User>(holder);
}

DestroyableCollection<Uuid*>* NoteServiceImpl::GetNotesLockedByOtherUsers(const User& user) {
  // The mapper's set leaves its ids to the caller; ours owns them.
  DestroyingPtr<SetCollection<Uuid*, NoReleasePolicy>> borrowed(
      Mapper().GetNotesOfOtherUsers(user));
  auto owned = std::make_unique<SetCollection<Uuid*, DestroyReleasePolicy>>();
  for (Uuid* id : borrowed->Items()) owned->Add(id);
  return owned.release();
}

ErrorCode NoteServiceImpl::LockNoteByUserUntil(const Uuid& noteId, const User& user,
                                               int64_t lockedUntil) {
  if (noteId.IsNull()) return ErrorCode::InvalidArgument;
  try {
    if (!IsNoteEditableByUser(noteId, user)) return ErrorCode::NoteLockedByOtherUser;
    NoteMapper& mapper = Mapper();
    mapper.LockNoteByUserUntil(noteId, user, lockedUntil,
                               mapper.NowSeconds() + kLockRenewalWindowSeconds);
    return ErrorCode::Success;
  } catch (const std::exception&) {
    return ErrorCode::NoteLockedByOtherUser;
  }
}

ErrorCode NoteServiceImpl::UnlockNoteByUser(const Uuid& noteId, const User& user) {
  if (noteId.IsNull()) return ErrorCode::InvalidArgument;
  try {
    Mapper().UnlockNoteByUser(noteId, user);
  } catch (const std::exception&) {
    // A lock that stays lapses at its end; the caller has nothing to undo.
  }
  return ErrorCode::Success;
}

// A file that cannot be reached keeps its rows until they lapse at their end, which is all a
// release could have changed for other users.
void NoteServiceImpl::UnlockNotesOfUser(const User& user) {
  try {
    Mapper().UnlockNotesOfUser(user);
  } catch (const Poco::Data::SQLite::IOErrorException&) {
  } catch (const Poco::Data::NotConnectedException&) {
  }
}

void NoteServiceImpl::RemoveExpiredNoteLocks() {
  try {
    Mapper().RemoveExpiredNoteLocks();
  } catch (const Poco::Data::SQLite::IOErrorException&) {
  } catch (const Poco::Data::NotConnectedException&) {
  }
}

}  // namespace KestrinCore

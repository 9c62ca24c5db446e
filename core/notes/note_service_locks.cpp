// The note service's side of note locks: the answers and results its callers expect, over the
// rows the note mapper reads and writes.
#include <exception>
#include <memory>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>

#include "api/object_deleter.h"
#include "api/user.h"
#include "base/boundary_guard.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "notes/note_mapper.h"
#include "notes/note_service_impl.h"
#include "storage/lost_connection.h"

namespace KestrinCore {

bool NoteServiceImpl::HasNotesLockedByOtherUsers(const User& user) try {
  const InterfaceScope interfaceScope;
  return Mapper().HasNotesLockedByOtherUsers(user);
} catch (...) {
  GuardInterfaceFailure("NoteService::HasNotesLockedByOtherUsers");
}

bool NoteServiceImpl::IsNoteEditableByUser(const Uuid& noteId, const User& user) try {
  const InterfaceScope interfaceScope;
  try {
    return Mapper().IsNoteEditableByUser(noteId, user);
  } catch (const std::exception&) {
    // Not knowing is no permission to edit.
    return false;
  }
} catch (...) {
  GuardInterfaceFailure("NoteService::IsNoteEditableByUser");
}

Fallible<User>* NoteServiceImpl::GetNoteLockUser(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  if (noteId.IsNull()) return new FallibleImpl<User>(ErrorCode::InvalidArgument);
  User* holder = Mapper().GetNoteUser(noteId);
  if (holder == nullptr) return new FallibleImpl<User>(ErrorCode::NoUser);
  return new FallibleImpl<User>(holder);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetNoteLockUser");
}

DestroyableCollection<Uuid*>* NoteServiceImpl::GetNotesLockedByOtherUsers(const User& user) try {
  const InterfaceScope interfaceScope;
  // The mapper's set leaves its ids to the caller; ours owns them.
  DestroyingPtr<SetCollection<Uuid*, NoReleasePolicy>> borrowed(
      Mapper().GetNotesOfOtherUsers(user));
  auto owned = std::make_unique<SetCollection<Uuid*, DestroyReleasePolicy>>();
  for (Uuid* id : borrowed->Items()) owned->Add(id);
  return owned.release();
} catch (...) {
  GuardInterfaceFailure("NoteService::GetNotesLockedByOtherUsers");
}

ErrorCode NoteServiceImpl::LockNoteByUserUntil(const Uuid& noteId, const User& user,
                                               int64_t lockedUntil) try {
  const InterfaceScope interfaceScope;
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
} catch (...) {
  GuardInterfaceFailure("NoteService::LockNoteByUserUntil");
}

ErrorCode NoteServiceImpl::UnlockNoteByUser(const Uuid& noteId, const User& user) try {
  const InterfaceScope interfaceScope;
  if (noteId.IsNull()) return ErrorCode::InvalidArgument;
  try {
    Mapper().UnlockNoteByUser(noteId, user);
  } catch (const std::exception&) {
    // A lock that stays lapses at its end; the caller has nothing to undo.
  }
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlockNoteByUser");
}

// A file that cannot be reached keeps its rows until they lapse at their end, which is all a
// release could have changed for other users.
void NoteServiceImpl::UnlockNotesOfUser(const User& user) try {
  const InterfaceScope interfaceScope;
  OrWhenConnectionLost(
      "NoteService::UnlockNotesOfUser", [&] { Mapper().UnlockNotesOfUser(user); }, [] {});
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlockNotesOfUser");
}

void NoteServiceImpl::RemoveExpiredNoteLocks() try {
  const InterfaceScope interfaceScope;
  OrWhenConnectionLost(
      "NoteService::RemoveExpiredNoteLocks", [&] { Mapper().RemoveExpiredNoteLocks(); }, [] {});
} catch (...) {
  GuardInterfaceFailure("NoteService::RemoveExpiredNoteLocks");
}

int32_t NoteServiceImpl::ReleaseLocksOfEndedPrograms() try {
  const InterfaceScope interfaceScope;
  return OrWhenConnectionLost(
      "NoteService::ReleaseLocksOfEndedPrograms",
      [&] { return Mapper().ReleaseLocksOfEndedPrograms(); }, [] { return int32_t{0}; });
} catch (...) {
  GuardInterfaceFailure("NoteService::ReleaseLocksOfEndedPrograms");
}

}  // namespace KestrinCore

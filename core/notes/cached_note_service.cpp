/*
 * Forwards note operations to an inner service and keeps a cache in front of one of them, the
 * question whether a user may edit a note. Every method has the same frame: an InterfaceScope is
 * opened, the work is done, and whatever is thrown goes to GuardInterfaceFailure with the
 * interface's method name. IsNoteEditableByUser is the one method that reads and fills cache_.
 * Locking drops a single pair from it, while the two unlock calls, and a release of ended
 * programs' locks that freed something, empty it. In those methods inner_ acts first and the cache
 * is changed afterwards.
 */
#include "notes/cached_note_service.h"

#include "api/user.h"
#include "api/uuid.h"
#include "base/boundary_guard.h"
#include "notes/note_locks_cache.h"

namespace KestrinCore {
namespace {

// The cache keys on two ids; the system user has the null id, and its answers are not kept.
bool Cacheable(const Uuid& noteId, const User& user) {
  // One null id is enough for false. IsNoteEditableByUser then goes straight to inner_, neither
  // reading nor filling the cache, and LockNoteByUserUntil skips its removal, because this class
  // stores nothing for such a pair. Both must keep using the same test, or a stored pair could
  // survive the lock call that is meant to drop it.
  return !noteId.IsNull() && !user.GetId().IsNull();
}

}  // namespace

// The plain forwards below follow this pattern: arguments go on unchecked and the result comes
// back just as inner_ gave it. The try belongs to the function itself, so the handler covers the
// whole body, including the construction of the scope object.
uint32_t CachedNoteService::GetAttachmentsSize(const Note* note) try {
  // Declared ahead of the call so that it spans the inner work. As a local of the try block it is
  // already destroyed when the handler starts, so the guard runs outside this scope.
  const InterfaceScope interfaceScope;
  return inner_->GetAttachmentsSize(note);
} catch (...) {
  // There is no return after this call, and running off the end of a handler in a function with a
  // result is undefined behaviour, so the method relies on the guard not coming back. The text
  // names the interface method rather than this class and must be adjusted by hand when a forward
  // is copied or renamed.
  GuardInterfaceFailure("NoteService::GetAttachmentsSize");
}

bool CachedNoteService::IsNoteDeleted(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  return inner_->IsNoteDeleted(noteId);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsNoteDeleted");
}

bool CachedNoteService::IsResourceAttached(const Note* note, const Uuid& resourceId) try {
  const InterfaceScope interfaceScope;
  return inner_->IsResourceAttached(note, resourceId);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsResourceAttached");
}

Resource* CachedNoteService::GetResource(const Note* note, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // The pointer is handed on as received: it is not kept, freed or tested for null here, so its
  // ownership is whatever inner_ agreed with the caller.
  return inner_->GetResource(note, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetResource");
}

DestroyableCollection<Resource*>* CachedNoteService::GetResources(const Note* note,
                                                                  const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->GetResources(note, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetResources");
}

ErrorCode CachedNoteService::AttachResource(Note* note, Resource* resource,
                                            const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // The code is returned without being looked at. A refusal told by error code therefore passes
  // straight to the caller, and only an exception reaches the guard.
  return inner_->AttachResource(note, resource, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::AttachResource");
}

void CachedNoteService::DetachResource(Note* note, Resource* resource,
                                       const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // With no result to carry an error code, an exception is the one way a failure of inner_ can
  // show itself here.
  inner_->DetachResource(note, resource, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::DetachResource");
}

DestroyableList<Uuid*>* CachedNoteService::GetCloneGroupNoteIds(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  return inner_->GetCloneGroupNoteIds(noteId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetCloneGroupNoteIds");
}

ErrorCode CachedNoteService::UnlinkClonesInSection(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return inner_->UnlinkClonesInSection(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlinkClonesInSection");
}

ErrorCode CachedNoteService::UncloneNote(Note* note) try {
  const InterfaceScope interfaceScope;
  return inner_->UncloneNote(note);
} catch (...) {
  GuardInterfaceFailure("NoteService::UncloneNote");
}

void CachedNoteService::DissolveSingleMemberCloneGroups() try {
  const InterfaceScope interfaceScope;
  inner_->DissolveSingleMemberCloneGroups();
} catch (...) {
  // In a void method the missing return is legal: if the guard came back, the call would simply
  // end as a normal one.
  GuardInterfaceFailure("NoteService::DissolveSingleMemberCloneGroups");
}

String* CachedNoteService::GetAttributeText(const Note* note, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->GetAttributeText(note, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetAttributeText");
}

LargeObject* CachedNoteService::GetAttributeData(const Uuid& noteId, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // Takes the note's id, where GetAttributeText takes the note object; no note is looked up at
  // this level.
  return inner_->GetAttributeData(noteId, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetAttributeData");
}

void CachedNoteService::SetAttributeText(Note* note, const String& text,
                                         const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  inner_->SetAttributeText(note, text, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::SetAttributeText");
}

void CachedNoteService::SetAttributeData(Note* note, const LargeObject& data,
                                         const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  inner_->SetAttributeData(note, data, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::SetAttributeData");
}

void CachedNoteService::UpdateAutoTitleLinks(const Note* note) try {
  const InterfaceScope interfaceScope;
  inner_->UpdateAutoTitleLinks(note);
} catch (...) {
  GuardInterfaceFailure("NoteService::UpdateAutoTitleLinks");
}

DestroyableList<Backlink*>* CachedNoteService::GetBacklinks(const Note* linkingNote,
                                                            const Uuid& targetNoteId) try {
  const InterfaceScope interfaceScope;
  return inner_->GetBacklinks(linkingNote, targetNoteId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetBacklinks");
}

Fallible<TextStats>* CachedNoteService::GetTextStats(const Note* note) try {
  const InterfaceScope interfaceScope;
  // The Fallible is passed on unopened, so a failure it carries is not turned into an exception
  // here and is left for the caller to check.
  return inner_->GetTextStats(note);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetTextStats");
}

bool CachedNoteService::HasTag(const Note* note, const Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->HasTag(note, tag, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::HasTag");
}

DestroyableCollection<Tag*>* CachedNoteService::GetTags(const Note* note,
                                                        const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->GetTags(note, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetTags");
}

ErrorCode CachedNoteService::SetTags(Note* note, const Collection<Tag*>& tags,
                                     const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->SetTags(note, tags, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::SetTags");
}

ErrorCode CachedNoteService::AddTag(Note* note, Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->AddTag(note, tag, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTag");
}

ErrorCode CachedNoteService::RemoveTag(Note* note, const Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->RemoveTag(note, tag, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::RemoveTag");
}

bool CachedNoteService::HasTextItem(const Note* note, const String& text,
                                    const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->HasTextItem(note, text, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::HasTextItem");
}

ErrorCode CachedNoteService::AddTextItem(Note* note, const String& text,
                                         const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return inner_->AddTextItem(note, text, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTextItem");
}

bool CachedNoteService::IsFormUsed(const Uuid& formId) try {
  const InterfaceScope interfaceScope;
  return inner_->IsFormUsed(formId);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsFormUsed");
}

bool CachedNoteService::NoteMatchesCriteria(const Note* note, const CriteriaList& criteria) try {
  const InterfaceScope interfaceScope;
  return inner_->NoteMatchesCriteria(note, criteria);
} catch (...) {
  GuardInterfaceFailure("NoteService::NoteMatchesCriteria");
}

const Uuid& CachedNoteService::GetDefaultTemplateId(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  // Returns the very reference inner_ gave, with no copy in between, so it stays valid only as
  // long as the object behind it does. Putting the result in a local and returning that would
  // leave the caller with a dangling reference.
  return inner_->GetDefaultTemplateId(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetDefaultTemplateId");
}

ErrorCode CachedNoteService::ApplyDefaultValues(Note* note) try {
  const InterfaceScope interfaceScope;
  return inner_->ApplyDefaultValues(note);
} catch (...) {
  GuardInterfaceFailure("NoteService::ApplyDefaultValues");
}

ErrorCode CachedNoteService::ApplyTemplate(Note* note, const Uuid& templateId) try {
  const InterfaceScope interfaceScope;
  return inner_->ApplyTemplate(note, templateId);
} catch (...) {
  GuardInterfaceFailure("NoteService::ApplyTemplate");
}

ErrorCode CachedNoteService::AddTemplateValues(Note* note, const Uuid& templateId) try {
  const InterfaceScope interfaceScope;
  return inner_->AddTemplateValues(note, templateId);
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTemplateValues");
}

CharacterFormatting* CachedNoteService::GetFormatting(const Note* note) try {
  const InterfaceScope interfaceScope;
  return inner_->GetFormatting(note);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetFormatting");
}

FilterSession* CachedNoteService::CreateFilterSession(const String& query, int32_t columnKind,
                                                      bool keepTerms, const Uuid& scope,
                                                      const String& name) try {
  const InterfaceScope interfaceScope;
  // query and name have the same type, so swapping them would still compile; keep the order equal
  // to the interface's.
  return inner_->CreateFilterSession(query, columnKind, keepTerms, scope, name);
} catch (...) {
  GuardInterfaceFailure("NoteService::CreateFilterSession");
}

bool CachedNoteService::HasNotesLockedByOtherUsers(const User& user) try {
  const InterfaceScope interfaceScope;
  return inner_->HasNotesLockedByOtherUsers(user);
} catch (...) {
  GuardInterfaceFailure("NoteService::HasNotesLockedByOtherUsers");
}

Fallible<User>* CachedNoteService::GetNoteLockUser(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  // Asked anew on each call. The cache holds a yes or no for a pair of ids and could not tell who
  // has the lock.
  return inner_->GetNoteLockUser(noteId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetNoteLockUser");
}

DestroyableCollection<Uuid*>* CachedNoteService::GetNotesLockedByOtherUsers(const User& user) try {
  const InterfaceScope interfaceScope;
  return inner_->GetNotesLockedByOtherUsers(user);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetNotesLockedByOtherUsers");
}

void CachedNoteService::RemoveExpiredNoteLocks() try {
  const InterfaceScope interfaceScope;
  inner_->RemoveExpiredNoteLocks();
} catch (...) {
  GuardInterfaceFailure("NoteService::RemoveExpiredNoteLocks");
}

int32_t CachedNoteService::ReleaseLocksOfEndedPrograms() try {
  const InterfaceScope interfaceScope;
  const int32_t released = inner_->ReleaseLocksOfEndedPrograms();
  // The count decides: with 3 locks released the whole cache is emptied, with 0 the stored answers
  // stay and go on saving calls to inner_. The count does not say which notes were concerned, so
  // single pairs could not be picked out here.
  if (released > 0) cache_->Clear();
  return released;
} catch (...) {
  GuardInterfaceFailure("NoteService::ReleaseLocksOfEndedPrograms");
}

// Takes one of three ways: past the cache for a null id, from the cache on a hit, or from inner_
// on a miss. For example, a first call that misses and gets true stores it, and a second call with
// the same pair returns without asking inner_ while the cache still gives the answer. Had the
// first got false, the second would ask again.
bool CachedNoteService::IsNoteEditableByUser(const Uuid& noteId, const User& user) try {
  const InterfaceScope interfaceScope;
  if (!Cacheable(noteId, user)) return inner_->IsNoteEditableByUser(noteId, user);
  const Nullable<bool> cached = cache_->Get(noteId, user.GetId());
  // Null means that no answer is held, which differs from a held false; testing the value alone
  // would mix up the two. How long an answer is held is up to the cache, as no time is handled
  // here.
  if (!cached.IsNull()) return cached.GetValue();
  const bool editable = inner_->IsNoteEditableByUser(noteId, user);
  // A no may be a read the file refused (not knowing is no permission): it is asked again, so a
  // file that can be read again is not taken as locked meanwhile.
  if (editable) cache_->Put(noteId, user.GetId(), editable);
  return editable;
} catch (...) {
  GuardInterfaceFailure("NoteService::IsNoteEditableByUser");
}

ErrorCode CachedNoteService::LockNoteByUserUntil(const Uuid& noteId, const User& user,
                                                 int64_t lockedUntil) try {
  const InterfaceScope interfaceScope;
  const ErrorCode result = inner_->LockNoteByUserUntil(noteId, user, lockedUntil);
  // Runs whatever the error code says, so after a failed attempt the next query for this pair also
  // asks inner_ again. Coming after the lock call matters: if the entry were dropped first, a
  // query in between could store the earlier answer again.
  if (Cacheable(noteId, user)) cache_->Remove(noteId, user.GetId());
  return result;
} catch (...) {
  GuardInterfaceFailure("NoteService::LockNoteByUserUntil");
}

ErrorCode CachedNoteService::UnlockNoteByUser(const Uuid& noteId, const User& user) try {
  const InterfaceScope interfaceScope;
  const ErrorCode result = inner_->UnlockNoteByUser(noteId, user);
  // Empties the cache for all notes and users, not just this pair, and does so for any error code.
  // No Cacheable test is needed, since no id is used as a key.
  cache_->Clear();
  return result;
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlockNoteByUser");
}

void CachedNoteService::UnlockNotesOfUser(const User& user) try {
  const InterfaceScope interfaceScope;
  inner_->UnlockNotesOfUser(user);
  // Only a user is given and no list of the notes unlocked comes back, so everything is dropped;
  // the next queries fill the cache again.
  cache_->Clear();
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlockNotesOfUser");
}

}  // namespace KestrinCore

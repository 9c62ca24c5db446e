#include "notes/cached_note_service.h"

#include "api/user.h"
#include "api/uuid.h"
#include "notes/note_locks_cache.h"

namespace KestrinCore {
namespace {

// The cache keys on two ids; the system user has the null id, and its answers are not kept.
bool Cacheable(const Uuid& noteId, const User& user) {
  return !noteId.IsNull() && !user.GetId().IsNull();
}

}  // namespace

uint32_t CachedNoteService::GetAttachmentsSize(const Note* note) {
  return inner_->GetAttachmentsSize(note);
}

bool CachedNoteService::IsNoteDeleted(const Uuid& noteId) { return inner_->IsNoteDeleted(noteId); }

bool CachedNoteService::IsResourceAttached(const Note* note, const Uuid& resourceId) {
  return inner_->IsResourceAttached(note, resourceId);
}

Resource* CachedNoteService::GetResource(const Note* note, const Uuid& attributeId) {
  return inner_->GetResource(note, attributeId);
}

DestroyableCollection<Resource*>* CachedNoteService::GetResources(const Note* note,
                                                                  const Uuid& attributeId) {
  return inner_->GetResources(note, attributeId);
}

ErrorCode CachedNoteService::AttachResource(Note* note, Resource* resource,
                                            const Uuid& attributeId) {
  return inner_->AttachResource(note, resource, attributeId);
}

void CachedNoteService::DetachResource(Note* note, Resource* resource, const Uuid& attributeId) {
  inner_->DetachResource(note, resource, attributeId);
}

DestroyableList<Uuid*>* CachedNoteService::GetCloneGroupNoteIds(const Uuid& noteId) {
  return inner_->GetCloneGroupNoteIds(noteId);
}

ErrorCode CachedNoteService::UnlinkClonesInSection(const Uuid& sectionId) {
  return inner_->UnlinkClonesInSection(sectionId);
}

ErrorCode CachedNoteService::UncloneNote(Note* note) { return inner_->UncloneNote(note); }

void CachedNoteService::DissolveSingleMemberCloneGroups() {
  inner_->DissolveSingleMemberCloneGroups();
}

String* CachedNoteService::GetAttributeText(const Note* note, const Uuid& attributeId) {
  return inner_->GetAttributeText(note, attributeId);
}

LargeObject* CachedNoteService::GetAttributeData(const Uuid& noteId, const Uuid& attributeId) {
  return inner_->GetAttributeData(noteId, attributeId);
}

void CachedNoteService::SetAttributeText(Note* note, const String& text, const Uuid& attributeId) {
  inner_->SetAttributeText(note, text, attributeId);
}

void CachedNoteService::SetAttributeData(Note* note, const LargeObject& data,
                                         const Uuid& attributeId) {
  inner_->SetAttributeData(note, data, attributeId);
}

void CachedNoteService::UpdateAutoTitleLinks(const Note* note) {
  inner_->UpdateAutoTitleLinks(note);
}

DestroyableList<Backlink*>* CachedNoteService::GetBacklinks(const Note* linkingNote,
                                                            const Uuid& targetNoteId) {
  return inner_->GetBacklinks(linkingNote, targetNoteId);
}

Fallible<TextStats>* CachedNoteService::GetTextStats(const Note* note) {
  return inner_->GetTextStats(note);
}

bool CachedNoteService::HasTag(const Note* note, const Tag* tag, const Uuid& attributeId) {
  return inner_->HasTag(note, tag, attributeId);
}

DestroyableCollection<Tag*>* CachedNoteService::GetTags(const Note* note, const Uuid& attributeId) {
  return inner_->GetTags(note, attributeId);
}

ErrorCode CachedNoteService::SetTags(Note* note, const Collection<Tag*>& tags,
                                     const Uuid& attributeId) {
  return inner_->SetTags(note, tags, attributeId);
}

ErrorCode CachedNoteService::AddTag(Note* note, Tag* tag, const Uuid& attributeId) {
  return inner_->AddTag(note, tag, attributeId);
}

ErrorCode CachedNoteService::RemoveTag(Note* note, const Tag* tag, const Uuid& attributeId) {
  return inner_->RemoveTag(note, tag, attributeId);
}

bool CachedNoteService::HasTextItem(const Note* note, const String& text, const Uuid& attributeId) {
  return inner_->HasTextItem(note, text, attributeId);
}

ErrorCode CachedNoteService::AddTextItem(Note* note, const String& text, const Uuid& attributeId) {
  return inner_->AddTextItem(note, text, attributeId);
}

bool CachedNoteService::IsFormUsed(const Uuid& formId) { return inner_->IsFormUsed(formId); }

bool CachedNoteService::NoteMatchesCriteria(const Note* note, const CriteriaList& criteria) {
  return inner_->NoteMatchesCriteria(note, criteria);
}

const Uuid& CachedNoteService::GetDefaultTemplateId(const Uuid& sectionId) {
  return inner_->GetDefaultTemplateId(sectionId);
}

ErrorCode CachedNoteService::ApplyDefaultValues(Note* note) {
  return inner_->ApplyDefaultValues(note);
}

ErrorCode CachedNoteService::ApplyTemplate(Note* note, const Uuid& templateId) {
  return inner_->ApplyTemplate(note, templateId);
}

ErrorCode CachedNoteService::AddTemplateValues(Note* note, const Uuid& templateId) {
  return inner_->AddTemplateValues(note, templateId);
}

CharacterFormatting* CachedNoteService::GetFormatting(const Note* note) {
  return inner_->GetFormatting(note);
}

FilterSession* CachedNoteService::CreateFilterSession(const String& query, int32_t columnKind,
                                                      bool keepTerms, const Uuid& scope,
                                                      const String& name) {
  return inner_->CreateFilterSession(query, columnKind, keepTerms, scope, name);
}

bool CachedNoteService::HasNotesLockedByOtherUsers(const User& user) {
  return inner_->HasNotesLockedByOtherUsers(user);
}

Fallible<User>* CachedNoteService::GetNoteLockUser(const Uuid& noteId) {
  return inner_->GetNoteLockUser(noteId);
}

DestroyableCollection<Uuid*>* CachedNoteService::GetNotesLockedByOtherUsers(const User& user) {
  return inner_->GetNotesLockedByOtherUsers(user);
}

void CachedNoteService::RemoveExpiredNoteLocks() { inner_->RemoveExpiredNoteLocks(); }

bool CachedNoteService::IsNoteEditableByUser(const Uuid& noteId, const User& user) {
  if (!Cacheable(noteId, user)) return inner_->IsNoteEditableByUser(noteId, user);
  const Nullable<bool> cached = cache_->Get(noteId, user.GetId());
  if (!cached.IsNull()) return cached.GetValue();
  const bool editable = inner_->IsNoteEditableByUser(noteId, user);
  cache_->Put(noteId, user.GetId(), editable);
  return editable;
}

ErrorCode CachedNoteService::LockNoteByUserUntil(const Uuid& noteId, const User& user,
                                                 int64_t lockedUntil) {
  const ErrorCode result = inner_->LockNoteByUserUntil(noteId, user, lockedUntil);
  if (Cacheable(noteId, user)) cache_->Remove(noteId, user.GetId());
  return result;
}

ErrorCode CachedNoteService::UnlockNoteByUser(const Uuid& noteId, const User& user) {
  const ErrorCode result = inner_->UnlockNoteByUser(noteId, user);
  cache_->Clear();
  return result;
}

void CachedNoteService::UnlockNotesOfUser(const User& user) {
  inner_->UnlockNotesOfUser(user);
  cache_->Clear();
}

}  // namespace KestrinCore

/*
 * Declares a NoteService that wraps another NoteService and a lock cache, both handed in through
 * the constructor. Callers use it through the same interface, and the wrapped service does the
 * real work behind it. The cache serves the edit question alone, and some of the lock methods
 * discard what it holds.
 */
#pragma once

#include "api/note_service.h"

namespace KestrinCore {

// A forward declaration is enough, as this header only stores a pointer; the source file includes
// the full type to call it.
class NoteLocksCache;

// The note service that the entity manager hands out: answers whether a user may edit a note
// from the cache while the answer is fresh, forgets answers when locks change, and passes every
// other operation to the real service unchanged.
class CachedNoteService : public NoteService {
 public:
  // Owns neither.
  CachedNoteService(NoteService* inner, NoteLocksCache* cache) : inner_(inner), cache_(cache) {}

  uint32_t GetAttachmentsSize(const Note* note) override;
  bool IsNoteDeleted(const Uuid& noteId) override;
  bool IsResourceAttached(const Note* note, const Uuid& resourceId) override;
  Resource* GetResource(const Note* note, const Uuid& attributeId) override;
  DestroyableCollection<Resource*>* GetResources(const Note* note,
                                                 const Uuid& attributeId) override;
  ErrorCode AttachResource(Note* note, Resource* resource, const Uuid& attributeId) override;
  void DetachResource(Note* note, Resource* resource, const Uuid& attributeId) override;
  DestroyableList<Uuid*>* GetCloneGroupNoteIds(const Uuid& noteId) override;
  ErrorCode UnlinkClonesInSection(const Uuid& sectionId) override;
  ErrorCode UncloneNote(Note* note) override;
  void DissolveSingleMemberCloneGroups() override;
  String* GetAttributeText(const Note* note, const Uuid& attributeId) override;
  LargeObject* GetAttributeData(const Uuid& noteId, const Uuid& attributeId) override;
  void SetAttributeText(Note* note, const String& text, const Uuid& attributeId) override;
  void SetAttributeData(Note* note, const LargeObject& data, const Uuid& attributeId) override;
  void UpdateAutoTitleLinks(const Note* note) override;
  DestroyableList<Backlink*>* GetBacklinks(const Note* linkingNote,
                                           const Uuid& targetNoteId) override;
  Fallible<TextStats>* GetTextStats(const Note* note) override;
  bool HasTag(const Note* note, const Tag* tag, const Uuid& attributeId) override;
  DestroyableCollection<Tag*>* GetTags(const Note* note, const Uuid& attributeId) override;
  ErrorCode SetTags(Note* note, const Collection<Tag*>& tags, const Uuid& attributeId) override;
  ErrorCode AddTag(Note* note, Tag* tag, const Uuid& attributeId) override;
  ErrorCode RemoveTag(Note* note, const Tag* tag, const Uuid& attributeId) override;
  bool HasTextItem(const Note* note, const String& text, const Uuid& attributeId) override;
  ErrorCode AddTextItem(Note* note, const String& text, const Uuid& attributeId) override;
  bool IsFormUsed(const Uuid& formId) override;
  bool NoteMatchesCriteria(const Note* note, const CriteriaList& criteria) override;
  // Hands through a reference owned elsewhere; copy the id if it has to be kept.
  const Uuid& GetDefaultTemplateId(const Uuid& sectionId) override;
  ErrorCode ApplyDefaultValues(Note* note) override;
  ErrorCode ApplyTemplate(Note* note, const Uuid& templateId) override;
  ErrorCode AddTemplateValues(Note* note, const Uuid& templateId) override;
  CharacterFormatting* GetFormatting(const Note* note) override;
  FilterSession* CreateFilterSession(const String& query, int32_t columnKind, bool keepTerms,
                                     const Uuid& scope, const String& name) override;
  bool HasNotesLockedByOtherUsers(const User& user) override;
  // May answer from the cache without reaching the wrapped service. Only a yes is stored, so a no
  // is worked out afresh each time.
  bool IsNoteEditableByUser(const Uuid& noteId, const User& user) override;
  Fallible<User>* GetNoteLockUser(const Uuid& noteId) override;
  DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User& user) override;
  // Forgets the stored answer for this note and user, whether or not the lock was obtained.
  ErrorCode LockNoteByUserUntil(const Uuid& noteId, const User& user, int64_t lockedUntil) override;
  // Forgets the answers for every note and user, which is wider than what locking does.
  ErrorCode UnlockNoteByUser(const Uuid& noteId, const User& user) override;
  void UnlockNotesOfUser(const User& user) override;
  void RemoveExpiredNoteLocks() override;
  // Returns the wrapped service's count; only a count above zero empties the cache.
  int32_t ReleaseLocksOfEndedPrograms() override;

 private:
  // Used without a null check, so it must be a valid service that outlives this object. There is
  // no destructor here that would delete it.
  NoteService* inner_;
  // Must likewise be non-null and outlive this object. The plain forwards never touch it, so a bad
  // pointer would show only in the edit and lock methods.
  NoteLocksCache* cache_;
};

}  // namespace KestrinCore

// The operations on notes that need more than one entity: resources, clone groups, tags and
// text items, templates, formatting, filter sessions and note locks. The entity manager owns the
// service; callers never destroy it. What a Create... or Get... operation returns as a new object
// the caller destroys.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/error_code.h"
#include "api/fallible.h"

namespace KestrinCore {

class Backlink;
class CharacterFormatting;
class CriteriaList;
class FilterSession;
class LargeObject;
class Note;
class Resource;
class String;
class Tag;
class TextStats;
class User;
class Uuid;

class NoteService {
 public:
  virtual uint32_t GetAttachmentsSize(const Note* note) = 0;
  virtual bool IsNoteDeleted(const Uuid& noteId) = 0;
  virtual bool IsResourceAttached(const Note* note, const Uuid& resourceId) = 0;
  virtual Resource* GetResource(const Note* note, const Uuid& attributeId) = 0;
  // The set does not own its resources.
  virtual DestroyableCollection<Resource*>* GetResources(const Note* note,
                                                         const Uuid& attributeId) = 0;
  // Takes ownership of the resource in every case.
  virtual ErrorCode AttachResource(Note* note, Resource* resource, const Uuid& attributeId) = 0;
  virtual void DetachResource(Note* note, Resource* resource, const Uuid& attributeId) = 0;
  // The list owns its ids.
  virtual DestroyableList<Uuid*>* GetCloneGroupNoteIds(const Uuid& noteId) = 0;
  virtual ErrorCode UnlinkClonesInSection(const Uuid& sectionId) = 0;
  virtual ErrorCode UncloneNote(Note* note) = 0;
  virtual void DissolveSingleMemberCloneGroups() = 0;
  virtual String* GetAttributeText(const Note* note, const Uuid& attributeId) = 0;
  virtual LargeObject* GetAttributeData(const Uuid& noteId, const Uuid& attributeId) = 0;
  virtual void SetAttributeText(Note* note, const String& text, const Uuid& attributeId) = 0;
  virtual void SetAttributeData(Note* note, const LargeObject& data, const Uuid& attributeId) = 0;
  virtual void UpdateAutoTitleLinks(const Note* note) = 0;
  // The list owns its backlinks; null for a null linking note.
  virtual DestroyableList<Backlink*>* GetBacklinks(const Note* linkingNote,
                                                   const Uuid& targetNoteId) = 0;
  virtual Fallible<TextStats>* GetTextStats(const Note* note) = 0;
  virtual bool HasTag(const Note* note, const Tag* tag, const Uuid& attributeId) = 0;
  // The set does not own its tags.
  virtual DestroyableCollection<Tag*>* GetTags(const Note* note, const Uuid& attributeId) = 0;
  virtual ErrorCode SetTags(Note* note, const Collection<Tag*>& tags, const Uuid& attributeId) = 0;
  virtual ErrorCode AddTag(Note* note, Tag* tag, const Uuid& attributeId) = 0;
  virtual ErrorCode RemoveTag(Note* note, const Tag* tag, const Uuid& attributeId) = 0;
  virtual bool HasTextItem(const Note* note, const String& text, const Uuid& attributeId) = 0;
  virtual ErrorCode AddTextItem(Note* note, const String& text, const Uuid& attributeId) = 0;
  virtual bool IsFormUsed(const Uuid& formId) = 0;
  virtual bool NoteMatchesCriteria(const Note* note, const CriteriaList& criteria) = 0;
  virtual const Uuid& GetDefaultTemplateId(const Uuid& sectionId) = 0;
  virtual ErrorCode ApplyDefaultValues(Note* note) = 0;
  virtual ErrorCode ApplyTemplate(Note* note, const Uuid& templateId) = 0;
  virtual ErrorCode AddTemplateValues(Note* note, const Uuid& templateId) = 0;
  virtual CharacterFormatting* GetFormatting(const Note* note) = 0;
  virtual FilterSession* CreateFilterSession(const String& query, int32_t columnKind,
                                             bool keepTerms, const Uuid& scope,
                                             const String& name) = 0;
  virtual bool HasNotesLockedByOtherUsers(const User& user) = 0;
  // False when another user holds a live lock on the note, or when the question fails.
  virtual bool IsNoteEditableByUser(const Uuid& noteId, const User& user) = 0;
  virtual Fallible<User>* GetNoteLockUser(const Uuid& noteId) = 0;
  // The set owns its ids.
  virtual DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User& user) = 0;
  // lockedUntil in whole seconds since 1970-01-01 UTC.
  virtual ErrorCode LockNoteByUserUntil(const Uuid& noteId, const User& user,
                                        int64_t lockedUntil) = 0;
  virtual ErrorCode UnlockNoteByUser(const Uuid& noteId, const User& user) = 0;
  virtual void UnlockNotesOfUser(const User& user) = 0;
  virtual void RemoveExpiredNoteLocks() = 0;
  virtual ~NoteService() = default;
  // After the destructor, so that every earlier operation keeps its place in the table of a
  // caller built against the interface without it.
  // Releases the live locks of programs on this computer whose process has ended (killed while
  // they edited), so that their notes are not kept from others until the locks lapse. Returns
  // how many were released.
  virtual int32_t ReleaseLocksOfEndedPrograms() = 0;
};

}  // namespace KestrinCore

// The note service of one open notebook: the operations on notes that need more than one
// entity. It attaches resources within the note size limit of the entity limits, keeps a note's
// text as a "nodus" resource, keeps clone groups whole, moves tags and list items, applies
// templates and default values, merges the formatting rules with a note's own formatting and
// guards notes with the users' locks. The entity manager hands it out behind the lock cache.
//
// Invalid input gives InvalidArgument (or false, null, an empty collection) and throws nothing;
// failures of the database and the unit of work pass to the caller, except where a lock
// operation says otherwise.
#pragma once

#include <cstdint>
#include <memory>

#include "api/attribute_type.h"
#include "api/note_service.h"
#include "api/unit_of_work.h"

namespace KestrinCore {

class Attribute;
class EntityManager;
class NoteCriteriaServices;
class NoteMapper;
class NoteResultFactories;
class ResourceRepository;
class UnitOfWork;

class NoteServiceImpl : public NoteService, public UnitOfWorkEventListener {
 public:
  // Borrows all three; the slots are read when the service formats, matches or filters, since
  // they are filled after the service is made. Listens to the unit of work until destroyed.
  NoteServiceImpl(EntityManager* entityManager,
                  const std::unique_ptr<NoteCriteriaServices>* criteria,
                  const std::unique_ptr<NoteResultFactories>* results);
  ~NoteServiceImpl() override;
  NoteServiceImpl(const NoteServiceImpl&) = delete;
  NoteServiceImpl& operator=(const NoteServiceImpl&) = delete;

  uint32_t GetAttachmentsSize(const Note* note) override;
  bool IsNoteDeleted(const Uuid& noteId) override;
  bool IsResourceAttached(const Note* note, const Uuid& resourceId) override;
  Resource* GetResource(const Note* note, const Uuid& attributeId) override;
  DestroyableCollection<Resource*>* GetResources(const Note* note,
                                                 const Uuid& attributeId) override;
  ErrorCode AttachResource(Note* note, Resource* resource, const Uuid& attributeId) override;
  // The resource leaves the notebook only when no value refers to it any more: a former clone
  // may still show it.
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
  const Uuid& GetDefaultTemplateId(const Uuid& sectionId) override;
  ErrorCode ApplyDefaultValues(Note* note) override;
  ErrorCode ApplyTemplate(Note* note, const Uuid& templateId) override;
  ErrorCode AddTemplateValues(Note* note, const Uuid& templateId) override;
  // The enabled rules of the note's section in priority order, then the note's own formatting,
  // each set property overriding what came before.
  CharacterFormatting* GetFormatting(const Note* note) override;
  // Raises InvalidOperationException while no search subsystem offers its sessions.
  FilterSession* CreateFilterSession(const String& query, int32_t columnKind, bool keepTerms,
                                     const Uuid& scope, const String& name) override;
  bool HasNotesLockedByOtherUsers(const User& user) override;
  bool IsNoteEditableByUser(const Uuid& noteId, const User& user) override;
  Fallible<User>* GetNoteLockUser(const Uuid& noteId) override;
  DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User& user) override;
  ErrorCode LockNoteByUserUntil(const Uuid& noteId, const User& user, int64_t lockedUntil) override;
  ErrorCode UnlockNoteByUser(const Uuid& noteId, const User& user) override;
  void UnlockNotesOfUser(const User& user) override;
  void RemoveExpiredNoteLocks() override;
  int32_t ReleaseLocksOfEndedPrograms() override;

  void OnUnitOfWorkEvent(UnitOfWorkEvent event) override;

  // A user's own lock is renewed only when less than this many seconds of it remain.
  static constexpr int64_t kLockRenewalWindowSeconds = 120;

 private:
  UnitOfWork& Work() const;
  NoteMapper& Mapper() const;
  // Writes every pending change; throws CommitFailedException when that fails.
  void FlushOrThrow();
  ResourceRepository& Resources() const;
  // The attribute when it exists and is of the type, else null.
  const Attribute* FindAttribute(const Uuid& attributeId, AttributeType type) const;
  // AttachResource with or without the size check; ownership of the resource as there.
  ErrorCode Attach(Note* note, Resource* resource, const Uuid& attributeId, bool checkSize);
  void StoreContent(Note* note, const LargeObject& data, const Uuid& attributeId);
  // What follows every change of a note's content: the flush, then the reference passes, unless
  // the change is the passes' own write-back.
  void AfterContentChanged(Note* note);
  void ClearCloneGroupOf(const Uuid& noteId);
  ErrorCode CopyTemplateValues(Note* note, const Uuid& templateId, bool apply);

  EntityManager* entityManager_;
  const std::unique_ptr<NoteCriteriaServices>* criteria_;
  const std::unique_ptr<NoteResultFactories>* results_;
  // The note whose reference passes run now, or null.
  const Note* passesRunningOn_ = nullptr;
};

}  // namespace KestrinCore

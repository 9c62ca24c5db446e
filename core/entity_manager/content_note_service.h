// A stand-in for the note service, for notebooks whose library build has none yet: it reads and
// stores the markup and resources of attachment values, and dissolves single-member clone
// groups, which is all that copying notes between notebooks and re-keying one need. Every other
// operation raises NotImplementedException.
#pragma once

#include <memory>

#include "api/note_service.h"

namespace KestrinCore {

class EntityManager;

class ContentNoteService : public NoteService {
 public:
  // Not owned.
  explicit ContentNoteService(EntityManager* entityManager) : entityManager_(entityManager) {}

  // The entity manager's own note service, else the stand-in, made in the slot when needed.
  static NoteService* Of(EntityManager& entityManager,
                         std::unique_ptr<ContentNoteService>& standIn);

  // The resource of a single-resource attachment attribute; null without one.
  Resource* GetResource(const Note* note, const Uuid& attributeId) override;
  // A new set of every resource of the note's value for an attachment attribute.
  DestroyableCollection<Resource*>* GetResources(const Note* note,
                                                 const Uuid& attributeId) override;
  // The bytes of the note's single resource for the attribute; empty when there is none.
  String* GetAttributeText(const Note* note, const Uuid& attributeId) override;
  // Replaces the bytes of the single resource when they differ, or attaches a new resource when
  // the note has none; an empty text detaches and removes the resource.
  void SetAttributeText(Note* note, const String& text, const Uuid& attributeId) override;
  // Writes the pending changes, then takes every note whose clone group no other note shares
  // out of it.
  void DissolveSingleMemberCloneGroups() override;

  uint32_t GetAttachmentsSize(const Note*) override { return Unsupported<uint32_t>(); }
  bool IsNoteDeleted(const Uuid&) override { return Unsupported<bool>(); }
  bool IsResourceAttached(const Note*, const Uuid&) override { return Unsupported<bool>(); }
  ErrorCode AttachResource(Note*, Resource*, const Uuid&) override {
    return Unsupported<ErrorCode>();
  }
  void DetachResource(Note*, Resource*, const Uuid&) override { Unsupported<void>(); }
  DestroyableList<Uuid*>* GetCloneGroupNoteIds(const Uuid&) override {
    return Unsupported<DestroyableList<Uuid*>*>();
  }
  ErrorCode UnlinkClonesInSection(const Uuid&) override { return Unsupported<ErrorCode>(); }
  ErrorCode UncloneNote(Note*) override { return Unsupported<ErrorCode>(); }
  LargeObject* GetAttributeData(const Uuid&, const Uuid&) override {
    return Unsupported<LargeObject*>();
  }
  void SetAttributeData(Note*, const LargeObject&, const Uuid&) override { Unsupported<void>(); }
  void UpdateAutoTitleLinks(const Note*) override { Unsupported<void>(); }
  DestroyableList<Backlink*>* GetBacklinks(const Note*, const Uuid&) override {
    return Unsupported<DestroyableList<Backlink*>*>();
  }
  Fallible<TextStats>* GetTextStats(const Note*) override {
    return Unsupported<Fallible<TextStats>*>();
  }
  bool HasTag(const Note*, const Tag*, const Uuid&) override { return Unsupported<bool>(); }
  DestroyableCollection<Tag*>* GetTags(const Note*, const Uuid&) override {
    return Unsupported<DestroyableCollection<Tag*>*>();
  }
  ErrorCode SetTags(Note*, const Collection<Tag*>&, const Uuid&) override {
    return Unsupported<ErrorCode>();
  }
  ErrorCode AddTag(Note*, Tag*, const Uuid&) override { return Unsupported<ErrorCode>(); }
  ErrorCode RemoveTag(Note*, const Tag*, const Uuid&) override { return Unsupported<ErrorCode>(); }
  bool HasTextItem(const Note*, const String&, const Uuid&) override { return Unsupported<bool>(); }
  ErrorCode AddTextItem(Note*, const String&, const Uuid&) override {
    return Unsupported<ErrorCode>();
  }
  bool IsFormUsed(const Uuid&) override { return Unsupported<bool>(); }
  bool NoteMatchesCriteria(const Note*, const CriteriaList&) override {
    return Unsupported<bool>();
  }
  const Uuid& GetDefaultTemplateId(const Uuid&) override { return Unsupported<const Uuid&>(); }
  ErrorCode ApplyDefaultValues(Note*) override { return Unsupported<ErrorCode>(); }
  ErrorCode ApplyTemplate(Note*, const Uuid&) override { return Unsupported<ErrorCode>(); }
  ErrorCode AddTemplateValues(Note*, const Uuid&) override { return Unsupported<ErrorCode>(); }
  CharacterFormatting* GetFormatting(const Note*) override {
    return Unsupported<CharacterFormatting*>();
  }
  FilterSession* CreateFilterSession(const String&, int32_t, bool, const Uuid&,
                                     const String&) override {
    return Unsupported<FilterSession*>();
  }
  bool HasNotesLockedByOtherUsers(const User&) override { return Unsupported<bool>(); }
  bool IsNoteEditableByUser(const Uuid&, const User&) override { return Unsupported<bool>(); }
  Fallible<User>* GetNoteLockUser(const Uuid&) override { return Unsupported<Fallible<User>*>(); }
  DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User&) override {
    return Unsupported<DestroyableCollection<Uuid*>*>();
  }
  ErrorCode LockNoteByUserUntil(const Uuid&, const User&, int64_t) override {
    return Unsupported<ErrorCode>();
  }
  ErrorCode UnlockNoteByUser(const Uuid&, const User&) override { return Unsupported<ErrorCode>(); }
  void UnlockNotesOfUser(const User&) override { Unsupported<void>(); }
  void RemoveExpiredNoteLocks() override { Unsupported<void>(); }

 private:
  template <class R>
  [[noreturn]] static R Unsupported();

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

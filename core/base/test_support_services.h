// Inert services and repositories for tests: every operation does nothing and answers null,
// false, 0 or success. A test derives from one and overrides the few operations it needs.
#pragma once

#include <cstdint>

#include "api/error_code.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/tag_service.h"
#include "base/poco_uuid.h"

namespace KestrinCore::Testing {

// Keeps no state, so a change made through one operation is not seen by another: after
// AttachResource reports Success, IsResourceAttached still answers false. A test that needs such a
// pair to agree overrides both.
class InertNoteService : public NoteService {
 public:
  uint32_t GetAttachmentsSize(const Note*) override { return 0; }
  bool IsNoteDeleted(const Uuid&) override { return false; }
  bool IsResourceAttached(const Note*, const Uuid&) override { return false; }
  Resource* GetResource(const Note*, const Uuid&) override { return nullptr; }
  // Null rather than an empty collection, here and in the other collection getters; code under
  // test that walks the result without a null check needs an override that returns a real one.
  DestroyableCollection<Resource*>* GetResources(const Note*, const Uuid&) override {
    return nullptr;
  }
  ErrorCode AttachResource(Note*, Resource*, const Uuid&) override { return ErrorCode::Success; }
  void DetachResource(Note*, Resource*, const Uuid&) override {}
  DestroyableList<Uuid*>* GetCloneGroupNoteIds(const Uuid&) override { return nullptr; }
  ErrorCode UnlinkClonesInSection(const Uuid&) override { return ErrorCode::Success; }
  ErrorCode UncloneNote(Note*) override { return ErrorCode::Success; }
  void DissolveSingleMemberCloneGroups() override {}
  String* GetAttributeText(const Note*, const Uuid&) override { return nullptr; }
  LargeObject* GetAttributeData(const Uuid&, const Uuid&) override { return nullptr; }
  void SetAttributeText(Note*, const String&, const Uuid&) override {}
  void SetAttributeData(Note*, const LargeObject&, const Uuid&) override {}
  void UpdateAutoTitleLinks(const Note*) override {}
  DestroyableList<Backlink*>* GetBacklinks(const Note*, const Uuid&) override { return nullptr; }
  // Null is neither a value nor an error held in a Fallible, so a test of either outcome has to
  // supply its own object.
  Fallible<TextStats>* GetTextStats(const Note*) override { return nullptr; }
  bool HasTag(const Note*, const Tag*, const Uuid&) override { return false; }
  DestroyableCollection<Tag*>* GetTags(const Note*, const Uuid&) override { return nullptr; }
  ErrorCode SetTags(Note*, const Collection<Tag*>&, const Uuid&) override {
    return ErrorCode::Success;
  }
  ErrorCode AddTag(Note*, Tag*, const Uuid&) override { return ErrorCode::Success; }
  ErrorCode RemoveTag(Note*, const Tag*, const Uuid&) override { return ErrorCode::Success; }
  bool HasTextItem(const Note*, const String&, const Uuid&) override { return false; }
  ErrorCode AddTextItem(Note*, const String&, const Uuid&) override { return ErrorCode::Success; }
  bool IsFormUsed(const Uuid&) override { return false; }
  bool NoteMatchesCriteria(const Note*, const CriteriaList&) override { return false; }
  // The return type is a reference, so null is no option. NullUuid() hands out one instance that
  // is never deleted, so the reference stays valid after the call; an override must likewise
  // return an id that outlives it.
  const Uuid& GetDefaultTemplateId(const Uuid&) override { return NullUuid(); }
  ErrorCode ApplyDefaultValues(Note*) override { return ErrorCode::Success; }
  ErrorCode ApplyTemplate(Note*, const Uuid&) override { return ErrorCode::Success; }
  ErrorCode AddTemplateValues(Note*, const Uuid&) override { return ErrorCode::Success; }
  CharacterFormatting* GetFormatting(const Note*) override { return nullptr; }
  FilterSession* CreateFilterSession(const String&, int32_t, bool, const Uuid&,
                                     const String&) override {
    return nullptr;
  }
  bool HasNotesLockedByOtherUsers(const User&) override { return false; }
  // Answers false although no note counts as locked by others above; a test whose code asks this
  // before editing overrides it to true.
  bool IsNoteEditableByUser(const Uuid&, const User&) override { return false; }
  Fallible<User>* GetNoteLockUser(const Uuid&) override { return nullptr; }
  DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User&) override { return nullptr; }
  // Reports Success without recording a lock, so GetNoteLockUser goes on answering null
  // afterwards.
  ErrorCode LockNoteByUserUntil(const Uuid&, const User&, int64_t) override {
    return ErrorCode::Success;
  }
  ErrorCode UnlockNoteByUser(const Uuid&, const User&) override { return ErrorCode::Success; }
  void UnlockNotesOfUser(const User&) override {}
  void RemoveExpiredNoteLocks() override {}
  int32_t ReleaseLocksOfEndedPrograms() override { return 0; }
};

// Stateless as well: Rename, Move and Delete leave the tag they are given untouched, and the
// caller keeps it.
class InertTagService : public TagService {
 public:
  // Null even though the operation is asked to create, so code that uses the tag straight away
  // needs an override.
  Tag* FindOrCreateByLineage(const String&) override { return nullptr; }
  Tag* FindByLineage(const String&) override { return nullptr; }
  String* JoinNames(const Collection<Tag*>&, const String&) override { return nullptr; }
  String* JoinLineages(const Collection<Tag*>&, const String&) override { return nullptr; }
  void Rename(Tag*, const String&) override {}
  // Deleting is allowed while CanMove below refuses; a test of moving has to override CanMove to
  // get past that check.
  ErrorCode CanDelete(Tag*) override { return ErrorCode::Success; }
  void Delete(Tag*) override {}
  bool CanMove(Tag*, const Uuid&) override { return false; }
  void Move(Tag*, const Uuid&) override {}
  bool IsDescendantOf(Tag*, const Uuid&) override { return false; }
  String* GetLineage(Tag*) override { return nullptr; }
  String* CombineLineages(const String&, const String&) override { return nullptr; }
};

// Behaves as a repository that holds nothing: notes passed to Add are neither stored nor owned, so
// Find still answers null and the test remains responsible for them.
class InertNoteRepository : public NoteRepository {
 public:
  // Does not delete the object, so an instance may live on the stack or as a member of a fixture
  // even when the code under test calls Destroy on it. One made with new has to be deleted by the
  // test.
  void Destroy() override {}
  // Code that reaches through the repository to its entity manager gets null here and needs an
  // override.
  EntityManager* GetEntityManager() const override { return nullptr; }
  void Add(Note*) override {}
  void Remove(Note*) override {}
  Note* Find(const Uuid&) override { return nullptr; }
  DestroyableList<Note*>* GetNotesReferencingResource(const Uuid&) override { return nullptr; }
  DestroyableList<Note*>* GetTemplateNotes() override { return nullptr; }
  Note* GetFirstTopLevelNote(const Uuid&) override { return nullptr; }
  uint32_t CountTopLevelNotes() override { return 0; }
  int32_t GetMaxTreeDepth() override { return 0; }
  bool HasNestedNotes(const Uuid&) override { return false; }
  // Agrees with the counts below, which are all 0; a test that overrides a count may need to
  // override this too, since neither is derived from the other.
  bool ExistNotesMatching(const CriteriaList&) override { return false; }
  uint32_t CountNotesInSection(const Uuid&) override { return 0; }
  uint32_t CountNotesMatching(const CriteriaList&) override { return 0; }
  uint32_t CountNotesMatchingInSection(const CriteriaList&, const Uuid&) override { return 0; }
  // Null, not an enumerator without elements, so calling MoveNext on the result is invalid. An
  // override can return an IteratorEnumerator over a container that outlives the walk.
  Enumerator<Note*>* GetAllNotes() override { return nullptr; }
  Enumerator<Note*>* GetNotesWithContent() override { return nullptr; }
  Enumerator<Note*>* GetNotesWithoutTemplateName() override { return nullptr; }
  Enumerator<Note*>* GetNotesOfCloneGroup(const Uuid&) override { return nullptr; }
  Enumerator<Note*>* GetNotesMatching(const CriteriaList&) override { return nullptr; }
  Enumerator<Note*>* GetNotesWithTag(const String&) override { return nullptr; }
  Enumerator<Note*>* GetNotesWithAnyTag(const Collection<String*>&) override { return nullptr; }
  Enumerator<const TreeItem*>* GetTreeItems(const Uuid&, const Uuid&) override { return nullptr; }
  Enumerator<const ChildItem*>* GetChildItems(const Uuid&, const Uuid&) override { return nullptr; }
  Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid&, const Perspective&) override {
    return nullptr;
  }
  // Overriding just one of the two overloads in a derived class hides the other when called on the
  // derived type; calls through NoteRepository still reach both.
  Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid&, const Perspective&,
                                                    const OrderSpec&) override {
    return nullptr;
  }
  Enumerator<const HeadingItem*>* GetHeadingItems(const Uuid&) override { return nullptr; }
  Enumerator<const SearchItem*>* SearchItems(const String&, const Uuid&) override {
    return nullptr;
  }
  // The two overloads are independent: overriding the short one does not change what this one
  // answers, nor SearchItemsWithoutExcerpts.
  Enumerator<const SearchItem*>* SearchItems(const String&, const Uuid&, int32_t, bool) override {
    return nullptr;
  }
  Enumerator<const SearchItem*>* SearchItemsWithoutExcerpts(const String&, const Uuid&, int32_t,
                                                            bool) override {
    return nullptr;
  }
  String* GetSearchExcerpt(const String&, const Uuid&, const Uuid&) override { return nullptr; }
  uint32_t CountChildNotes(const Uuid&) override { return 0; }
  uint32_t CountTreeItems(const Uuid&, const Uuid&) override { return 0; }
  int32_t GetLevelForNote(const Uuid&) override { return 0; }
  // Every note reports position 0, as do the first and last child positions below, so a test that
  // depends on sibling order must supply distinct values.
  uint64_t GetStoredPosition(const Uuid&) override { return 0; }
  String* GetTreePath(const Uuid&) override { return nullptr; }
  uint64_t GetFirstChildPosition(const Uuid&, const Uuid&) override { return 0; }
  uint64_t GetLastChildPosition(const Uuid&, const Uuid&) override { return 0; }
};

}  // namespace KestrinCore::Testing

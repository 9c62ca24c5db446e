// The note repository of one open notebook: adds, removes and finds notes and forwards the
// questions about them to the note mapper, writing pending note changes first so that every
// query sees the caller's unsaved work. It is also the listener of every note it hands out:
// it registers changed notes with the unit of work, raises their domain events and keeps the
// members of a clone group identical.
#pragma once

#include <memory>

#include "api/criteria.h"
#include "api/domain_events.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "notes/note_values_copier.h"

namespace KestrinCore {

class NoteMapper;
class NoteResultFactories;
class UnitOfWork;

// The entity manager is borrowed. No change event is raised for a note the unit of work still
// holds as new: it gets "added" only, and "removed" when it goes again. The perspective, heading
// and search items raise InvalidOperationException while no subsystem offers their factories.
class NoteRepositoryImpl : public NoteRepository, public NoteEventListener {
 public:
  explicit NoteRepositoryImpl(EntityManager* entityManager);
  // The registry's slot, read at every query: it is filled after the notes register.
  void SetResultFactories(const std::unique_ptr<NoteResultFactories>* slot) { results_ = slot; }

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  void Add(Note* note) override;
  void Remove(Note* note) override;
  Note* Find(const Uuid& id) override;
  DestroyableList<Note*>* GetNotesReferencingResource(const Uuid& resourceId) override;
  DestroyableList<Note*>* GetTemplateNotes() override;
  Note* GetFirstTopLevelNote(const Uuid& sectionId) override;
  uint32_t CountTopLevelNotes() override;
  int32_t GetMaxTreeDepth() override;
  bool HasNestedNotes(const Uuid& sectionId) override;
  bool ExistNotesMatching(const CriteriaList& criteria) override;
  uint32_t CountNotesInSection(const Uuid& sectionId) override;
  uint32_t CountNotesMatching(const CriteriaList& criteria) override;
  uint32_t CountNotesMatchingInSection(const CriteriaList& criteria,
                                       const Uuid& sectionId) override;
  Enumerator<Note*>* GetAllNotes() override;
  Enumerator<Note*>* GetNotesWithContent() override;
  Enumerator<Note*>* GetNotesWithoutTemplateName() override;
  Enumerator<Note*>* GetNotesOfCloneGroup(const Uuid& cloneGroupId) override;
  Enumerator<Note*>* GetNotesMatching(const CriteriaList& criteria) override;
  Enumerator<Note*>* GetNotesWithTag(const String& tag) override;
  Enumerator<Note*>* GetNotesWithAnyTag(const Collection<String*>& tags) override;
  Enumerator<const TreeItem*>* GetTreeItems(const Uuid& sectionId, const Uuid& rootNoteId) override;
  Enumerator<const ChildItem*>* GetChildItems(const Uuid& sectionId, const Uuid& parentId) override;
  Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid& sectionId,
                                                    const Perspective& perspective) override;
  Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid& sectionId,
                                                    const Perspective& perspective,
                                                    const OrderSpec& order) override;
  Enumerator<const HeadingItem*>* GetHeadingItems(const Uuid& sectionId) override;
  Enumerator<const SearchItem*>* SearchItems(const String& query, const Uuid& sectionId) override;
  Enumerator<const SearchItem*>* SearchItemsWithoutExcerpts(const String& query,
                                                            const Uuid& sectionId, int32_t limit,
                                                            bool withUpdated) override;
  Enumerator<const SearchItem*>* SearchItems(const String& query, const Uuid& sectionId,
                                             int32_t limit, bool withUpdated) override;
  String* GetSearchExcerpt(const String& query, const Uuid& sectionId, const Uuid& noteId) override;
  uint32_t CountChildNotes(const Uuid& noteId) override;
  uint32_t CountTreeItems(const Uuid& sectionId, const Uuid& rootNoteId) override;
  int32_t GetLevelForNote(const Uuid& noteId) override;
  uint64_t GetStoredPosition(const Uuid& noteId) override;
  String* GetTreePath(const Uuid& noteId) override;
  uint64_t GetFirstChildPosition(const Uuid& parentId, const Uuid& sectionId) override;
  uint64_t GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) override;

  void OnPropertyChanged(Entity*) override {}
  void OnNotePropertyChanged(Note& note, const Uuid& attributeId) override;
  void OnCloneAdded(Note& source, Note& clone) override;

 private:
  UnitOfWork& Work() const;
  // Whether a pending write could change the stored position of the note.
  bool PositionsPending(const Uuid& noteId) const;
  // The mapper, after pending note changes are written.
  NoteMapper& FlushedMapper();
  NoteMapper& Mapper() const;
  NoteResultFactories& Results() const;
  bool IsNew(const Note& note) const;
  // The notes matching one criterion on a system attribute.
  Enumerator<Note*>* GetNotesWith(int32_t systemAttribute, Condition condition, const Value& value);
  void Post(DomainEventKind kind, const Note& note);
  // Registers the change and raises its events; nothing for a new note.
  void RaiseChangeEvents(Note& note, const Uuid& attributeId);
  // Gives the clone the source's values with the repository detached from it meanwhile.
  void CopyIntoClone(const Note& source, Note& clone);

  EntityManager* entityManager_;
  NoteValuesReplacer replacer_;
  const std::unique_ptr<NoteResultFactories>* results_ = nullptr;
};

}  // namespace KestrinCore

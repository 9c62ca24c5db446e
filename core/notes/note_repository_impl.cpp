#include "notes/note_repository_impl.h"

#include <vector>

#include "api/criteria.h"
#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "api/value.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/string_impl.h"
#include "notes/note_mapper.h"
#include "schema/system_attributes.h"
#include "search/note_result_factories.h"
#include "storage/domain_event_manager_impl.h"

namespace KestrinCore {

namespace {

// A replaced clone keeps its own Created and Legacy ID.
const std::vector<PocoUuid>& KeptCloneAttributes() {
  static const std::vector<PocoUuid> kept{
      PocoUuid(GetSystemAttributeId(SystemAttribute::Created)),
      PocoUuid(GetSystemAttributeId(SystemAttribute::LegacyId)),
  };
  return kept;
}

bool Is(const Uuid& attributeId, int32_t systemIndex) {
  return UuidToStdString(attributeId) == UuidToStdString(GetSystemAttributeId(systemIndex));
}

[[noreturn]] void NotOffered() { throw InvalidOperationException(); }

// Walks a list of borrowed notes that it owns.
class NoteListEnumerator : public Enumerator<Note*> {
 public:
  explicit NoteListEnumerator(DestroyableList<Note*>* notes) : notes_(notes) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (next_ >= notes_->GetCount()) return false;
    ++next_;
    return true;
  }
  Note* GetCurrent() override { return next_ == 0 ? nullptr : notes_->Get(next_ - 1); }

 private:
  DestroyingPtr<DestroyableList<Note*>> notes_;
  int32_t next_ = 0;
};

}  // namespace

NoteRepositoryImpl::NoteRepositoryImpl(EntityManager* entityManager)
    : entityManager_(entityManager), replacer_(KeptCloneAttributes()) {}

NoteResultFactories& NoteRepositoryImpl::Results() const {
  if (results_ == nullptr || !*results_) NotOffered();
  return **results_;
}

UnitOfWork& NoteRepositoryImpl::Work() const {
  UnitOfWork* work = entityManager_->GetUnitOfWork();
  if (work == nullptr) throw InvalidOperationException();
  return *work;
}

NoteMapper& NoteRepositoryImpl::Mapper() const {
  auto* mapper = dynamic_cast<NoteMapper*>(Work().GetMapper(EntityType::Note));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

NoteMapper& NoteRepositoryImpl::FlushedMapper() {
  if (Work().HasChanges(EntityType::Note)) {
    const ErrorCode result = entityManager_->Flush();
    if (result != ErrorCode::Success) throw CommitFailedException(result);
  }
  return Mapper();
}

bool NoteRepositoryImpl::IsNew(const Note& note) const {
  return Work().GetEntityState(&note) == EntityState::New;
}

void NoteRepositoryImpl::Post(DomainEventKind kind, const Note& note) {
  DomainEventManager* events = entityManager_->GetDomainEvents();
  if (events == nullptr) return;
  events->Post(kind, new EntityDomainEventArgs(note.GetId(), entityManager_));
}

void NoteRepositoryImpl::Add(Note* note) {
  // The listener comes first, so that the note's first changes already reach the repository.
  note->SetEventListener(this);
  Work().RegisterNew(note);
  Post(DomainEventKind::NoteAdded, *note);
}

void NoteRepositoryImpl::Remove(Note* note) {
  // A removed clone shares nothing with its group any more.
  if (NoteService* service = entityManager_->GetNoteService()) service->UncloneNote(note);
  note->SetEventListener(nullptr);
  Work().RegisterRemoved(note);
  Post(DomainEventKind::NoteRemoved, *note);
}

Note* NoteRepositoryImpl::Find(const Uuid& id) {
  if (id.IsNull()) return nullptr;
  if (Entity* loaded = Work().FindLoaded(id, EntityType::Note)) return dynamic_cast<Note*>(loaded);
  return entityManager_ ? dynamic_cast<Note*>(entityManager_->FindEntity(id, EntityType::Note))
                        : nullptr;
}

DestroyableList<Note*>* NoteRepositoryImpl::GetNotesReferencingResource(const Uuid& resourceId) {
  return FlushedMapper().GetNotesWithResource(resourceId);
}

DestroyableList<Note*>* NoteRepositoryImpl::GetTemplateNotes() {
  return FlushedMapper().GetTemplateNotes();
}

Note* NoteRepositoryImpl::GetFirstTopLevelNote(const Uuid& sectionId) {
  return FlushedMapper().FindFirstTopLevelNote(sectionId);
}

uint32_t NoteRepositoryImpl::CountTopLevelNotes() { return FlushedMapper().CountTopLevelNotes(); }

int32_t NoteRepositoryImpl::GetMaxTreeDepth() {
  return static_cast<int32_t>(FlushedMapper().GetMaxDepth());
}

bool NoteRepositoryImpl::HasNestedNotes(const Uuid& sectionId) {
  return !FlushedMapper().HasOnlyTopLevelNotes(sectionId);
}

bool NoteRepositoryImpl::ExistNotesMatching(const CriteriaList& criteria) {
  return FlushedMapper().CountNotesMatchingCriteria(criteria) > 0;
}

uint32_t NoteRepositoryImpl::CountNotesInSection(const Uuid& sectionId) {
  return static_cast<uint32_t>(FlushedMapper().CountNotesOfSection(sectionId));
}

uint32_t NoteRepositoryImpl::CountNotesMatching(const CriteriaList& criteria) {
  return static_cast<uint32_t>(FlushedMapper().CountNotesMatchingCriteria(criteria));
}

uint32_t NoteRepositoryImpl::CountNotesMatchingInSection(const CriteriaList& criteria,
                                                         const Uuid& sectionId) {
  return static_cast<uint32_t>(
      FlushedMapper().CountSectionNotesMatchingCriteria(criteria, sectionId));
}

Enumerator<Note*>* NoteRepositoryImpl::GetAllNotes() {
  const DestroyingPtr<CriteriaList> everything(CreateCriteriaList());
  return GetNotesMatching(*everything);
}
Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithContent() {
  return GetNotesWith(SystemAttribute::NoteContent, Condition::IsNotEmpty,
                      *GetNullValue(ValueType::Resource));
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithoutTemplateName() {
  return GetNotesWith(SystemAttribute::TemplateName, Condition::IsEmpty,
                      *GetNullValue(ValueType::Text));
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesOfCloneGroup(const Uuid& cloneGroupId) {
  const DestroyingPtr<Value> group(CreateUuidValue(cloneGroupId));
  return GetNotesWith(SystemAttribute::CloneGroup, Condition::Is, *group);
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesMatching(const CriteriaList& criteria) {
  return new NoteListEnumerator(FlushedMapper().GetNotesMatchingCriteria(criteria));
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithTag(const String& tag) {
  const DestroyingPtr<String> lowered(tag.ToLower());
  const DestroyingPtr<Value> text(CreateTextValue(*lowered));
  return GetNotesWith(SystemAttribute::Tags, Condition::Is, *text);
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithAnyTag(const Collection<String*>& tags) {
  const DestroyingPtr<Value> texts(CreateTextCollectionValue(tags));
  return GetNotesWith(SystemAttribute::Tags, Condition::HasAnyOf, *texts);
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWith(int32_t systemAttribute, Condition condition,
                                                    const Value& value) {
  const DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  const DestroyingPtr<Criterion> criterion(
      CreateCriterion(&GetSystemAttributeId(systemAttribute), condition, &value));
  if (!criterion) throw InvalidArgumentException();
  criteria->Add(*criterion);
  return GetNotesMatching(*criteria);
}

Enumerator<const TreeItem*>* NoteRepositoryImpl::GetTreeItems(const Uuid& sectionId,
                                                              const Uuid& rootNoteId) {
  return FlushedMapper().GetTreeItems(sectionId, rootNoteId);
}

Enumerator<const FilteredItem*>* NoteRepositoryImpl::GetFilteredItems(
    const Uuid& sectionId, const Perspective& perspective) {
  FlushedMapper();
  return Results().CreateFilteredItemEnumerator(sectionId, perspective, nullptr);
}

Enumerator<const FilteredItem*>* NoteRepositoryImpl::GetFilteredItems(
    const Uuid& sectionId, const Perspective& perspective, const OrderSpec& order) {
  FlushedMapper();
  return Results().CreateFilteredItemEnumerator(sectionId, perspective, &order);
}

Enumerator<const HeadingItem*>* NoteRepositoryImpl::GetHeadingItems(const Uuid& sectionId) {
  FlushedMapper();
  return Results().CreateHeadingItemEnumerator(sectionId);
}

// The searches read the index, which pending note changes do not reach: they write nothing.
Enumerator<const SearchItem*>* NoteRepositoryImpl::SearchItems(const String& query,
                                                               const Uuid& sectionId) {
  return Results().CreateSearchItemEnumerator(query.c_str(), sectionId, Nullable<int32_t>());
}

Enumerator<const SearchItem*>* NoteRepositoryImpl::SearchItems(const String& query,
                                                               const Uuid& sectionId,
                                                               int32_t limit) {
  return Results().CreateSearchItemEnumerator(query.c_str(), sectionId, limit);
}

uint32_t NoteRepositoryImpl::CountChildNotes(const Uuid& noteId) {
  return FlushedMapper().CountChildNotes(noteId);
}

int32_t NoteRepositoryImpl::GetLevelForNote(const Uuid& noteId) {
  // A failed write does not keep the question from being asked; a failed question answers 0.
  try {
    if (Work().HasChanges(EntityType::Note)) entityManager_->Flush();
  } catch (const std::exception&) {
  }
  try {
    return Mapper().GetLevelForNote(noteId);
  } catch (const std::exception&) {
    return 0;
  }
}

uint64_t NoteRepositoryImpl::GetStoredPosition(const Uuid& noteId) {
  return FlushedMapper().GetStoredPosition(noteId);
}

String* NoteRepositoryImpl::GetTreePath(const Uuid& noteId) {
  return new StringImpl(FlushedMapper().GetTreePath(noteId));
}

uint64_t NoteRepositoryImpl::GetFirstChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  return FlushedMapper().GetMinChildPosition(parentId, sectionId);
}

uint64_t NoteRepositoryImpl::GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) {
  return FlushedMapper().GetMaxChildPosition(parentId, sectionId);
}

void NoteRepositoryImpl::RaiseChangeEvents(Note& note, const Uuid& attributeId) {
  if (IsNew(note)) return;
  Work().RegisterDirty(&note);
  if (UuidToStdString(attributeId) ==
      UuidToStdString(GetVirtualAttributeId(VirtualAttribute::TreePosition))) {
    Post(DomainEventKind::NoteTreePositionChanged, note);
    return;
  }
  Post(DomainEventKind::NoteChanged, note);
  if (Is(attributeId, SystemAttribute::Form)) {
    Post(DomainEventKind::NoteFormChanged, note);
  } else if (Is(attributeId, SystemAttribute::IsLocked)) {
    Post(DomainEventKind::NoteLockChanged, note);
  } else if (Is(attributeId, SystemAttribute::Template)) {
    Post(DomainEventKind::NoteTemplateChanged, note);
  } else if (Is(attributeId, SystemAttribute::Attachments) ||
             Is(attributeId, SystemAttribute::ExternalContent)) {
    Post(DomainEventKind::NoteAttachmentsChanged, note);
  } else if (Is(attributeId, SystemAttribute::NoteContent)) {
    Post(DomainEventKind::NoteContentChanged, note);
  }
}

void NoteRepositoryImpl::CopyIntoClone(const Note& source, Note& clone) {
  clone.SetEventListener(nullptr);
  replacer_.ReplaceValues(source, clone);
  clone.SetEventListener(this);
}

void NoteRepositoryImpl::OnNotePropertyChanged(Note& note, const Uuid& attributeId) {
  RaiseChangeEvents(note, attributeId);
  if (Is(attributeId, SystemAttribute::Title)) {
    if (NoteService* service = entityManager_->GetNoteService()) {
      service->UpdateAutoTitleLinks(&note);
    }
  }
  const bool moved = UuidToStdString(attributeId) ==
                     UuidToStdString(GetVirtualAttributeId(VirtualAttribute::TreePosition));
  if (moved || !note.IsClone()) return;
  // The group's members are read from the database, so a new clone takes part once written.
  const DestroyingPtr<VectorList<Uuid*, DestroyReleasePolicy>> others(
      FlushedMapper().GetClones(note.GetId()));
  if (!others) return;
  for (int32_t i = 0; i < others->GetCount(); ++i) {
    Note* clone = Find(*others->Get(i));
    if (clone == nullptr || clone == &note) continue;
    CopyIntoClone(note, *clone);
    RaiseChangeEvents(*clone, attributeId);
  }
}

void NoteRepositoryImpl::OnCloneAdded(Note& source, Note& clone) {
  CopyIntoClone(source, clone);
  RaiseChangeEvents(clone, NullUuid());
  if (IsNew(clone)) return;
  Post(DomainEventKind::NoteAttachmentsChanged, clone);
  Post(DomainEventKind::NoteContentChanged, clone);
}

}  // namespace KestrinCore

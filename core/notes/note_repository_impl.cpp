/*
 * Answers questions about an entity manager's notes and turns changes to those notes into domain
 * events. Most questions go to the note mapper after pending note changes are flushed, so that the
 * database's answer includes them; filtered, heading and search items come from the result
 * factories instead. The repository is also the listener of the notes added to it: a changed note
 * is registered as dirty, its events are posted, links showing its title are updated, and its
 * values are copied into the other notes of its clone group. Copying runs with the clone's
 * listener detached, or each copy would set off the next.
 */
#include "notes/note_repository_impl.h"

#include <vector>

#include "api/criteria.h"
#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/note_list_items.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "api/value.h"
#include "api/values.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/string_impl.h"
#include "notes/note_impl.h"
#include "notes/note_mapper.h"
#include "schema/system_attributes.h"
#include "search/note_result_factories.h"
#include "storage/domain_event_manager_impl.h"

namespace KestrinCore {

namespace {

// A replaced clone keeps its own Created and Legacy ID.
const std::vector<PocoUuid>& KeptCloneAttributes() {
  // Filled at the first call, not at program start, so it does not depend on the order in which
  // static objects of different files are set up.
  static const std::vector<PocoUuid> kept{
      PocoUuid(GetSystemAttributeId(SystemAttribute::Created)),
      PocoUuid(GetSystemAttributeId(SystemAttribute::LegacyId)),
  };
  return kept;
}

// Asked at every change of every note: the ids are compared, not their texts.
bool Is(const Uuid& attributeId, int32_t systemIndex) {
  return PocoValueOf(GetSystemAttributeId(systemIndex)) == PocoValueOf(attributeId);
}

// The answer to questions that need the result factories while none are in place.
[[noreturn]] void NotOffered() { throw InvalidOperationException(); }

// Walks a list of borrowed notes that it owns.
class NoteListEnumerator : public Enumerator<Note*> {
 public:
  // Takes over the list and frees it with the enumerator. The constructor does not move, so
  // MoveNext has to be called before the first note is read.
  explicit NoteListEnumerator(DestroyableList<Note*>* notes) : notes_(notes) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (next_ >= notes_->GetCount()) return false;
    ++next_;
    return true;
  }
  // next_ is the number of notes passed so far, hence the step back by one. With two notes it runs
  // 0, 1, 2: nothing is current at 0, and after the last note MoveNext returns false and leaves
  // that note current.
  Note* GetCurrent() override { return next_ == 0 ? nullptr : notes_->Get(next_ - 1); }

 private:
  DestroyingPtr<DestroyableList<Note*>> notes_;
  int32_t next_ = 0;
};

}  // namespace

NoteRepositoryImpl::NoteRepositoryImpl(EntityManager* entityManager)
    : entityManager_(entityManager), replacer_(KeptCloneAttributes()) {}

// Checked at each call and not once at construction, so factories put in place later are found.
// There are two levels to check: the pointer to the holder and what the holder contains.
NoteResultFactories& NoteRepositoryImpl::Results() const {
  if (results_ == nullptr || !*results_) NotOffered();
  return **results_;
}

// Asked of the entity manager each time and never kept. Callers get a reference and need no null
// check of their own.
UnitOfWork& NoteRepositoryImpl::Work() const {
  UnitOfWork* work = entityManager_->GetUnitOfWork();
  if (work == nullptr) throw InvalidOperationException();
  return *work;
}

// The cast gives null both for a missing mapper and for one of another type, so one test covers
// both.
NoteMapper& NoteRepositoryImpl::Mapper() const {
  auto* mapper = dynamic_cast<NoteMapper*>(Work().GetMapper(EntityType::Note));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

// For questions answered from the database. Without the flush, notes added, moved or changed since
// the last write would be missing from the answer or counted with old values. With no pending note
// change nothing is written, so repeated questions cost no extra write.
NoteMapper& NoteRepositoryImpl::FlushedMapper() {
  if (Work().HasChanges(EntityType::Note)) {
    const ErrorCode result = entityManager_->Flush();
    // A failed write ends the question with its error code; answering from rows known to be out of
    // date would mislead the caller.
    if (result != ErrorCode::Success) throw CommitFailedException(result);
  }
  return Mapper();
}

bool NoteRepositoryImpl::IsNew(const Note& note) const {
  return Work().GetEntityState(&note) == EntityState::New;
}

void NoteRepositoryImpl::Post(DomainEventKind kind, const Note& note) {
  DomainEventManager* events = entityManager_->GetDomainEvents();
  // Without an event manager the repository still works, and changes simply go unannounced.
  if (events == nullptr) return;
  // The event names the note by id together with its entity manager, so a handler looks the note
  // up for itself.
  events->Post(kind, new EntityDomainEventArgs(note.GetId(), entityManager_));
}

void NoteRepositoryImpl::Add(Note* note) try {
  const InterfaceScope interfaceScope;
  // The listener comes first, so that the note's first changes already reach the repository.
  note->SetEventListener(this);
  // Registered before the event is posted, so a handler of NoteAdded finds the note known to the
  // unit of work.
  Work().RegisterNew(note);
  Post(DomainEventKind::NoteAdded, *note);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::Add");
}

void NoteRepositoryImpl::Remove(Note* note) try {
  // The order matters. The note leaves its clone group while the repository still listens, so
  // changes made by that are recorded. Then the listener goes, and only after that is the note
  // registered as removed; a later change to the object would otherwise reach RaiseChangeEvents
  // and register it as dirty.
  const InterfaceScope interfaceScope;
  // A removed clone shares nothing with its group any more.
  if (NoteService* service = entityManager_->GetNoteService()) service->UncloneNote(note);
  note->SetEventListener(nullptr);
  Work().RegisterRemoved(note);
  Post(DomainEventKind::NoteRemoved, *note);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::Remove");
}

Note* NoteRepositoryImpl::Find(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  if (id.IsNull()) return nullptr;
  // A note already held by the unit of work comes back as the same object, unsaved changes
  // included, so callers never work on two copies of one note.
  if (Entity* loaded = Work().FindLoaded(id, EntityType::Note)) return dynamic_cast<Note*>(loaded);
  return entityManager_ ? dynamic_cast<Note*>(entityManager_->FindEntity(id, EntityType::Note))
                        : nullptr;
} catch (...) {
  // No value is returned after this call, here or in the other handlers of methods with a result,
  // so GuardInterfaceFailure must not return. If it did, the function would end without a value,
  // which is undefined behaviour.
  GuardInterfaceFailure("NoteRepository::Find");
}

DestroyableList<Note*>* NoteRepositoryImpl::GetNotesReferencingResource(
    const Uuid& resourceId) try {
  const InterfaceScope interfaceScope;
  // The references are read from the database, so a picture added to a note a moment ago is found
  // only because the flush comes first.
  return FlushedMapper().GetNotesWithResource(resourceId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesReferencingResource");
}

DestroyableList<Note*>* NoteRepositoryImpl::GetTemplateNotes() try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().GetTemplateNotes();
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetTemplateNotes");
}

Note* NoteRepositoryImpl::GetFirstTopLevelNote(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().FindFirstTopLevelNote(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetFirstTopLevelNote");
}

uint32_t NoteRepositoryImpl::CountTopLevelNotes() try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().CountTopLevelNotes();
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountTopLevelNotes");
}

int32_t NoteRepositoryImpl::GetMaxTreeDepth() try {
  const InterfaceScope interfaceScope;
  return static_cast<int32_t>(FlushedMapper().GetMaxDepth());
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetMaxTreeDepth");
}

bool NoteRepositoryImpl::HasNestedNotes(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return !FlushedMapper().HasOnlyTopLevelNotes(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::HasNestedNotes");
}

bool NoteRepositoryImpl::ExistNotesMatching(const CriteriaList& criteria) try {
  const InterfaceScope interfaceScope;
  // Uses the same count as CountNotesMatching, so the two cannot disagree about the same criteria.
  return FlushedMapper().CountNotesMatchingCriteria(criteria) > 0;
} catch (...) {
  GuardInterfaceFailure("NoteRepository::ExistNotesMatching");
}

uint32_t NoteRepositoryImpl::CountNotesInSection(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return static_cast<uint32_t>(FlushedMapper().CountNotesOfSection(sectionId));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountNotesInSection");
}

uint32_t NoteRepositoryImpl::CountNotesMatching(const CriteriaList& criteria) try {
  const InterfaceScope interfaceScope;
  return static_cast<uint32_t>(FlushedMapper().CountNotesMatchingCriteria(criteria));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountNotesMatching");
}

uint32_t NoteRepositoryImpl::CountNotesMatchingInSection(const CriteriaList& criteria,
                                                         const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return static_cast<uint32_t>(
      FlushedMapper().CountSectionNotesMatchingCriteria(criteria, sectionId));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountNotesMatchingInSection");
}

Enumerator<Note*>* NoteRepositoryImpl::GetAllNotes() try {
  const InterfaceScope interfaceScope;
  // A list without criteria excludes nothing. It can be freed on return because the enumerator
  // walks a finished list of notes and no longer needs it.
  const DestroyingPtr<CriteriaList> everything(CreateCriteriaList());
  return GetNotesMatching(*everything);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetAllNotes");
}
Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithContent() try {
  const InterfaceScope interfaceScope;
  // "Is not empty" compares with nothing, so a null value stands in for the operand and tells no
  // more than the type, here Resource. GetNotesWithoutTemplateName does the same with Text.
  return GetNotesWith(SystemAttribute::NoteContent, Condition::IsNotEmpty,
                      *GetNullValue(ValueType::Resource));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesWithContent");
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithoutTemplateName() try {
  const InterfaceScope interfaceScope;
  return GetNotesWith(SystemAttribute::TemplateName, Condition::IsEmpty,
                      *GetNullValue(ValueType::Text));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesWithoutTemplateName");
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesOfCloneGroup(const Uuid& cloneGroupId) try {
  const InterfaceScope interfaceScope;
  const DestroyingPtr<Value> group(CreateUuidValue(cloneGroupId));
  return GetNotesWith(SystemAttribute::CloneGroup, Condition::Is, *group);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesOfCloneGroup");
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesMatching(const CriteriaList& criteria) try {
  const InterfaceScope interfaceScope;
  // The enumerator becomes the owner of the mapper's list. The list is fetched before the walk
  // begins, so notes that a caller changes on the way neither join nor leave it.
  return new NoteListEnumerator(FlushedMapper().GetNotesMatchingCriteria(criteria));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesMatching");
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithTag(const String& tag) try {
  const InterfaceScope interfaceScope;
  // The tag is lowered before the comparison, so "Work" and "work" ask the same question.
  const DestroyingPtr<String> lowered(tag.ToLower());
  const DestroyingPtr<Value> text(CreateTextValue(*lowered));
  return GetNotesWith(SystemAttribute::Tags, Condition::Is, *text);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesWithTag");
}

Enumerator<Note*>* NoteRepositoryImpl::GetNotesWithAnyTag(const Collection<String*>& tags) try {
  const InterfaceScope interfaceScope;
  const DestroyingPtr<Value> texts(CreateTextCollectionValue(tags));
  return GetNotesWith(SystemAttribute::Tags, Condition::HasAnyOf, *texts);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetNotesWithAnyTag");
}

// Shared by the questions about a single system attribute: it wraps the condition in a list of one
// criterion. The criterion and the list live until GetNotesMatching has returned, by which time
// the notes are already collected.
Enumerator<Note*>* NoteRepositoryImpl::GetNotesWith(int32_t systemAttribute, Condition condition,
                                                    const Value& value) {
  const DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  const DestroyingPtr<Criterion> criterion(
      CreateCriterion(&GetSystemAttributeId(systemAttribute), condition, &value));
  // No criterion comes back for a combination that cannot be built. It is refused here, since an
  // empty list would match all notes.
  if (!criterion) throw InvalidArgumentException();
  criteria->Add(*criterion);
  return GetNotesMatching(*criteria);
}

Enumerator<const TreeItem*>* NoteRepositoryImpl::GetTreeItems(const Uuid& sectionId,
                                                              const Uuid& rootNoteId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().GetTreeItems(sectionId, rootNoteId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetTreeItems");
}

Enumerator<const ChildItem*>* NoteRepositoryImpl::GetChildItems(const Uuid& sectionId,
                                                                const Uuid& parentId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().GetChildItems(sectionId, parentId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetChildItems");
}

Enumerator<const FilteredItem*>* NoteRepositoryImpl::GetFilteredItems(
    const Uuid& sectionId, const Perspective& perspective) try {
  const InterfaceScope interfaceScope;
  // Called for its flush alone; the mapper it returns is not used. The factories read the database
  // themselves and would otherwise miss pending changes.
  FlushedMapper();
  // The null pointer says that the caller gave no order; the overload below passes the address of
  // one.
  return Results().CreateFilteredItemEnumerator(sectionId, perspective, nullptr);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetFilteredItems");
}

Enumerator<const FilteredItem*>* NoteRepositoryImpl::GetFilteredItems(
    const Uuid& sectionId, const Perspective& perspective, const OrderSpec& order) try {
  const InterfaceScope interfaceScope;
  FlushedMapper();
  return Results().CreateFilteredItemEnumerator(sectionId, perspective, &order);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetFilteredItems");
}

Enumerator<const HeadingItem*>* NoteRepositoryImpl::GetHeadingItems(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  // As with the filtered items, only the flush is wanted here.
  FlushedMapper();
  return Results().CreateHeadingItemEnumerator(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetHeadingItems");
}

// The searches read the index, which pending note changes do not reach: they write nothing.
Enumerator<const SearchItem*>* NoteRepositoryImpl::SearchItems(const String& query,
                                                               const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  // The empty Nullable means no limit. The two flags after it ask for excerpts and for the updated
  // time, and the null id at the end leaves the search open to more than one note.
  return Results().CreateSearchItemEnumerator(query.c_str(), sectionId, Nullable<int32_t>(), true,
                                              true, NullUuid());
} catch (...) {
  GuardInterfaceFailure("NoteRepository::SearchItems");
}

Enumerator<const SearchItem*>* NoteRepositoryImpl::SearchItems(const String& query,
                                                               const Uuid& sectionId, int32_t limit,
                                                               bool withUpdated) try {
  const InterfaceScope interfaceScope;
  return Results().CreateSearchItemEnumerator(query.c_str(), sectionId, limit, true, withUpdated,
                                              NullUuid());
} catch (...) {
  GuardInterfaceFailure("NoteRepository::SearchItems");
}

Enumerator<const SearchItem*>* NoteRepositoryImpl::SearchItemsWithoutExcerpts(
    const String& query, const Uuid& sectionId, int32_t limit, bool withUpdated) try {
  const InterfaceScope interfaceScope;
  // The false turns off the excerpts; the other arguments are those of SearchItems with a limit.
  return Results().CreateSearchItemEnumerator(query.c_str(), sectionId, limit, false, withUpdated,
                                              NullUuid());
} catch (...) {
  GuardInterfaceFailure("NoteRepository::SearchItemsWithoutExcerpts");
}

String* NoteRepositoryImpl::GetSearchExcerpt(const String& query, const Uuid& sectionId,
                                             const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  // The same search narrowed to one note and one hit, with the excerpt but without the updated
  // time.
  const DestroyingPtr<Enumerator<const SearchItem*>> hit(
      Results().CreateSearchItemEnumerator(query.c_str(), sectionId, 1, true, false, noteId));
  // A note that the query does not hit gives an empty string, not null, so the caller always
  // receives a string to destroy.
  return new StringImpl(hit->MoveNext() ? hit->GetCurrent()->GetExcerpt().c_str() : "");
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetSearchExcerpt");
}

uint32_t NoteRepositoryImpl::CountChildNotes(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().CountChildNotes(noteId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountChildNotes");
}

uint32_t NoteRepositoryImpl::CountTreeItems(const Uuid& sectionId, const Uuid& rootNoteId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().CountTreeItems(sectionId, rootNoteId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::CountTreeItems");
}

int32_t NoteRepositoryImpl::GetLevelForNote(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  // A failed write does not keep the question from being asked; a failed question answers 0.
  try {
    // This does by hand what FlushedMapper does, because that would throw when the write fails and
    // the level would never be asked for. The level then comes from the rows as last stored.
    if (Work().HasChanges(EntityType::Note)) entityManager_->Flush();
  } catch (const std::exception&) {
    LogCurrentException("NoteRepository::GetLevelForNote");
  }
  try {
    return Mapper().GetLevelForNote(noteId);
  } catch (const std::exception&) {
    LogCurrentException("NoteRepository::GetLevelForNote");
    // A result of 0 can therefore also mean that the query failed; the log tells the two apart.
    return 0;
  }
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetLevelForNote");
}

// Tells whether the stored position of the note could differ after a flush. When in doubt it says
// yes, since a needless write costs only time and a missed one gives a wrong position. If, say,
// three notes are pending with changed titles alone, the answer is no and nothing is written.
bool NoteRepositoryImpl::PositionsPending(const Uuid& noteId) const {
  UnitOfWork& work = Work();
  if (!work.HasChanges(EntityType::Note)) return false;
  // Looks only at the note asked about: its own pending removal has to be written before its row
  // is read. The removal of another note is not a reason to flush.
  if (Entity* loaded = work.FindLoaded(noteId, EntityType::Note);
      loaded != nullptr && work.GetEntityState(loaded) == EntityState::Removed) {
    return true;
  }
  DestroyingPtr<Enumerator<Entity*>> added(work.GetNewEntities(EntityType::Note));
  // One new note is enough, whichever it is, because placing it can shift the positions of others.
  if (added->MoveNext()) return true;
  DestroyingPtr<Enumerator<Entity*>> changed(work.GetDirtyEntities(EntityType::Note));
  while (changed->MoveNext()) {
    const auto* note = dynamic_cast<const NoteImpl*>(changed->GetCurrent());
    // An entity that is not a NoteImpl cannot be asked whether it was moved, so it counts as
    // moved.
    if (note == nullptr || note->HasNewPosition()) return true;
  }
  return false;
}

uint64_t NoteRepositoryImpl::GetStoredPosition(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  // Only new and newly placed notes move stored positions. A note whose values or section
  // alone changed keeps its row's position, so a move's branch need not be written twice.
  if (!PositionsPending(noteId)) return Mapper().GetStoredPosition(noteId);
  return FlushedMapper().GetStoredPosition(noteId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetStoredPosition");
}

String* NoteRepositoryImpl::GetTreePath(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  return new StringImpl(FlushedMapper().GetTreePath(noteId));
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetTreePath");
}

uint64_t NoteRepositoryImpl::GetFirstChildPosition(const Uuid& parentId,
                                                   const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().GetMinChildPosition(parentId, sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetFirstChildPosition");
}

uint64_t NoteRepositoryImpl::GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().GetMaxChildPosition(parentId, sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::GetLastChildPosition");
}

void NoteRepositoryImpl::RaiseChangeEvents(Note& note, const Uuid& attributeId) {
  // A note not yet written needs neither step: it is already registered as new, and NoteAdded has
  // announced it. Its changes go out with its first write.
  if (IsNew(note)) return;
  // Comes before the events, so a handler that puts a question to the repository makes
  // FlushedMapper write this change first.
  Work().RegisterDirty(&note);
  const Uuid& treePosition = GetVirtualAttributeId(VirtualAttribute::TreePosition);
  if (PocoValueOf(treePosition) == PocoValueOf(attributeId)) {
    // A move posts this event alone, without NoteChanged, so listeners to content changes are not
    // woken by reordering.
    Post(DomainEventKind::NoteTreePositionChanged, note);
    return;
  }
  // Any other change posts NoteChanged first and then at most one event of a narrower kind.
  // Changed content gives NoteChanged and NoteContentChanged; a changed title gives NoteChanged
  // only. A null attribute id matches none of the branches and so gives the general event by
  // itself.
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
  // With the listener attached, each copied value would come back to OnNotePropertyChanged, which
  // would copy the clone into its group again, the source included. While it is detached nothing
  // is registered or announced, so the caller has to run RaiseChangeEvents for the clone
  // afterwards.
  clone.SetEventListener(nullptr);
  replacer_.ReplaceValues(source, clone);
  clone.SetEventListener(this);
}

void NoteRepositoryImpl::OnNotePropertyChanged(Note& note, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // The changed note is registered as dirty first, because the flush further down has to write
  // this change before the clone group is read.
  RaiseChangeEvents(note, attributeId);
  if (Is(attributeId, SystemAttribute::Title)) {
    if (NoteService* service = entityManager_->GetNoteService()) {
      service->UpdateAutoTitleLinks(&note);
    }
  }
  // Clones share values but not places: each keeps its own position in the tree, so a move stops
  // here.
  const bool moved = PocoValueOf(GetVirtualAttributeId(VirtualAttribute::TreePosition)) ==
                     PocoValueOf(attributeId);
  if (moved || !note.IsClone()) return;
  // The group's members are read from the database, so a new clone takes part once written.
  const DestroyingPtr<VectorList<Uuid*, DestroyReleasePolicy>> others(
      FlushedMapper().GetClones(note.GetId()));
  // No list means that there are no other notes to bring in line.
  if (!others) return;
  for (int32_t i = 0; i < others->GetCount(); ++i) {
    Note* clone = Find(*others->Get(i));
    // Skips ids that no longer lead to a note, and the note itself, which must not be copied onto
    // itself.
    if (clone == nullptr || clone == &note) continue;
    // All values are copied, not just the changed one, except those the replacer keeps. In a group
    // of A, B and C, a new title on A is copied to B and to C, and each of the two is then
    // registered as dirty and gets its own NoteChanged.
    CopyIntoClone(note, *clone);
    RaiseChangeEvents(*clone, attributeId);
  }
} catch (...) {
  GuardInterfaceFailure("NoteRepository::OnNotePropertyChanged");
}

void NoteRepositoryImpl::OnCloneAdded(Note& source, Note& clone) try {
  const InterfaceScope interfaceScope;
  CopyIntoClone(source, clone);
  // The null id stands for a change of the whole note: it registers the clone as dirty and posts
  // NoteChanged without a narrower event.
  RaiseChangeEvents(clone, NullUuid());
  // A clone not yet written has received its values but raises no events, in line with
  // RaiseChangeEvents, which returned early for it.
  if (IsNew(clone)) return;
  // Attachments and content were replaced along with the rest, and the null id could not say so,
  // so their events are posted by hand.
  Post(DomainEventKind::NoteAttachmentsChanged, clone);
  Post(DomainEventKind::NoteContentChanged, clone);
} catch (...) {
  GuardInterfaceFailure("NoteRepository::OnCloneAdded");
}

}  // namespace KestrinCore

#include "notes/outline_service_impl.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/tree_item.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "notes/local_branch_copier.h"
#include "notes/note_impl.h"
#include "notes/note_mapper.h"
#include "notes/outline_impl.h"
#include "storage/entity_id_maps.h"
#include "storage/mapped_entity_resolver.h"

namespace KestrinCore {

namespace {

// Ends the walk up from a parent in a damaged file whose parents form a cycle.
constexpr int kMaxAncestorSteps = NoteMapper::kMaxTreeWalkDepth;

bool IsKnown(NoteDestination destination) {
  return IsChildNoteDestination(destination) || IsSiblingNoteDestination(destination);
}

void CheckKnown(NoteDestination destination) {
  if (!IsKnown(destination)) throw std::runtime_error("AccessInvalidNullableObject");
}

// The note that becomes the parent of what is placed at the destination.
Note& NewParent(Note& target, NoteDestination destination) {
  if (IsChildNoteDestination(destination)) return target;
  Note* parent = target.IsRoot() ? nullptr : target.GetParent();
  if (parent == nullptr) throw InvalidArgumentException("The target has no parent");
  return *parent;
}

// Refuses the move when a moved note is the new parent or one of its ancestors: the branch
// would leave the tree and drop out of sight.
void CheckNotUnderItself(const std::vector<Note*>& moved, const Note& parent) {
  std::set<std::string> ids;
  for (const Note* note : moved) ids.insert(UuidToStdString(note->GetId()));
  const Note* ancestor = &parent;
  for (int steps = 0; ancestor != nullptr && !ancestor->IsRoot(); ++steps) {
    if (ids.count(UuidToStdString(ancestor->GetId())) != 0 || steps > kMaxAncestorSteps) {
      throw InvalidArgumentException("A note cannot be moved below itself or its own notes");
    }
    ancestor = ancestor->GetParent();
  }
}

// The resolver, the duplicating resource service and the copier of one copy operation.
struct CopyRun {
  CopyRun(EntityManager& entityManager, OutlineService& outlines)
      : resources(entityManager.GetResourceService(), &maps),
        copier(entityManager, outlines, entityManager.GetResourceService() ? &resources : nullptr),
        resolver(&maps, MappedEntityResolver::kPassThrough) {}

  EntityIdMaps maps;
  MappedResourceService resources;
  LocalBranchCopier copier;
  MappedEntityResolver resolver;
};

}  // namespace

void OutlineServiceImpl::FlushNotes() {
  UnitOfWork* work = entityManager_->GetUnitOfWork();
  if (work == nullptr || !work->HasChanges(EntityType::Note)) return;
  const ErrorCode result = entityManager_->Flush();
  if (result != ErrorCode::Success) throw CommitFailedException(result);
}

NoteMapper& OutlineServiceImpl::Mapper() const {
  UnitOfWork* work = entityManager_->GetUnitOfWork();
  auto* mapper = work ? dynamic_cast<NoteMapper*>(work->GetMapper(EntityType::Note)) : nullptr;
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

std::vector<PocoUuid> OutlineServiceImpl::BranchIds(Note& note) {
  NoteRepository* notes = entityManager_->GetNoteRepository();
  Outline* from = note.GetOutline();
  if (notes == nullptr || from == nullptr) throw InvalidOperationException();
  std::vector<PocoUuid> branch;
  DestroyingPtr<Enumerator<const TreeItem*>> items(
      notes->GetTreeItems(from->GetSectionId(), note.GetId()));
  while (items->MoveNext()) branch.emplace_back(items->GetCurrent()->GetId());
  return branch;
}

void OutlineServiceImpl::Place(Note& note, Note& target, NoteDestination destination,
                               const std::vector<PocoUuid>* branch) {
  Outline* from = note.GetOutline();
  Outline* to = target.GetOutline();
  if (from == nullptr || to == nullptr) throw InvalidArgumentException();
  if (from != to) {
    // What is pending goes out before the branch changes section; the placing below then reads
    // its neighbour's position without writing the branch in its old place first.
    if (destination == NoteDestination::Before || destination == NoteDestination::After) {
      (void)target.GetPosition();
    }
    // The whole branch changes section with its top note.
    NoteRepository* notes = entityManager_->GetNoteRepository();
    if (notes == nullptr) throw InvalidOperationException();
    const std::vector<PocoUuid> read =
        branch == nullptr ? BranchIds(note) : std::vector<PocoUuid>();
    for (const PocoUuid& id : branch == nullptr ? read : *branch) {
      if (auto* member = dynamic_cast<NoteImpl*>(notes->Find(id))) member->SetOutline(to);
    }
  }
  switch (destination) {
    case NoteDestination::Before:
      to->MoveBefore(&note, &target);
      break;
    case NoteDestination::After:
      to->MoveAfter(&note, &target);
      break;
    case NoteDestination::FirstChild:
      to->MoveToFirstChild(&note, &target);
      break;
    default:
      to->MoveToLastChild(&note, &target);
      break;
  }
}

void OutlineServiceImpl::MoveNote(Note* note, Note* target, NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || target == nullptr || note->IsRoot()) throw InvalidArgumentException();
  CheckKnown(destination);
  FlushNotes();
  CheckNotUnderItself({note}, NewParent(*target, destination));
  Place(*note, *target, destination);
} catch (...) {
  GuardInterfaceFailure("OutlineService::MoveNote");
}

void OutlineServiceImpl::MoveNotes(const List<Uuid*>& noteIds, Note* target,
                                   NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  if (target == nullptr) throw InvalidArgumentException();
  CheckKnown(destination);
  FlushNotes();
  NoteRepository* notes = entityManager_->GetNoteRepository();
  if (notes == nullptr) throw InvalidOperationException();
  std::vector<Note*> moved;
  DestroyingPtr<Enumerator<Uuid*>> each(noteIds.GetEnumerator());
  while (each->MoveNext()) {
    Note* note = each->GetCurrent() ? notes->Find(*each->GetCurrent()) : nullptr;
    if (note != nullptr && !note->IsRoot()) moved.push_back(note);
  }
  if (moved.empty()) return;
  // All or nothing: one refused note keeps the others where they are.
  CheckNotUnderItself(moved, NewParent(*target, destination));
  // The branches of notes that change section are read before anything moves: a read writes
  // the pending changes first, which would make every further move cost the whole run so far.
  // One walk over each source section serves all of its notes; a walk per note would read the
  // section once for every note.
  std::vector<std::vector<PocoUuid>> branches(moved.size());
  std::map<std::string, std::vector<size_t>> bySection;
  for (size_t i = 0; i < moved.size(); ++i)
    if (moved[i]->GetOutline() != target->GetOutline())
      bySection[UuidToStdString(moved[i]->GetOutline()->GetSectionId())].push_back(i);
  for (const auto& [section, indexes] : bySection) {
    std::vector<std::pair<PocoUuid, int32_t>> items;
    {
      DestroyingPtr<Enumerator<const TreeItem*>> walk(
          notes->GetTreeItems(moved[indexes.front()]->GetOutline()->GetSectionId(), NullUuid()));
      while (walk->MoveNext())
        items.emplace_back(walk->GetCurrent()->GetId(), walk->GetCurrent()->GetDepth());
    }
    std::map<std::string, size_t> position;
    for (size_t k = 0; k < items.size(); ++k) position.emplace(items[k].first.ToStdString(), k);
    for (size_t i : indexes) {
      const auto found = position.find(UuidToStdString(moved[i]->GetId()));
      if (found == position.end()) {
        branches[i] = BranchIds(*moved[i]);
        continue;
      }
      const int32_t depth = items[found->second].second;
      for (size_t k = found->second;
           k < items.size() && (k == found->second || items[k].second > depth); ++k)
        branches[i].push_back(items[k].first);
    }
  }
  Note* previous = nullptr;
  for (size_t i = 0; i < moved.size(); ++i) {
    Note* note = moved[i];
    const std::vector<PocoUuid>* branch =
        note->GetOutline() != target->GetOutline() ? &branches[i] : nullptr;
    // Each further note follows the one before, so the list keeps its order.
    if (previous == nullptr) {
      Place(*note, *target, destination, branch);
    } else {
      Place(*note, *previous, NoteDestination::After, branch);
    }
    previous = note;
  }
} catch (...) {
  GuardInterfaceFailure("OutlineService::MoveNotes");
}

Fallible<Note>* OutlineServiceImpl::CopyBranch(Note* note, Note* target,
                                               NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || target == nullptr) throw InvalidArgumentException();
  if (!IsKnown(destination)) return new FallibleImpl<Note>(ErrorCode::InvalidArgument);
  CopyRun run(*entityManager_, *this);
  DestroyingPtr<Fallible<Note>> result(
      run.copier.Copy(*note, *target, destination, CopyDepth::WithDescendants));
  run.copier.ReplaceReferences(run.resolver);
  return result.release();
} catch (...) {
  GuardInterfaceFailure("OutlineService::CopyBranch");
}

Fallible<Note>* OutlineServiceImpl::CopyList(const List<Uuid*>& noteIds, Note* target,
                                             NoteDestination destination, CopyDepth depth) {
  if (target == nullptr) throw InvalidArgumentException();
  if (!IsKnown(destination)) return new FallibleImpl<Note>(ErrorCode::InvalidArgument);
  CopyRun run(*entityManager_, *this);
  DestroyingPtr<Fallible<Note>> result(run.copier.CopyList(noteIds, *target, destination, depth));
  // Also after a missing id: the copies made stay, and their markup must show the pictures they
  // own, or a clean-up after the original goes would take those pictures with it.
  run.copier.ReplaceReferences(run.resolver);
  return result.release();
}

Fallible<Note>* OutlineServiceImpl::CopyBranches(const List<Uuid*>& noteIds, Note* target,
                                                 NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  return CopyList(noteIds, target, destination, CopyDepth::WithDescendants);
} catch (...) {
  GuardInterfaceFailure("OutlineService::CopyBranches");
}

Fallible<Note>* OutlineServiceImpl::CopyNotes(const List<Uuid*>& noteIds, Note* target,
                                              NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  return CopyList(noteIds, target, destination, CopyDepth::NoteOnly);
} catch (...) {
  GuardInterfaceFailure("OutlineService::CopyNotes");
}

Fallible<Note>* OutlineServiceImpl::CloneNotes(const List<Uuid*>& noteIds, Note* target,
                                               NoteDestination destination) try {
  const InterfaceScope interfaceScope;
  if (target == nullptr) throw InvalidArgumentException();
  if (!IsKnown(destination)) return new FallibleImpl<Note>(ErrorCode::InvalidArgument);
  Outline* outline = target->GetOutline();
  NoteRepository* notes = entityManager_->GetNoteRepository();
  if (outline == nullptr || notes == nullptr) throw InvalidOperationException();
  Note* first = nullptr;
  Note* previous = nullptr;
  DestroyingPtr<Enumerator<Uuid*>> each(noteIds.GetEnumerator());
  while (each->MoveNext()) {
    Note* source = each->GetCurrent() ? notes->Find(*each->GetCurrent()) : nullptr;
    if (source == nullptr) return new FallibleImpl<Note>(ErrorCode::NoteNotFound);
    // Each further clone follows the one before, so the list keeps its order.
    Note* clone =
        previous ? outline->AddAfter(previous) : AddAtDestination(*outline, *target, destination);
    source->AddClone(*clone);
    previous = clone;
    if (first == nullptr) first = clone;
  }
  return new FallibleImpl<Note>(first);
} catch (...) {
  GuardInterfaceFailure("OutlineService::CloneNotes");
}

void OutlineServiceImpl::SortSiblings(Note* note) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || note->IsRoot() || note->GetOutline() == nullptr) return;
  auto* impl = dynamic_cast<NoteImpl*>(note);
  if (impl == nullptr) throw InvalidArgumentException();
  FlushNotes();
  // The new positions go straight to the table, where every position read comes from.
  Mapper().SortChildrenByTitle(note->GetOutline()->GetSectionId(), impl->GetParentId());
} catch (...) {
  GuardInterfaceFailure("OutlineService::SortSiblings");
}

String* OutlineServiceImpl::GetNoteLineage(Note* note) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || note->IsRoot()) return new StringImpl("");
  FlushNotes();
  return new StringImpl(Mapper().GetAncestorTitlePath(note->GetId(), "\\"));
} catch (...) {
  GuardInterfaceFailure("OutlineService::GetNoteLineage");
}

int32_t OutlineServiceImpl::GetNoteTreePosition(Note* note) try {
  const InterfaceScope interfaceScope;
  try {
    FlushNotes();
  } catch (...) {
    // The position of the stored row still answers.
    LogCurrentException("OutlineService::GetNoteTreePosition");
  }
  try {
    if (note == nullptr || note->GetOutline() == nullptr) return 0;
    return static_cast<int32_t>(
        Mapper().GetNoteTreePosition(note->GetId(), note->GetOutline()->GetSectionId()));
  } catch (...) {
    LogCurrentException("OutlineService::GetNoteTreePosition");
    return 0;
  }
} catch (...) {
  GuardInterfaceFailure("OutlineService::GetNoteTreePosition");
}

}  // namespace KestrinCore

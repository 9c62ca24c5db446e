#include "notes/outline_impl.h"

#include "api/note_repository.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "notes/note_mapper.h"

namespace KestrinCore {

namespace {

// Wanted positions are 32-bit, as the renumbering statements write them.
uint64_t Wanted(uint64_t position) { return static_cast<uint32_t>(position); }

NoteImpl& AsNoteImpl(Note& note) {
  auto* impl = dynamic_cast<NoteImpl*>(&note);
  if (impl == nullptr) throw InvalidArgumentException();
  return *impl;
}

}  // namespace

OutlineImpl::OutlineImpl(EntityManager* entityManager, const Uuid& sectionId)
    : entityManager_(entityManager), sectionId_(sectionId), root_(this) {}

NoteRepository& OutlineImpl::Notes() const {
  NoteRepository* notes = entityManager_ ? entityManager_->GetNoteRepository() : nullptr;
  if (notes == nullptr) throw InvalidOperationException();
  return *notes;
}

NoteImpl* OutlineImpl::Register(NoteImpl* note, uint64_t wanted) {
  Notes().Add(note);
  note->SetNewPosition(Wanted(wanted));
  // A note just made has no children yet.
  made_[PocoValueOf(note->GetId())] = MadeChild{PocoValueOf(note->GetId()), 0};
  return note;
}

std::optional<uint64_t> OutlineImpl::RememberedLastPosition(const Poco::UUID& parentId) {
  const auto found = made_.find(parentId);
  if (found == made_.end()) return std::nullopt;
  UnitOfWork* work = entityManager_ ? entityManager_->GetUnitOfWork() : nullptr;
  const PocoUuid lastId(found->second.lastId);
  const Entity* last = work ? work->FindLoaded(lastId, EntityType::Note) : nullptr;
  if (last == nullptr || work->GetEntityState(last) != EntityState::New) {
    // Mostly a write of the pending notes, which ends every entry at once.
    made_.clear();
    return std::nullopt;
  }
  return found->second.position;
}

void OutlineImpl::RememberMade(const NoteImpl& note, const Poco::UUID& parentId, uint64_t wanted) {
  // The mapper writes an append one step past the group's last stored position.
  const uint64_t position = wanted - 1 + NoteMapper::kPositionStep;
  made_[parentId] = MadeChild{PocoValueOf(note.GetId()), position};
}

bool OutlineImpl::IsInThisSection(const Note& note) const {
  const Outline* outline = note.GetOutline();
  return outline == this ||
         (outline != nullptr && PocoValueOf(outline->GetSectionId()) == sectionId_.GetPocoUuid());
}

uint64_t OutlineImpl::FirstChildPosition(const Uuid& parentId) const {
  return Notes().GetFirstChildPosition(parentId, sectionId_);
}

uint64_t OutlineImpl::LastChildPosition(const Uuid& parentId) const {
  return Notes().GetLastChildPosition(parentId, sectionId_);
}

const Note& OutlineImpl::ParentOf(const Note& sibling) const {
  const Note* parent = sibling.IsRoot() ? nullptr : sibling.GetParent();
  if (parent == nullptr) throw InvalidArgumentException();
  return *parent;
}

void OutlineImpl::Place(Note& note, const Note& parent, uint64_t wanted) {
  // A move stays in this outline's section: a note placed under a parent of another section
  // would stand in no tree at all. The outline service moves whole branches between sections.
  if (!IsInThisSection(note) || !IsInThisSection(parent)) {
    throw InvalidArgumentException("A note can only be moved within its own section here");
  }
  CheckNotUnderItself(note, parent);
  made_.clear();
  NoteImpl& impl = AsNoteImpl(note);
  impl.SetParent(parent);
  impl.SetNewPosition(Wanted(wanted));
}

Note* OutlineImpl::AddTopLevelNote() try {
  const InterfaceScope interfaceScope;
  return AppendChild(NullUuid());
} catch (...) {
  GuardInterfaceFailure("Outline::AddTopLevelNote");
}

Note* OutlineImpl::AddLastChild(Note* parent) try {
  const InterfaceScope interfaceScope;
  return AppendChild(parent->GetId());
} catch (...) {
  GuardInterfaceFailure("Outline::AddLastChild");
}

Note* OutlineImpl::AppendChild(const Uuid& parentId) {
  return AppendChildWithId(parentId, PocoUuid());
}

Note* OutlineImpl::AppendChildWithId(const Note& parent, const Uuid& id) {
  return AppendChildWithId(parent.GetId(), id);
}

Note* OutlineImpl::AppendChildWithId(const Uuid& parentId, const Uuid& id) {
  const Poco::UUID& parentKey = PocoValueOf(parentId);
  const std::optional<uint64_t> remembered = RememberedLastPosition(parentKey);
  const uint64_t last = remembered ? *remembered : LastChildPosition(parentId);
  NoteImpl* note = Register(new NoteImpl(id, this, parentId), last + 1);
  // Only a wanted position past the stored last is an append the prediction holds for.
  if (Wanted(last + 1) == last + 1) RememberMade(*note, parentKey, last + 1);
  return note;
}

Note* OutlineImpl::AddFirstChild(Note* parent) try {
  const InterfaceScope interfaceScope;
  made_.clear();
  // Read before registering: the read writes pending notes, and the new one would be written
  // at a place it is about to leave.
  const uint64_t first = FirstChildPosition(parent->GetId());
  return Register(new NoteImpl(PocoUuid(), this, parent->GetId()), first);
} catch (...) {
  GuardInterfaceFailure("Outline::AddFirstChild");
}

Note* OutlineImpl::AddBefore(Note* sibling) try {
  const InterfaceScope interfaceScope;
  // A place between siblings may move the later ones up when the note is written.
  made_.clear();
  const uint64_t position = sibling->GetPosition();
  return Register(new NoteImpl(PocoUuid(), this, ParentOf(*sibling).GetId()), position);
} catch (...) {
  GuardInterfaceFailure("Outline::AddBefore");
}

Note* OutlineImpl::AddAfter(Note* sibling) try {
  const InterfaceScope interfaceScope;
  made_.clear();
  const uint64_t position = sibling->GetPosition();
  return Register(new NoteImpl(PocoUuid(), this, ParentOf(*sibling).GetId()), position + 1);
} catch (...) {
  GuardInterfaceFailure("Outline::AddAfter");
}

void OutlineImpl::MoveBefore(Note* note, Note* sibling) try {
  const InterfaceScope interfaceScope;
  const Note& parent = ParentOf(*sibling);
  Place(*note, parent, sibling->GetPosition());
} catch (...) {
  GuardInterfaceFailure("Outline::MoveBefore");
}

void OutlineImpl::MoveAfter(Note* note, Note* sibling) try {
  const InterfaceScope interfaceScope;
  const Note& parent = ParentOf(*sibling);
  Place(*note, parent, sibling->GetPosition() + 1);
} catch (...) {
  GuardInterfaceFailure("Outline::MoveAfter");
}

void OutlineImpl::MoveToFirstChild(Note* note, Note* parent) try {
  const InterfaceScope interfaceScope;
  Place(*note, *parent, FirstChildPosition(parent->GetId()));
} catch (...) {
  GuardInterfaceFailure("Outline::MoveToFirstChild");
}

void OutlineImpl::MoveToLastChild(Note* note, Note* parent) try {
  const InterfaceScope interfaceScope;
  Place(*note, *parent, LastChildPosition(parent->GetId()) + 1);
} catch (...) {
  GuardInterfaceFailure("Outline::MoveToLastChild");
}

Note* AddAtDestination(Outline& outline, Note& target, NoteDestination destination) {
  switch (destination) {
    case NoteDestination::Before:
      return outline.AddBefore(&target);
    case NoteDestination::After:
      return outline.AddAfter(&target);
    case NoteDestination::FirstChild:
      return outline.AddFirstChild(&target);
    default:
      return outline.AddLastChild(&target);
  }
}

}  // namespace KestrinCore

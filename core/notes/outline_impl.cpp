#include "notes/outline_impl.h"

#include "api/note_repository.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"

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
  return note;
}

bool OutlineImpl::IsInThisSection(const Note& note) const {
  const Outline* outline = note.GetOutline();
  return outline == this || (outline != nullptr && PocoValueOf(outline->GetSectionId()) == sectionId_.GetPocoUuid());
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
  const uint64_t last = LastChildPosition(parentId);
  return Register(new NoteImpl(PocoUuid(), this, parentId), last + 1);
}

Note* OutlineImpl::AppendChildWithId(const Note& parent, const Uuid& id) {
  const uint64_t last = LastChildPosition(parent.GetId());
  return Register(new NoteImpl(id, this, parent.GetId()), last + 1);
}

Note* OutlineImpl::AddFirstChild(Note* parent) try {
  const InterfaceScope interfaceScope;
  // Read before registering: the read writes pending notes, and the new one would be written
  // at a place it is about to leave.
  const uint64_t first = FirstChildPosition(parent->GetId());
  return Register(new NoteImpl(PocoUuid(), this, parent->GetId()), first);
} catch (...) {
  GuardInterfaceFailure("Outline::AddFirstChild");
}

Note* OutlineImpl::AddBefore(Note* sibling) try {
  const InterfaceScope interfaceScope;
  const uint64_t position = sibling->GetPosition();
  return Register(new NoteImpl(PocoUuid(), this, ParentOf(*sibling).GetId()), position);
} catch (...) {
  GuardInterfaceFailure("Outline::AddBefore");
}

Note* OutlineImpl::AddAfter(Note* sibling) try {
  const InterfaceScope interfaceScope;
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

#include "notes/local_branch_copier.h"

#include "api/entity_manager.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/tree_item.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "markup/nodus_entity_replacer.h"
#include "markup/note_nodus_visitor.h"
#include "schema/system_attributes.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {

namespace {

NoteRepository& NotesOf(EntityManager& entityManager) {
  NoteRepository* notes = entityManager.GetNoteRepository();
  if (notes == nullptr) throw InvalidOperationException();
  return *notes;
}

}  // namespace

Fallible<Note>* LocalBranchCopier::Copy(Note& note, Note& target, NoteDestination destination,
                                        CopyDepth depth) {
  // The root stands for the whole section, which is no branch.
  Outline* from = note.GetOutline();
  Outline* to = target.GetOutline();
  if (note.IsRoot() || from == nullptr || to == nullptr) throw InvalidArgumentException();
  // Checked before anything is copied: copies made before a refusal would stay for the commit.
  if (IsSiblingNoteDestination(destination) && (target.IsRoot() || target.GetParent() == nullptr)) {
    throw InvalidArgumentException("The target has no parent");
  }
  DestroyingPtr<Enumerator<const TreeItem*>> items(
      NotesOf(entityManager_).GetTreeItems(from->GetSectionId(), note.GetId()));
  NoteCopier copier(&entityManager_, resources_, TheSameValueEntityResolver());
  copier.SetEventListener(this);
  // Made at the end of the section first, where the copy cannot land inside the branch it is
  // read from, then moved to its place with its descendants.
  Note* copy = copier.CopyNotes(*items, to->GetRoot(), NoteDestination::LastChild, depth);
  if (copy != nullptr) outlines_.MoveNote(copy, &target, destination);
  return new FallibleImpl<Note>(copy);
}

Fallible<Note>* LocalBranchCopier::CopyList(const List<Uuid*>& ids, Note& target,
                                            NoteDestination destination, CopyDepth depth) {
  NoteRepository& notes = NotesOf(entityManager_);
  Note* first = nullptr;
  Note* previous = nullptr;
  DestroyingPtr<Enumerator<Uuid*>> each(ids.GetEnumerator());
  while (each->MoveNext()) {
    Note* note = each->GetCurrent() ? notes.Find(*each->GetCurrent()) : nullptr;
    if (note == nullptr) return new FallibleImpl<Note>(ErrorCode::NoteNotFound);
    // Each further copy follows the one before, so the list keeps its order at every
    // destination.
    DestroyingPtr<Fallible<Note>> copied(previous
                                             ? Copy(*note, *previous, NoteDestination::After, depth)
                                             : Copy(*note, target, destination, depth));
    if (Note* copy = copied->GetValue()) {
      previous = copy;
      if (first == nullptr) first = copy;
    }
  }
  return new FallibleImpl<Note>(first);
}

void LocalBranchCopier::ReplaceReferences(EntityResolver& resolver) {
  NoteRepository& notes = NotesOf(entityManager_);
  NoteService* noteService = entityManager_.GetNoteService();
  IndexService* index = entityManager_.GetIndexService();
  NodusEntityReplacer replacer(resolver);
  const Uuid& content = GetSystemAttributeId(SystemAttribute::NoteContent);
  for (int32_t i = 0; i < copies_.GetCount(); ++i) {
    Note* copy = notes.Find(*copies_.Get(i));
    if (copy == nullptr) continue;
    if (noteService != nullptr) SingleNoteNodusVisitor(noteService, &content, copy).Visit(replacer);
    // Nothing skipped: the copy's text and attachments are new to the index.
    const IndexOptions everything;
    if (index != nullptr) index->IndexNote(copy, &everything);
  }
}

void LocalBranchCopier::OnNoteCopied(const Uuid&, const Uuid& copyId) {
  copies_.Add(new PocoUuid(copyId));
}

}  // namespace KestrinCore

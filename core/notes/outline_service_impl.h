// The tree operations on existing notes: moving, copying and cloning them to a destination
// beside or under a target note, sorting siblings by title, and where a note stands.
#pragma once

#include <vector>

#include "api/note_destination.h"
#include "api/outline_service.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

class EntityManager;
class NoteMapper;

// The entity manager is borrowed. Whatever is placed keeps the list's order at every
// destination. A move that would put a note under itself or its own descendant is refused with
// InvalidArgumentException, and a destination outside 0 to 3 with
// std::runtime_error("AccessInvalidNullableObject"), both before anything changes; copies and
// clones answer InvalidArgument for such a destination. A copy run that stops at a missing id
// still points the copies it made at their own pictures.
class OutlineServiceImpl : public OutlineService {
 public:
  explicit OutlineServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void MoveNote(Note* note, Note* target, NoteDestination destination) override;
  Fallible<Note>* CopyBranch(Note* note, Note* target, NoteDestination destination) override;
  void MoveNotes(const List<Uuid*>& noteIds, Note* target, NoteDestination destination) override;
  Fallible<Note>* CopyBranches(const List<Uuid*>& noteIds, Note* target,
                               NoteDestination destination) override;
  Fallible<Note>* CopyNotes(const List<Uuid*>& noteIds, Note* target,
                            NoteDestination destination) override;
  Fallible<Note>* CloneNotes(const List<Uuid*>& noteIds, Note* target,
                             NoteDestination destination) override;
  void SortSiblings(Note* note) override;
  String* GetNoteLineage(Note* note) override;
  // 0 on any failure.
  int32_t GetNoteTreePosition(Note* note) override;

 private:
  void FlushNotes();
  NoteMapper& Mapper() const;
  // The ids of the note's branch in its section, the note first.
  std::vector<PocoUuid> BranchIds(Note& note);
  // Re-places one note whose move has been checked. A note that changes section takes its
  // branch along: the ids given, or those read now.
  void Place(Note& note, Note& target, NoteDestination destination,
             const std::vector<PocoUuid>* branch = nullptr);
  Fallible<Note>* CopyList(const List<Uuid*>& noteIds, Note* target, NoteDestination destination,
                           CopyDepth depth);

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/fallible.h"

namespace KestrinCore {

class Note;
class String;
class Uuid;
enum class NoteDestination : int32_t;

// Moves, copies, clones and sorts notes at a destination in the tree.
class OutlineService {
 public:
  virtual void MoveNote(Note* note, Note* target, NoteDestination destination) = 0;
  virtual Fallible<Note>* CopyBranch(Note* note, Note* target, NoteDestination destination) = 0;
  virtual void MoveNotes(const List<Uuid*>& noteIds, Note* target, NoteDestination destination) = 0;
  virtual Fallible<Note>* CopyBranches(const List<Uuid*>& noteIds, Note* target,
                                       NoteDestination destination) = 0;
  virtual Fallible<Note>* CopyNotes(const List<Uuid*>& noteIds, Note* target,
                                    NoteDestination destination) = 0;
  virtual Fallible<Note>* CloneNotes(const List<Uuid*>& noteIds, Note* target,
                                     NoteDestination destination) = 0;
  virtual void SortSiblings(Note* note) = 0;
  virtual String* GetNoteLineage(Note* note) = 0;
  virtual int32_t GetNoteTreePosition(Note* note) = 0;
  virtual ~OutlineService() = default;
};

}  // namespace KestrinCore

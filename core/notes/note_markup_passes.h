// The note service's work on a note's markup ("Note Content"): each operation runs one of the
// passes of notes/nodus_note_visitors.h through the markup driver and stores what it found in
// the note's system attributes. The note service builds one over itself, so the markup is read
// with its GetAttributeText and written back with its SetAttributeText (which runs the
// resource and linked-notes passes again for a note whose markup changed).
#pragma once

#include "api/collections.h"

namespace KestrinCore {

class Backlink;
class EntityManager;
class Note;
class NoteService;
class Uuid;

class NoteMarkupPasses {
 public:
  // Neither is owned. Notes and resources are found through the entity manager's repositories.
  NoteMarkupPasses(EntityManager& entityManager, NoteService& noteService)
      : entityManager_(entityManager), noteService_(noteService) {}

  // "Note Content Resources" becomes the stored pictures the markup shows, or goes when none;
  // markup that cannot be read at all leaves it as it is, so no purge follows a failed read.
  void ProcessResourceReferences(Note& note);
  // "Auto Title Linked Notes" and "Custom Title Linked Notes" become the notes the markup links
  // to with their titles and with other words, each removed when empty; the links' auto-title
  // marks are brought in line, which writes the markup back. Unreadable markup changes nothing.
  void ProcessLinkedNotes(Note& note);
  // Both of them over one reading of the markup, for a note whose markup changed.
  void ProcessReferences(Note& note);
  // In every note whose "Auto Title Linked Notes" holds the note, the marked links to it show
  // its current title.
  void UpdateAutoTitleLinks(const Note& note);
  // The links of the linking note's markup to the target, in document order; a new list that
  // owns its backlinks, null for a null linking note.
  DestroyableList<Backlink*>* GetBacklinks(const Note* linkingNote, const Uuid& targetNoteId);

  // After an upgrade. True when any note's markup was repaired.
  bool FixLineHeightsOfAllNotes();
  void ProcessLinkedNotesOfAllNotes();
  void ProcessResourceReferencesOfAllNotes();

 private:
  EntityManager& entityManager_;
  NoteService& noteService_;
};

}  // namespace KestrinCore

// The driver of markup passes over notes: loads each note's markup, parses it, lets the
// visitor walk it and stores it back only when the visitor changed it, so a note that a pass
// leaves alone keeps every byte of its markup.
#pragma once

#include "api/collections.h"
#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

class Note;
class NoteService;
class Uuid;

class NoteNodusVisitor {
 public:
  // Neither is owned; the attribute is the one whose large object holds the markup (normally
  // "Note Content").
  NoteNodusVisitor(NoteService* noteService, const Uuid* attributeId)
      : noteService_(noteService), attributeId_(attributeId) {}
  virtual ~NoteNodusVisitor() = default;

  // Runs the visitor over every note NextNote gives; answers how many were written back.
  // Markup that is not well-formed, or has no root element, is skipped and logged. Failures of
  // the note service reach the caller.
  int Visit(BaseNodusVisitor& visitor);

 protected:
  // The next note, or null after the last.
  virtual Note* NextNote() = 0;

 private:
  NoteService* noteService_;
  const Uuid* attributeId_;
};

// Gives its one note once; a second Visit visits nothing.
class SingleNoteNodusVisitor : public NoteNodusVisitor {
 public:
  SingleNoteNodusVisitor(NoteService* noteService, const Uuid* attributeId, Note* note)
      : NoteNodusVisitor(noteService, attributeId), note_(note) {}

 protected:
  Note* NextNote() override;

 private:
  Note* note_;
  bool delivered_ = false;
};

class NoteEnumeratorNodusVisitor : public NoteNodusVisitor {
 public:
  // The enumerator is not owned.
  NoteEnumeratorNodusVisitor(NoteService* noteService, const Uuid* attributeId,
                             Enumerator<Note*>* notes)
      : NoteNodusVisitor(noteService, attributeId), notes_(notes) {}

 protected:
  Note* NextNote() override;

 private:
  Enumerator<Note*>* notes_;
};

}  // namespace KestrinCore

// The driver of markup passes over notes: loads each note's markup, reads it (ReadNodus,
// markup/nodus_reader.h), lets the visitor walk it and stores it back only when the visitor
// changed it, so a note that a pass leaves alone keeps every byte of its markup.
#pragma once

#include <initializer_list>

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
  // Empty markup is skipped. Broken markup is visited as the HTML cleaner repaired it, but never
  // written back. Failures of the note service reach the caller.
  int Visit(BaseNodusVisitor& visitor) { return Visit({&visitor}); }
  // The same with several visitors over one reading of each note, in the order given: each sees
  // what those before it changed, and the note is written back once.
  int Visit(std::initializer_list<BaseNodusVisitor*> visitors);
  // The notes of the last Visit whose markup could not be read at all (nor loaded): the visitor
  // did not see them, so what it collected says nothing about them.
  int GetUnreadCount() const { return unread_; }

 protected:
  // The next note, or null after the last.
  virtual Note* NextNote() = 0;

 private:
  NoteService* noteService_;
  const Uuid* attributeId_;
  int unread_ = 0;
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

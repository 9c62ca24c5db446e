/*
 * Runs visitors over the markup of a series of notes. Visit pulls notes from NextNote until it
 * gets null, reads each text into a document of its own, and prints and stores that document when
 * a visitor reports a change. The subclasses differ in where NextNote takes its notes from. Both
 * are used up by one pass.
 */
#include "markup/note_nodus_visitor.h"

#include <string_view>

#include <Poco/Logger.h>
#include <tinyxml2.h>

#include "api/core_logging.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "markup/html5_printer.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {

int NoteNodusVisitor::Visit(std::initializer_list<BaseNodusVisitor*> visitors) {
  int written = 0;
  // The count belongs to one pass, so it starts again here, unlike the state of NextNote.
  unread_ = 0;
  for (Note* note = NextNote(); note != nullptr; note = NextNote()) {
    DestroyingPtr<String> markup(noteService_->GetAttributeText(note, *attributeId_));
    if (markup == nullptr) {
      ++unread_;
      continue;
    }
    tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
    // Blanks are kept because the printed document may replace the note's text, and dropped ones
    // would be lost from it.
    const NodusReading reading = ReadNodus(
        document, std::string_view(markup->c_str(), markup->GetSize()), NodusBlanks::Kept);
    if (reading == NodusReading::Empty) continue;
    if (reading == NodusReading::Failed) {
      ++unread_;
      GetDefaultLogger().warning("Could not read the markup of note " +
                                 UuidToStdString(note->GetId()));
      continue;
    }
    bool modified = false;
    for (BaseNodusVisitor* visitor : visitors) {
      // Reset comes before the walk so that IsModified answers for this note and not for an
      // earlier one.
      visitor->Reset();
      document.Accept(visitor);
      // The short cut skips the question, not the walk: later visitors still run after a change.
      modified = modified || visitor->IsModified();
    }
    if (!modified) continue;
    if (reading == NodusReading::Repaired) {
      // The repaired document is what the cleaner made of the note, not the note: stored, it
      // would replace the markup with the cleaner's guess.
      GetDefaultLogger().warning("Left the markup of note " + UuidToStdString(note->GetId()) +
                                 " as it is: it is not well-formed");
      continue;
    }
    Html5Printer printer;
    document.Print(&printer);
    noteService_->SetAttributeText(note, StringImpl(printer.CStr()), *attributeId_);
    // Reached after the store has returned, so a call that throws is not counted.
    ++written;
  }
  return written;
}

Note* SingleNoteNodusVisitor::NextNote() {
  if (delivered_) return nullptr;
  delivered_ = true;
  return note_;
}

Note* NoteEnumeratorNodusVisitor::NextNote() {
  return notes_ != nullptr && notes_->MoveNext() ? notes_->GetCurrent() : nullptr;
}

}  // namespace KestrinCore

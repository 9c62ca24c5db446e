// "Common.Paste" on a note list: the program's own notes selection, copied or cut, from this
// section, another section or another notebook; or any other clipboard content, turned into
// notes like a drop. Each path opens its own transactions with the undo step "Common.Paste"
// (a copy from another notebook "Pseudo.MoveNotesBetweenNotebooks") and resets the unit of
// work at the end. The clipboard may come from any program: the notebook file a selection names
// is opened only when it is a notebook file, read-only and without an upgrade, and a selection
// that does not read pastes nothing.
#pragma once

#include <QMimeData>
#include <QString>
#include <string>
#include <vector>

#include "api/error_code.h"
#include "api/note_destination.h"
#include "base/command_ids.h"
#include "sessions/notes_selection.h"

namespace KestrinCore {
class EntityManager;
class Note;
}  // namespace KestrinCore

namespace Kestrin {

class FrameLists;

// How a paste of notes ended. kNotANotebook: the file is no notebook, or its notebook is not the
// one the selection names; kFailed: the source notebook could not be opened or read.
enum class PasteResult { kDone, kCancelled, kNotANotebook, kSourceMissing, kFailed };

// Copies the selection's notes after the focused note (the last top-level notes of an empty
// list).
// The undo step of a copy from another notebook is named by undoKey.
PasteResult PasteCopy(FrameLists& frame, const NotesSelection& selection,
                      const std::string& undoKey = CommandIds::Pseudo::MoveNotesBetweenNotebooks);
// Copies each note (with its branch unless notesOnly) from the source notebook's section: the
// first at the destination of the target note, each further one after the copy before it, so the
// order holds. The copies' ids in that order; empty, with the library's code in error, when the
// import failed. Inside the caller's transaction.
std::vector<AutoUuid> ImportNotesInOrder(KestrinCore::EntityManager& target,
                                         KestrinCore::EntityManager& source,
                                         const KestrinCore::Uuid& sectionId,
                                         const std::vector<AutoUuid>& noteIds,
                                         KestrinCore::Note* targetNote,
                                         KestrinCore::NoteDestination destination, bool notesOnly,
                                         KestrinCore::ErrorCode& error);
// Moves the cut notes after the focused note; across notebooks they are copied and the
// originals go to the source notebook's Trash. The clipboard is cleared when the cut completed.
PasteResult PasteCut(FrameLists& frame, const NotesSelection& selection);
// The command's body over the clipboard; shows the import error for a failed paste.
void PasteNotesFromClipboard(FrameLists& frame);
// Any other content, as a drop on the focused note would make notes of it.
bool PasteMimeData(FrameLists& frame, const QMimeData& data);

}  // namespace Kestrin

// Notes copied or cut to the desktop clipboard from the list a view frame shows. The clipboard
// then offers, under these names so that other programs and other Kestrin processes see them:
//   text/plain                    one line per note of the selected branches, the note's depth
//                                 below the first selected note in tabs, then its title; CR LF
//   "Kestrin:NotesCut"            " " and a zero byte, only for a cut
//   "Kestrin:FlatNotesSelection"  " " and a zero byte, only while a list perspective is active
//   "Kestrin:NotesSelection"      the selection stream of NotesSelection (sessions), always
//   "Kestrin:NotesSource"         the notebook's file name in UTF-8 and a zero byte, unless empty
// A cut also becomes the program's pending cut, which the note lists draw dimmed until the
// clipboard no longer holds it. UI thread only.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>
#include <set>

#include "interop/auto_uuid.h"
#include "sessions/notes_selection.h"

namespace Kestrin {

class FrameLists;

QString SelectedNotesAsText(FrameLists& frame);
// The active note list's selected notes in selection order, with the notebook's file and ids;
// from the flat list when the outline is not the active list.
NotesSelection MakeActiveListSelection(FrameLists& frame);
QByteArray WriteSelectionToStream(FrameLists& frame);
// What CopyNotesToClipboard puts on the clipboard; copy false means cut.
std::unique_ptr<QMimeData> MakeNotesClipboardData(FrameLists& frame, bool copy);
// Retried while the clipboard is busy (ClipboardBusyException after the fourth try).
void CopyNotesToClipboard(FrameLists& frame, bool copy);

// The zero-terminated one-blank marker of the cut and flat formats.
QByteArray NotesClipboardMarker();

// The pending cut of the program: the notes of one section of one notebook, sorted by id.
struct CutNotes {
  QString fileName;
  AutoUuid notebookId;
  AutoUuid sectionId;
  std::set<QString> noteIds;
};
// Replaces the pending cut; an empty record clears it.
void SetCutNotes(CutNotes cut);
void ClearCutNotes();
// Null without a pending cut.
const CutNotes* GetCutNotes();
// The note belongs to the pending cut and the clipboard still holds the cut.
bool IsCutNote(const KestrinCore::Uuid& noteId);

}  // namespace Kestrin

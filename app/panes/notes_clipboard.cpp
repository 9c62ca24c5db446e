/*
 * Turns the selection of a frame's active note list into clipboard data and remembers which notes
 * are cut. MakeNotesClipboardData gathers text, markers, selection stream and file name into one
 * QMimeData, which CopyNotesToClipboard hands to the clipboard. The pending cut is a separate
 * record shared by the whole process: copying does not set it, so the caller of a cut has to call
 * SetCutNotes as well.
 */
#include "panes/notes_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "api/entity_manager.h"
#include "base/fixed_names.h"
#include "interop/core_conversions.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/view.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// A local static, created at the first call; the functions below reach the pending cut through
// this one reference.
CutNotes& PendingCut() {
  static CutNotes cut;
  return cut;
}

QString NotebookFileName(FrameLists& frame) {
  CoreSession* session = frame.GetCoreSession();
  if (session == nullptr && frame.GetView() != nullptr) session = frame.GetView()->GetCoreSession();
  return session != nullptr ? session->GetFileName() : QString();
}

AutoUuid NotebookId(FrameLists& frame) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  const KestrinCore::Uuid* id = manager != nullptr ? manager->GetNotebookId() : nullptr;
  return id != nullptr ? AutoUuid(*id) : AutoUuid();
}

NoteList* ActiveNoteList(FrameLists& frame) {
  View* view = frame.GetView();
  return view != nullptr ? view->GetActiveNoteList() : nullptr;
}

}  // namespace

// A note "A" with a child "B" gives "A", CR LF, a tab, "B", CR LF. A row whose note is not found
// still gives its tabs and line end, so the lines keep matching the rows.
QString SelectedNotesAsText(FrameLists& frame) {
  TreeList* tree = frame.GetCurrentNoteTree();
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (tree == nullptr || manager == nullptr) return QString();
  std::unique_ptr<NodeIterator> nodes =
      CreateNodeIterator(tree, NodeIteratorKind::kSelectedBranches);
  QString text;
  for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next()) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    const NoteFacade note =
        id != nullptr ? NoteFacade::FromNoteId(*manager, *id) : NoteFacade(nullptr, nullptr);
    text += QString(nodes->GetLevel(), u'\t');
    if (note.GetNote() != nullptr) text += note.GetTitle();
    text += kLineEnd;
  }
  return text;
}

NotesSelection MakeActiveListSelection(FrameLists& frame) {
  NoteList* list = ActiveNoteList(frame);
  if (list == nullptr) return NotesSelection();
  // The flat flag travels with the ids: a paste from a flat list takes the notes alone, one from
  // the outline takes whole branches.
  return NotesSelection(NotebookFileName(frame), NotebookId(frame).Get(), frame.GetSectionId(),
                        !list->IsOutline(),
                        list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes));
}

QByteArray WriteSelectionToStream(FrameLists& frame) {
  return MakeActiveListSelection(frame).ToBytes();
}

// The length 2 is given so that the literal's closing zero counts as data; without it the array
// would end after the blank.
QByteArray NotesClipboardMarker() { return QByteArray(" ", 2); }

std::unique_ptr<QMimeData> MakeNotesClipboardData(FrameLists& frame, bool copy) {
  auto data = std::make_unique<QMimeData>();
  data->setText(SelectedNotesAsText(frame));
  if (!copy) data->setData(NotesCutClipboardFormatName.toString(), NotesClipboardMarker());
  View* view = frame.GetView();
  if (view != nullptr && view->IsListPerspectiveActive())
    data->setData(FlatNotesSelectionClipboardFormatName.toString(), NotesClipboardMarker());
  data->setData(NotesSelectionMimeType(), WriteSelectionToStream(frame));
  const QString fileName = NotebookFileName(frame);
  if (!fileName.isEmpty()) {
    QByteArray bytes = fileName.toUtf8();
    // QByteArray does not count its own terminator in its size, so the zero byte must be appended
    // to reach the clipboard.
    bytes.append('\0');
    data->setData(NotesSourceClipboardFormatName.toString(), bytes);
  }
  return data;
}

void CopyNotesToClipboard(FrameLists& frame, bool copy) {
  RetryClipboardAccess([&] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) throw ClipboardBusyException();
    // The clipboard takes ownership, hence release(); the data is built inside the lambda so that
    // a retry has a fresh object to give away.
    clipboard->setMimeData(MakeNotesClipboardData(frame, copy).release());
  });
}

void SetCutNotes(CutNotes cut) { PendingCut() = std::move(cut); }

void ClearCutNotes() { PendingCut() = CutNotes(); }

// The note ids alone decide: a record with a file name but no ids counts as no cut. The pointer
// refers to the shared record, whose content changes with the next SetCutNotes or ClearCutNotes.
const CutNotes* GetCutNotes() {
  const CutNotes& cut = PendingCut();
  return cut.noteIds.empty() ? nullptr : &cut;
}

// Ids are compared as text, so whoever fills noteIds must use the form UuidToUnicodeString gives.
// The clipboard is asked last, after the cheap lookup has ruled out most notes.
bool IsCutNote(const KestrinCore::Uuid& noteId) {
  const CutNotes* cut = GetCutNotes();
  if (cut == nullptr || cut->noteIds.count(UuidToUnicodeString(noteId)) == 0) return false;
  const QMimeData* data = CurrentClipboardData();
  return data != nullptr && data->hasFormat(NotesCutClipboardFormatName.toString());
}

}  // namespace Kestrin

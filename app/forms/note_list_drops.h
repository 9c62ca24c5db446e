// The drops on a view frame's note lists, and the selection a drag of the outline's notes started
// with. Notes dragged from the outline travel as the private notes record (ids only); the drop
// looks the source window, view and notebook up again and refuses when any is gone. Within a
// notebook a plain drag moves and Ctrl copies; into another notebook a plain drag copies and
// Shift moves, the sources going to their notebook's Deleted Notes only after the import has
// committed. Content from other programs becomes notes through the paster; dropped notebook
// files are opened instead. Attribute rows dropped on a column header show the column. The frame
// owns its drops and hands them its lists' drag events. UI thread only.
#pragma once

#include <QPoint>
#include <Qt>
#include <optional>
#include <vector>

#include "interop/auto_uuid.h"
#include "platform/tree_list.h"
#include "views/drag_objects.h"

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QTimer;

namespace Kestrin {

class TViewFrame;
enum class NoteListKind;

// The terms of a notes drag over a list at a viewport point.
struct NoteDropTerms {
  NotesDragSource source;
  TreeListNode* node = nullptr;
  bool sameView = false;
  bool sameNotebook = false;
  bool copy = false;
  bool asChild = false;
  bool before = false;
  bool ctrl = false;
};

class NoteListDrops {
 public:
  // Both borrowed; the timer opens a collapsed row a drag rests on.
  NoteListDrops(TViewFrame& frame, QTimer& autoExpandTimer)
      : frame_(frame), autoExpandTimer_(autoExpandTimer) {}
  NoteListDrops(const NoteListDrops&) = delete;
  NoteListDrops& operator=(const NoteListDrops&) = delete;

  // Empty when the payload is no notes drag of this process or its source window, view or
  // notebook is gone.
  std::optional<NoteDropTerms> GetNoteDropTerms(NoteListKind kind, const QMimeData* data,
                                                const QPoint& viewportPoint,
                                                Qt::KeyboardModifiers modifiers);
  bool IsNoteDropAccepted(NoteListKind kind, const NoteDropTerms& terms);
  bool NoteListDragOver(NoteListKind kind, QDragMoveEvent& event, const TreeListHitInfo& hit);
  void NoteListDrop(NoteListKind kind, QDropEvent& event, const TreeListHitInfo& hit);
  bool ColumnHeaderDragDrop(NoteListKind kind, const QMimeData* data, const QPoint& listPoint,
                            bool drop);
  void AutoExpand();
  // The top selected notes and the single selected one, restored after the drag as far as the
  // rows still exist; true when any row was selected again.
  void RememberDragSelection();
  bool RestoreDragSelection();

 private:
  void DropNotes(NoteListKind kind, const NoteDropTerms& terms);
  void DropNotesFromOtherNotebook(NoteListKind kind, const NoteDropTerms& terms);
  void DropContent(NoteListKind kind, const QMimeData& data, const QPoint& viewportPoint,
                   Qt::KeyboardModifiers modifiers, const TreeListHitInfo& hit);

  TViewFrame& frame_;
  QTimer& autoExpandTimer_;
  std::vector<AutoUuid> draggedNoteIds_;
  AutoUuid dragFocusedNoteId_;
};

}  // namespace Kestrin

// The view frame's outline as a drag source; its lists' drops go to the frame's note list drops
// (forms/note_list_drops.h).
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include "api/entity_manager.h"
#include "forms/note_list_drops.h"
#include "forms/view_frame.h"
#include "panes/note_drag_feedback.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "views/drag_objects.h"

namespace Kestrin {

// Hooks the list of this kind up to the frame's drop handling; a list without a view gets no
// hooks. Call it once for the outline: a second call would connect the timer again, and each
// timeout would then run AutoExpand twice.
void TViewFrame::InstallNoteListDrops(NoteListKind kind) {
  TreeListView* list = GetTreeList(kind)->GetView();
  if (list == nullptr) return;
  list->SetDragMoveHook([this, kind](QDragMoveEvent* event, const TreeListHitInfo& hit) {
    return drops_->NoteListDragOver(kind, *event, hit);
  });
  list->SetDropHook([this, kind](QDropEvent* event, const TreeListHitInfo& hit) {
    drops_->NoteListDrop(kind, *event, hit);
  });
  // A drag that leaves sends no more moves, so the pending expansion is stopped here, and the
  // repaint takes the old drop mark off the list.
  list->SetDragLeaveHook([this, list] {
    autoExpandTimer_->stop();
    DrawNoteDropIndicator(nullptr, 0, 0, GetScaleFactor());
    list->viewport()->update();
  });
  list->SetPaintHook([](QPainter& painter) { PaintNoteDropIndicator(painter); });
  // The frame's lists share one timer, so only the outline connects it.
  if (kind == NoteListKind::kOutline)
    QObject::connect(autoExpandTimer_, &QTimer::timeout, this, [this] { drops_->AutoExpand(); });
}

// --- Dragging out of the outline ---

bool TViewFrame::CanStartNoteDrag(NoteListKind kind) {
  if (kind != NoteListKind::kOutline || !view_->CanModify()) return false;
  TreeListView* list = GetTreeList(kind)->GetView();
  if (list == nullptr) return false;
  // The row tested is the one the button went down on, as the pointer may have moved to another
  // row by now.
  const TreeListHitInfo hit = list->HitTest(mouseDownPoint_);
  return hit.node != nullptr && hit.node->IsSelected() && !list->IsEditing() &&
         IsNoteNode(hit.node);
}

bool TViewFrame::StartNoteDrag(NoteListKind kind) {
  if (!CanStartNoteDrag(kind)) return false;
  TreeListView* list = GetTreeList(kind)->GetView();
  CoreSession* session = GetCoreSession();
  const KestrinCore::Uuid* notebookId =
      session != nullptr ? session->GetEntityManager()->GetNotebookId() : nullptr;
  // Checked before any drag state is set, so this return leaves nothing to undo.
  if (notebookId == nullptr) return false;
  // While this is set, ShowNoteText shows no note and forgets the last one shown.
  SetDraggingNotes(true);
  RememberDragSelection();
  ResetHints();
  list->setProperty(kDragCursorProperty, QVariant());
  const NotesDragControlObject drag(list, GetWindowId(), session->GetFileName(), *notebookId,
                                    view_->GetId());
  drag.Execute(Qt::CopyAction | Qt::MoveAction);
  // The frame may have gone with its view while the drag ran: the lists are looked up again.
  EndNoteDrag();
  // True says that a drag ran, even one that was cancelled or dropped nowhere.
  return true;
}

void TViewFrame::RememberDragSelection() { drops_->RememberDragSelection(); }

void TViewFrame::EndNoteDrag() {
  // Cleared before the selection is told, or ShowNoteText would still take the restored row for
  // one being dragged.
  SetDraggingNotes(false);
  // Once, so the restored note is shown again.
  if (drops_->RestoreDragSelection()) OnListSelectionChanged(GetActiveListKind());
}

bool TViewFrame::NoteListDragOver(NoteListKind kind, QDragMoveEvent& event,
                                  const TreeListHitInfo& hit) {
  // The same handler as the list's own hook, so both ways in give one answer.
  return drops_->NoteListDragOver(kind, event, hit);
}

void TViewFrame::NoteListDrop(NoteListKind kind, QDropEvent& event, const TreeListHitInfo& hit) {
  drops_->NoteListDrop(kind, event, hit);
}

bool TViewFrame::ColumnHeaderDragDrop(NoteListKind kind, const QMimeData* data,
                                      const QPoint& listPoint, bool drop) {
  return drops_->ColumnHeaderDragDrop(kind, data, listPoint, drop);
}

}  // namespace Kestrin

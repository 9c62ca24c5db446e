/*
 * Works out and paints the drop line for a drag over the note tree, and chooses the drag cursor
 * and copy or move. DrawNoteDropIndicator stores the line's geometry in one static record and asks
 * for repaints; PaintNoteDropIndicator, run from the view's painting, draws from that record
 * without measuring anything again.
 */
#include "panes/note_drag_feedback.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

#include "panes/tree_list_utilities.h"

namespace Kestrin {

namespace {

struct DropIndicator {
  QRect band;
  // A guarded pointer, so a tree destroyed during a drag reads as null instead of dangling.
  QPointer<TreeListView> view;
  int lineY = 0;
  int left = 0;
  int width = 0;
  int penWidth = 1;
};

DropIndicator& Indicator() {
  static DropIndicator indicator;
  return indicator;
}

// Rounds to the nearest pixel with halves away from zero: 3 at a scale of 1.5 is 4.5 and gives 5.
int Scaled(int pixels, double scaleFactor) {
  return static_cast<int>(std::lround(pixels * scaleFactor));
}

}  // namespace

int DrawNoteDropIndicator(const TreeListNode* node, int x, int y, double scaleFactor) {
  DropIndicator& indicator = Indicator();
  TreeListView* view = node ? node->GetTreeList()->GetView() : nullptr;
  if (!view) {
    indicator = DropIndicator();
    return 0;
  }
  const QRect cell = GetNodeCellRect(node);
  const bool bottom = y >= cell.top() + cell.height() / 2 || IsChildDropZone(*view, x, y);
  const int lineY = bottom ? cell.top() + cell.height() : cell.top();
  const int width = view->viewport()->width();
  // The rectangle is built from two corners. At scale 1 a line at 60 has a band from 57 to 63,
  // which leaves room for the end marks.
  const QRect band(QPoint(cell.left() - Scaled(2, scaleFactor), lineY - Scaled(3, scaleFactor)),
                   QPoint(width + Scaled(2, scaleFactor),
                          lineY - Scaled(3, scaleFactor) + Scaled(6, scaleFactor)));
  // Repaints just when the band or the tree changed. The old band is invalidated in its own tree
  // first, so its line disappears when the drag moves on.
  if (band != indicator.band || view != indicator.view) {
    if (indicator.view) indicator.view->InvalidateRect(indicator.band);
    view->InvalidateRect(band);
  }
  indicator.band = band;
  indicator.view = view;
  indicator.lineY = lineY;
  indicator.left = cell.left();
  indicator.width = width;
  indicator.penWidth = Scaled(1, scaleFactor);
  return band.bottom();
}

QRect GetNoteDropIndicatorBand() { return Indicator().band; }

void PaintNoteDropIndicator(QPainter& painter) {
  const DropIndicator& indicator = Indicator();
  if (indicator.band.isNull()) return;
  painter.save();
  painter.setPen(QPen(Qt::red, indicator.penWidth));
  const int y = indicator.lineY;
  const int mark = indicator.penWidth * 2;
  painter.drawLine(indicator.left, y, indicator.width, y);
  painter.drawLine(indicator.left, y - mark, indicator.left, y + mark);
  painter.drawLine(indicator.width, y - mark, indicator.width, y + mark);
  painter.restore();
}

bool IsChildDropZone(const TreeListView& view, int x, int y) {
  // HitTest wants coordinates of the whole view, so the viewport's offset is added to the mouse
  // position.
  const TreeListHitCode code = view.HitTest(QPoint(x, y) + view.viewport()->pos()).code;
  return code == TreeListHitCode::Image || code == TreeListHitCode::StateImage;
}

int GetNoteDragCursor(bool sameNotebook, bool asChild, Qt::KeyboardModifiers modifiers) {
  const bool copy =
      !(modifiers & Qt::ShiftModifier) && ((modifiers & Qt::ControlModifier) || !sameNotebook);
  if (asChild) return copy ? kCopyAsChildCursor : kMoveAsChildCursor;
  return copy ? kCopyBesideCursor : kMoveBesideCursor;
}

int GetNoteDragCursor(bool sameNotebook, bool asChild) {
  // Asks for the keys held at this moment, not those of the last event Qt delivered, which can be
  // out of date during a drag.
  return GetNoteDragCursor(sameNotebook, asChild, QGuiApplication::queryKeyboardModifiers());
}

bool IsCopyDrop(bool sameNotebook, Qt::KeyboardModifiers modifiers) {
  // Ctrl is tested first and settles it, whatever Shift says. Within one notebook and with no key
  // held the result is a move.
  if (modifiers & Qt::ControlModifier) return true;
  return !(modifiers & Qt::ShiftModifier) && !sameNotebook;
}

bool IsCopyDrop(bool sameNotebook) {
  return IsCopyDrop(sameNotebook, QGuiApplication::queryKeyboardModifiers());
}

}  // namespace Kestrin

// What a drag of notes (or of outside content) over a view's note tree shows and does: the drop
// line, the zone that makes the dragged notes children, the drag cursor and the copy-or-move
// decision. The cursor and the drop read Ctrl and Shift differently: with both held the cursor
// shows a move (Shift wins) while the drop copies (Ctrl wins).
#pragma once

#include <QCursor>
#include <QRect>

#include "platform/tree_list.h"

class QPainter;

namespace Kestrin {

// Cursor numbers of the screen's cursor table.
enum NoteDragCursor : int {
  kMoveAsChildCursor = 3,
  kCopyAsChildCursor = 4,
  kCopyBesideCursor = 2100,
  kMoveBesideCursor = -12,
};

// Draws the drop line for the row under the mouse (view coordinates of the viewport) and returns
// the bottom of the band it remembers; a null node resets the band and returns 0. The band is
// one for the whole program, as only one drag runs at a time.
int DrawNoteDropIndicator(const TreeListNode* node, int x, int y, double scaleFactor);
// The remembered band (for the view's paint pass and for tests).
QRect GetNoteDropIndicatorBand();
// Paints the line of the remembered band; views install it as their paint hook during a drag.
void PaintNoteDropIndicator(QPainter& painter);

// True over a row's image or state image, where a drop nests the notes.
bool IsChildDropZone(const TreeListView& view, int x, int y);

// Copy = Shift not held and (Ctrl held or the notes come from another notebook).
int GetNoteDragCursor(bool sameNotebook, bool asChild, Qt::KeyboardModifiers modifiers);
int GetNoteDragCursor(bool sameNotebook, bool asChild);
// True when Ctrl is held, or Shift is not and the notes come from another notebook.
bool IsCopyDrop(bool sameNotebook, Qt::KeyboardModifiers modifiers);
bool IsCopyDrop(bool sameNotebook);

}  // namespace Kestrin

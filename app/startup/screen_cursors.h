// The program's table of mouse cursors by number: the drag cursors drawn for the note tree come
// from PNG pictures of the resource package, the others are the system's own shapes. Installed
// at start-up and destroyed at shut-down; a number without a cursor gives the arrow.
#pragma once

#include <QCursor>

namespace Kestrin {

enum ScreenCursorIndex : int {
  DragSubCursor = 3,
  DragSubCopyCursor = 4,
  DragCloneCursor = 5,
  DragCloneSubCursor = 6,
  HandPointCursor = -21,
  NoDropCursor = -13,
  DragCursor = -12,
  DragCopyCursor = 2100,
};

// A picture that is missing from the package leaves its number without a cursor.
void InstallCursors();
void DestroyCursors();
bool HasScreenCursor(int index);
QCursor GetScreenCursor(int index);

}  // namespace Kestrin

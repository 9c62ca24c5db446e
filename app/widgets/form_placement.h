// The saved position of a form, and where forms open when nothing says otherwise.
#pragma once

#include <QRect>

#include "api/nullable.h"
#include "base/dip.h"

class QWidget;

namespace Kestrin {

// A form's normal position in device-independent pixels. Nothing clamps the edges.
struct FormPlacement {
  DIP left{0};
  DIP top{0};
  DIP right{0};
  DIP bottom{0};
  KestrinCore::Nullable<bool> maximized;

  DIP GetWidth() const { return right - left; }
  DIP GetHeight() const { return bottom - top; }
};

// A main window marks its form when it is made. The active main window, which dialogs without
// an owner open over, is the marked window the active window belongs to (itself, or the window
// of a parent up the chain); when the active window belongs to none, the first visible marked
// window, else the first marked one. Null while no main window exists.
void MarkAsMainWindow(QWidget* form);
bool IsMainWindow(const QWidget* widget);
QWidget* GetMainWindowForDialogs();

// The window a dialog belongs to: its parent's window, else the active main window (never the
// dialog itself); null when there is none.
QWidget* GetDialogOwner(const QWidget* dialog);

// The rectangle kept inside the work area: first moved left and up by what reaches beyond the
// right and bottom edges, then right and down, so a form larger than the area keeps its top-left
// corner inside.
QRect KeepInsideWorkArea(QRect rect, const QRect& workArea);

// A first window's rectangle: the size grown to the share of the work area (less the margin on
// every side) that a person works in, then limited to it, centred in the work area.
inline constexpr int kFirstWindowSharePercent = 85;
QRect FitIntoWorkArea(const QSize& size, const QRect& workArea, int margin);

// A rectangle that lies on a screen that exists: shrunk to fit the work area of the screen it
// lies on most (the primary screen when it lies on none) and moved inside it.
QRect KeepOnExistingScreens(const QRect& rect);

// Centres a top-level dialog over its owner on its screen, unless the program has placed it
// already (an explicit move or geometry); a dialog without an owner keeps its place.
void CentreDialogOverOwner(QWidget* dialog);

}  // namespace Kestrin

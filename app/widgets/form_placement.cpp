/*
 * Finds the window a dialog belongs to and fits rectangles into the part of a screen that panels
 * leave free. Main windows are known by a dynamic property, which MarkAsMainWindow sets and the
 * owner search reads. CentreDialogOverOwner joins both halves: it looks up the owner, centres the
 * dialog over it and pulls the result back into the owner's work area.
 */
#include "widgets/form_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace Kestrin {
namespace {

constexpr char kMainWindowProperty[] = "kestrinMainWindow";

QRect PrimaryWorkArea() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary != nullptr ? primary->availableGeometry() : QRect();
}

// The work area that holds most of the rectangle; the primary one when it touches none.
QRect WorkAreaUnder(const QRect& rect) {
  QRect best = PrimaryWorkArea();
  qint64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(rect);
    // Rectangles that do not meet give an area of 0 and so never replace the primary area. Of two
    // equal shares the first screen found keeps its place.
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) {
      bestArea = area;
      best = screen->availableGeometry();
    }
  }
  return best;
}

}  // namespace

void MarkAsMainWindow(QWidget* form) { form->setProperty(kMainWindowProperty, true); }

bool IsMainWindow(const QWidget* widget) {
  return widget != nullptr && widget->property(kMainWindowProperty).toBool();
}

QWidget* GetMainWindowForDialogs() {
  // Climbs from the active window through its parents, so with several main windows a dialog
  // opened from another dialog still finds the one it came from.
  for (QWidget* window = QApplication::activeWindow(); window != nullptr;
       window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
    if (IsMainWindow(window)) return window;
  }
  QWidget* hidden = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!IsMainWindow(window)) continue;
    if (window->isVisible()) return window;
    // The first hidden main window is only a fallback, used when no visible one turns up.
    if (hidden == nullptr) hidden = window;
  }
  return hidden;
}

QWidget* GetDialogOwner(const QWidget* dialog) {
  QWidget* owner = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
  if (owner == nullptr) owner = GetMainWindowForDialogs();
  // A hidden owner counts as none: there is no point in centring over a window the user cannot
  // see.
  if (owner == dialog || owner == nullptr || !owner->isVisible()) return nullptr;
  return owner;
}

QRect KeepInsideWorkArea(QRect rect, const QRect& workArea) {
  // Computed from x and width because QRect::right() is one less than their sum.
  const int areaRight = workArea.x() + workArea.width();
  const int areaBottom = workArea.y() + workArea.height();
  if (rect.x() + rect.width() > areaRight) rect.moveLeft(areaRight - rect.width());
  if (rect.y() + rect.height() > areaBottom) rect.moveTop(areaBottom - rect.height());
  // Left and top are corrected last, so they win when the rectangle is too large. A width of 1200
  // in an area from 0 to 1000 first moves to -200 and then back to 0, which keeps the title bar's
  // start in view.
  if (rect.x() < workArea.x()) rect.moveLeft(workArea.x());
  if (rect.y() < workArea.y()) rect.moveTop(workArea.y());
  return rect;
}

QRect FitIntoWorkArea(const QSize& size, const QRect& workArea, int margin) {
  const QSize room(std::max(0, workArea.width() - 2 * margin),
                   std::max(0, workArea.height() - 2 * margin));
  const QSize share(room.width() * kFirstWindowSharePercent / 100,
                    room.height() * kFirstWindowSharePercent / 100);
  // The size grows to the share of the room if it is smaller and is then cut to the room. With an
  // area 1000 wide and a margin of 20 the room is 960, so a width of 1200 becomes 960.
  QRect rect(QPoint(0, 0), size.expandedTo(share).boundedTo(room));
  rect.moveCenter(workArea.center());
  return rect;
}

QRect KeepOnExistingScreens(const QRect& rect) {
  const QRect workArea = WorkAreaUnder(rect);
  // Without a screen there is nothing to fit into, and bounding by an empty size would shrink the
  // rectangle to nothing.
  if (workArea.isEmpty()) return rect;
  QRect fitted(rect.topLeft(), rect.size().boundedTo(workArea.size()));
  return KeepInsideWorkArea(fitted, workArea);
}

void CentreDialogOverOwner(QWidget* dialog) {
  // Qt sets WA_Moved when a window is moved, so a dialog that a caller has placed stays where it
  // is.
  if (!dialog->isWindow() || dialog->testAttribute(Qt::WA_Moved)) return;
  QWidget* owner = GetDialogOwner(dialog);
  if (owner == nullptr) return;
  // The window manager keeps a dialog with a transient parent above that window.
  if (dialog->windowHandle() != nullptr && dialog->windowHandle()->transientParent() == nullptr &&
      owner->windowHandle() != nullptr)
    dialog->windowHandle()->setTransientParent(owner->windowHandle());
  // The frame includes the title bar, and move() places a window by its frame too, so both use the
  // same corner.
  QRect rect = dialog->frameGeometry();
  rect.moveCenter(owner->frameGeometry().center());
  rect = KeepInsideWorkArea(rect, WorkAreaUnder(owner->frameGeometry()));
  dialog->move(rect.topLeft());
  // Centred by the program's rule, not placed by a caller: a later showing centres it again.
  dialog->setAttribute(Qt::WA_Moved, false);
}

}  // namespace Kestrin

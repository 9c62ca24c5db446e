#include "widgets/app_update.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace Kestrin {
namespace {

int depth = 0;

std::vector<QPointer<QWidget>>& BusyCursorWidgets() {
  static std::vector<QPointer<QWidget>> widgets;
  return widgets;
}

void ApplyBusyCursor(QWidget& widget, bool busy) {
  if (busy) {
    widget.setCursor(Qt::WaitCursor);
  } else {
    widget.unsetCursor();
  }
}

void ApplyBusyCursors(bool busy) {
  std::vector<QPointer<QWidget>>& widgets = BusyCursorWidgets();
  widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                               [](const QPointer<QWidget>& widget) { return widget.isNull(); }),
                widgets.end());
  // Over a copy: the change sends each widget an event, whose handlers might add another one.
  for (const QPointer<QWidget>& widget : std::vector<QPointer<QWidget>>(widgets))
    if (!widget.isNull()) ApplyBusyCursor(*widget, busy);
}

// The windows the guards stopped drawing, one entry per guard.
std::vector<QPointer<QWidget>>& StoppedWindows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

}  // namespace

void BeginAppUpdate() {
  if (++depth == 1) ApplyBusyCursors(true);
}

void EndAppUpdate() {
  if (depth == 0) return;
  if (--depth == 0) ApplyBusyCursors(false);
}

void ShowBusyCursorWhileUpdating(QWidget* widget) {
  if (widget == nullptr) return;
  BusyCursorWidgets().emplace_back(widget);
  if (depth != 0) ApplyBusyCursor(*widget, true);
}

bool IsAppUpdating() { return depth != 0; }

int GetAppUpdateDepth() { return depth; }

ScopedAppUpdate::ScopedAppUpdate() : ScopedAppUpdate(nullptr) {}

ScopedAppUpdate::ScopedAppUpdate(QWidget* window) : window_(window) {
  BeginAppUpdate();
  if (window_) {
    window_->setUpdatesEnabled(false);
    StoppedWindows().emplace_back(window_);
  }
}

ScopedAppUpdate::~ScopedAppUpdate() {
  if (window_) {
    std::vector<QPointer<QWidget>>& stopped = StoppedWindows();
    const auto mine = std::find(stopped.rbegin(), stopped.rend(), QPointer<QWidget>(window_));
    if (mine != stopped.rend()) stopped.erase(std::next(mine).base());
    // Enabling the updates asks for a paint on the next turn of the events. Only the last guard
    // that stops a window paints at once: inside another one, the window may still be changing
    // (a frame made but shown only by the outer guard), and a paint now would be done twice.
    const bool outerStops = std::any_of(stopped.begin(), stopped.end(), [](const auto& window) {
      return !window.isNull() && !window->updatesEnabled();
    });
    window_->setUpdatesEnabled(true);
    if (!outerStops) window_->repaint();
  }
  EndAppUpdate();
}

ScopedDrawingResumed::ScopedDrawingResumed() {
  for (const QPointer<QWidget>& window : StoppedWindows()) {
    if (window.isNull() || window->updatesEnabled()) continue;
    window->setUpdatesEnabled(true);
    resumed_.push_back(window);
  }
}

ScopedDrawingResumed::~ScopedDrawingResumed() {
  for (const QPointer<QWidget>& window : resumed_)
    if (!window.isNull()) window->setUpdatesEnabled(false);
}

}  // namespace Kestrin

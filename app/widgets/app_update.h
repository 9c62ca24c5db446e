// The application update depth: while it is above 0 the program is in the middle of a batch of
// changes, so commands report themselves disabled, views skip their refreshes and the program
// does not exit on request. This is suspended redrawing, not a software update.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace Kestrin {

void BeginAppUpdate();
// Never takes the depth below 0.
void EndAppUpdate();
bool IsAppUpdating();
int GetAppUpdateDepth();
// The widget shows the busy cursor while the depth is above 0, set when the depth leaves 0 and
// cleared when it returns there (at once, without waiting for an event); forgotten when it goes.
void ShowBusyCursorWhileUpdating(QWidget* widget);

// Raises the depth for its lifetime; with a window, that window also stops drawing until the
// guard ends and is then repainted with its children: at once, unless an outer guard still
// stops a window, whose end paints first; the rest follows on the next turn of the events.
class ScopedAppUpdate {
 public:
  ScopedAppUpdate();
  explicit ScopedAppUpdate(QWidget* window);
  ~ScopedAppUpdate();
  ScopedAppUpdate(const ScopedAppUpdate&) = delete;
  ScopedAppUpdate& operator=(const ScopedAppUpdate&) = delete;

 private:
  QWidget* window_;
};

// While a person answers in the middle of a batch (a password asked as a notebook opens), the
// windows the batch's guards stopped drawing draw again, so what a dialog uncovers is repainted;
// they stop again when this ends. The depth stays as it is.
class ScopedDrawingResumed {
 public:
  ScopedDrawingResumed();
  ~ScopedDrawingResumed();
  ScopedDrawingResumed(const ScopedDrawingResumed&) = delete;
  ScopedDrawingResumed& operator=(const ScopedDrawingResumed&) = delete;

 private:
  std::vector<QPointer<QWidget>> resumed_;
};

}  // namespace Kestrin

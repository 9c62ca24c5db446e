// Keeps the states of a main window's actions in step with their commands. The actions on the
// visible toolbars and the status bar's buttons are brought up to date a moment after something
// that may change them (input, focus, the clipboard, the program's own messages and deferred
// calls), many such events making one update, and again once a dialog's loop that an update ran
// in is left; a menu's actions just before it opens. Nothing is asked at rest, nor while the
// program is in a bulk update: the actions are disabled then and looked at again until it ends.
// An action is one state wherever it is shown, so all its menu items and buttons change
// together. An action whose command fails to give its state is disabled.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace Kestrin {

// How long the updater gathers changes before it asks the commands.
inline constexpr int kActionUpdateIntervalMs = 50;

// Every started updater of the program updates its bars soon.
void InvalidateActionStates();

class ActionUpdater : public QObject {
 public:
  using Refresh = std::function<void(QAction*)>;
  // refresh brings one action up to date; the watched widgets are toolbars and other bars.
  ActionUpdater(QObject* parent, Refresh refresh);
  ~ActionUpdater() override;

  void WatchBar(QWidget* bar);
  // Refreshes the menu's actions (those of its submenus when they open) on aboutToShow.
  void WatchMenu(QMenu* menu);
  // Starts following the changes, with one update soon.
  void Start();
  void Stop();
  bool IsActive() const { return started_; }
  // The bars are updated soon, once for all the calls until then.
  void Invalidate();
  bool IsUpdatePending() const { return timer_.isActive(); }

  // One update: the actions of every visible watched bar, each once.
  void UpdateVisibleBars();
  void UpdateActions(const QList<QAction*>& actions);

 private:
  Refresh refresh_;
  QTimer timer_;
  QList<QPointer<QWidget>> bars_;
  bool started_ = false;
  // The deepest nested event loop an update ran in since the last loop was left, 0 for none.
  int nestedLevel_ = 0;
  // The last refresh had a failure, which was logged then.
  bool failing_ = false;
};

}  // namespace Kestrin

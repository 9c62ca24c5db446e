// Keeps the states of a main window's actions in step with their commands: every 50 ms the
// actions on the visible toolbars and the status bar's buttons, and a menu's actions just
// before it opens. Nothing is asked while the program is in a bulk update; the actions are
// disabled then. An action is one state wherever it is shown, so all its menu items and buttons
// change together. An action whose command fails to give its state is disabled.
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

inline constexpr int kActionUpdateIntervalMs = 50;

class ActionUpdater : public QObject {
 public:
  using Refresh = std::function<void(QAction*)>;
  // refresh brings one action up to date; the watched widgets are toolbars and other bars.
  ActionUpdater(QObject* parent, Refresh refresh);

  void WatchBar(QWidget* bar);
  // Refreshes the menu's actions (those of its submenus when they open) on aboutToShow.
  void WatchMenu(QMenu* menu);
  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool IsActive() const { return timer_.isActive(); }

  // One tick: the actions of every visible watched bar, each once.
  void UpdateVisibleBars();
  void UpdateActions(const QList<QAction*>& actions);

 private:
  Refresh refresh_;
  QTimer timer_;
  QList<QPointer<QWidget>> bars_;
  // The last refresh had a failure, which was logged then.
  bool failing_ = false;
};

}  // namespace Kestrin

#include "mainwindow/action_updater.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include "logging/logger.h"
#include "widgets/app_update.h"

namespace Kestrin {

ActionUpdater::ActionUpdater(QObject* parent, Refresh refresh)
    : QObject(parent), refresh_(std::move(refresh)) {
  timer_.setInterval(kActionUpdateIntervalMs);
  QObject::connect(&timer_, &QTimer::timeout, this, &ActionUpdater::UpdateVisibleBars);
}

void ActionUpdater::WatchBar(QWidget* bar) {
  // Bars of closed views go: their entries are dropped as new ones come.
  bars_.removeIf([](const QPointer<QWidget>& watched) { return watched.isNull(); });
  bars_ << QPointer<QWidget>(bar);
}

void ActionUpdater::WatchMenu(QMenu* menu) {
  QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    QList<QAction*> actions;
    for (QAction* action : menu->actions())
      if (action->menu() == nullptr && !action->isSeparator()) actions << action;
    UpdateActions(actions);
  });
}

void ActionUpdater::UpdateVisibleBars() {
  QList<QAction*> actions;
  QSet<QAction*> seen;
  for (const QPointer<QWidget>& bar : bars_) {
    if (bar.isNull() || !bar->isVisible()) continue;
    for (QAction* action : bar->actions()) {
      if (seen.contains(action)) continue;
      seen.insert(action);
      actions << action;
    }
  }
  UpdateActions(actions);
}

void ActionUpdater::UpdateActions(const QList<QAction*>& actions) {
  // A bulk update changes many things at once; asking every command meanwhile would be wasted.
  if (IsAppUpdating()) {
    for (QAction* action : actions) action->setEnabled(false);
    return;
  }
  bool failed = false;
  for (QAction* action : actions) {
    try {
      refresh_(action);
    } catch (...) {
      // A command that cannot ask its notebook (its file went away) is unavailable. This runs
      // every 50 ms: the failure is logged once, not reported to the user on every tick.
      action->setEnabled(false);
      if (!failing_ && !failed)
        LogCurrentException("Updating the command states failed", __FILE__, __LINE__);
      failed = true;
    }
  }
  failing_ = failed;
}

}  // namespace Kestrin

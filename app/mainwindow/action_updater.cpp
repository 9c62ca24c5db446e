#include "mainwindow/action_updater.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "base/held_input_wait.h"
#include "logging/logger.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

std::vector<ActionUpdater*>& LiveUpdaters() {
  static std::vector<ActionUpdater*> updaters;
  return updaters;
}

}  // namespace

void InvalidateActionStates() {
  for (ActionUpdater* updater : LiveUpdaters()) updater->Invalidate();
}

ActionUpdater::ActionUpdater(QObject* parent, Refresh refresh)
    : QObject(parent), refresh_(std::move(refresh)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kActionUpdateIntervalMs);
  QObject::connect(&timer_, &QTimer::timeout, this, &ActionUpdater::UpdateVisibleBars);
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    QObject::connect(application, &QApplication::focusChanged, this, &ActionUpdater::Invalidate);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    QObject::connect(clipboard, &QClipboard::dataChanged, this, &ActionUpdater::Invalidate);
  // An update inside a dialog's loop comes before the rest of the command that opened it: once
  // that loop is left, the states are asked again.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (nestedLevel_ > 0 && QThread::currentThread()->loopLevel() < nestedLevel_) {
        nestedLevel_ = 0;
        Invalidate();
      }
    });
  LiveUpdaters().push_back(this);
}

ActionUpdater::~ActionUpdater() { std::erase(LiveUpdaters(), this); }

void ActionUpdater::Start() {
  started_ = true;
  Invalidate();
}

void ActionUpdater::Stop() {
  started_ = false;
  timer_.stop();
}

void ActionUpdater::Invalidate() {
  if (started_ && !timer_.isActive()) timer_.start();
}

void ActionUpdater::WatchBar(QWidget* bar) {
  // Bars of closed views go: their entries are dropped as new ones come.
  bars_.removeIf([](const QPointer<QWidget>& watched) { return watched.isNull(); });
  bars_ << QPointer<QWidget>(bar);
  Invalidate();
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
  if (const int level = QThread::currentThread()->loopLevel(); level > 1)
    nestedLevel_ = std::max(nestedLevel_, level);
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
  // Long work that turns the event loop refuses every command until it is over.
  if (IsAppUpdating() || IsLongWorkTurnRunning()) {
    for (QAction* action : actions) action->setEnabled(false);
    // Nothing need announce the update's end: the states are asked again until it is over.
    Invalidate();
    return;
  }
  bool failed = false;
  for (QAction* action : actions) {
    try {
      refresh_(action);
    } catch (...) {
      // A command that cannot ask its notebook (its file went away) is unavailable. This runs
      // after every keystroke: the failure is logged once, not reported to the user each time.
      action->setEnabled(false);
      if (!failing_ && !failed)
        LogCurrentException("Updating the command states failed", __FILE__, __LINE__);
      failed = true;
    }
  }
  failing_ = failed;
}

}  // namespace Kestrin

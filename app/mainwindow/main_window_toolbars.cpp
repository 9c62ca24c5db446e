// The toolbar layout of a main window: loading it from the user's file or copying it from the
// window being cloned, handing every change to the other windows, saving it at the exit, and the
// customisation dialog.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "commands/application_windows.h"
#include "commands/shared_main_core.h"
#include "logging/logger.h"
#include "mainwindow/data_menus.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/main_window_impl.h"
#include "mainwindow/run_time_menus.h"
#include "mainwindow/toolbar_customization_dialog.h"
#include "mainwindow/toolbar_layout.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr int kToolbarsChangeIntervalMs = 300;
constexpr const char* kShownProperty = "kestrinBarShown";
// The stored name of the bar whose reset, like the menu bar's, rebuilds the favourites menu.
constexpr const char* kFavoritesBarStoredName = "Favorites";

void LogLayout(const QString& text) {
  if (Logger* logger = GetLogger())
    logger->Warning(QStringLiteral("Toolbar layout: ") + text, __FILE__, __LINE__);
}

const ToolbarDef* FindToolbarDef(const QString& storedName) {
  for (const ToolbarDef& def : GetToolbarTable())
    if (storedName == QLatin1String(def.storedName)) return &def;
  return nullptr;
}

// Watches a bar for the ends of the user's drags: moves while a mouse button is held.
class ToolbarDragWatch final : public QObject {
 public:
  ToolbarDragWatch(QToolBar* bar, std::function<void()> docking)
      : QObject(bar), docking_(std::move(docking)) {
    bar->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if ((event->type() == QEvent::Move || event->type() == QEvent::ParentChange) &&
        QGuiApplication::mouseButtons() != Qt::NoButton)
      docking_();
    return false;
  }

 private:
  std::function<void()> docking_;
};

}  // namespace

void TMain::WatchToolbar(QToolBar* bar) {
  // A bar also reports showing when its window shows; only a change of its own visibility is
  // a change of the layout.
  bar->setProperty(kShownProperty, !bar->isHidden());
  QObject::connect(bar, &QToolBar::visibilityChanged, this, [this, bar] {
    const bool shown = !bar->isHidden();
    if (destroying_ || bar->property(kShownProperty).toBool() == shown) return;
    bar->setProperty(kShownProperty, shown);
    PropagateToolbarLayout();
  });
  QObject::connect(bar, &QToolBar::topLevelChanged, this, [this] { OnToolbarDocking(); });
  QObject::connect(bar, &QToolBar::orientationChanged, this, [this] { OnToolbarDocking(); });
  new ToolbarDragWatch(bar, [this] { OnToolbarDocking(); });
}

QAction* TMain::FindBarItem(const QString& name) const {
  if (const auto box = impl_->barBoxes_.find(name); box != impl_->barBoxes_.end())
    return box->second;
  if (QAction* action = FindAction(name)) return action;
  if (QMenu* menu = FindMenu(name)) return menu->menuAction();
  return nullptr;
}

QStringList TMain::GetToolbarItems(const QToolBar* bar) const {
  QStringList items;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) {
      items << QString::fromLatin1(kToolbarSeparatorItem);
    } else if (!action->objectName().isEmpty()) {
      items << action->objectName();
    }
  }
  return items;
}

void TMain::SetToolbarItems(QToolBar* bar, const QStringList& items) {
  // Removing keeps the actions and boxes: they belong to the form, and a box only waits hidden
  // until a bar takes it again.
  for (QAction* action : bar->actions()) {
    bar->removeAction(action);
    if (action->isSeparator() && action->parent() == bar) delete action;
  }
  for (const QString& item : items) {
    if (item == QLatin1String(kToolbarSeparatorItem)) {
      bar->addSeparator();
      continue;
    }
    QAction* action = FindBarItem(item);
    if (action == nullptr) {
      LogLayout(QStringLiteral("no item named %1 for bar %2").arg(item, bar->objectName()));
      continue;
    }
    // An item sits on one bar at a time.
    for (QToolBar* other : impl_->toolbars_)
      if (other != bar && other->actions().contains(action)) other->removeAction(action);
    bar->addAction(action);
    if (action->menu() != nullptr && FindMenu(item) != nullptr)
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
  }
}

ToolbarLayout TMain::CaptureToolbarLayout() const {
  ToolbarLayout layout;
  layout.state = const_cast<TMain*>(this)->saveState();
  for (const QToolBar* bar : impl_->toolbars_)
    layout.bars.push_back({bar->objectName(), !bar->isHidden(), GetToolbarItems(bar)});
  return layout;
}

void TMain::ApplyToolbarLayout(const ToolbarLayout& layout) {
  // The window session decides what the panes show and how wide they are; the state of the
  // bars carries the docks too, so they are put back as they were.
  struct DockState {
    QDockWidget* dock;
    bool shown;
    int width;
  };
  std::vector<DockState> docks;
  for (QDockWidget* dock : impl_->paneDocks_)
    if (dock != nullptr) docks.push_back({dock, !dock->isHidden(), dock->width()});
  for (const ToolbarBarLayout& stored : layout.bars) {
    QToolBar* bar = FindToolbar(stored.name);
    if (bar == nullptr) {
      LogLayout(QStringLiteral("no bar named %1").arg(stored.name));
      continue;
    }
    if (stored.items.has_value()) SetToolbarItems(bar, *stored.items);
    bar->setProperty(kShownProperty, stored.visible);
    bar->setVisible(stored.visible);
  }
  if (!layout.state.isEmpty() && !restoreState(layout.state))
    LogLayout(
        QStringLiteral("the stored places of the bars cannot be used; the built-in ones stay"));
  for (const DockState& state : docks) {
    state.dock->setVisible(state.shown);
    if (state.shown) resizeDocks({state.dock}, {state.width}, Qt::Horizontal);
  }
  ArrangeRightPanes();
}

QByteArray MainWindowCore::SaveToolbarLayout() {
  return EncodeToolbarLayout(form_.CaptureToolbarLayout());
}

void MainWindowCore::ApplyToolbarLayout(const QByteArray& bytes) {
  if (std::optional<ToolbarLayout> layout = DecodeToolbarLayout(bytes)) {
    form_.ApplyToolbarLayout(*layout);
  } else {
    LogLayout(QStringLiteral("another window handed over no layout"));
  }
  form_.AfterToolbarLayoutLoaded();
}

void TMain::InitToolbarLayout(const TMain* source) {
  if (source != nullptr) {
    ApplyToolbarLayout(source->CaptureToolbarLayout());
    AfterToolbarLayoutLoaded();
  } else {
    LoadToolbarLayout();
  }
  // Bar events raised while the layout loaded came before this: building a window never
  // changes the others.
  impl_->toolbarLayoutLoaded_ = true;
}

void TMain::LoadToolbarLayout() {
  try {
    const QString file = GetToolbarLayoutFile();
    if (QFile::exists(file)) {
      QSettings ini(file, QSettings::IniFormat);
      ApplyToolbarLayout(ReadToolbarLayout(ini, QString::fromLatin1(kToolbarLayoutPrefix)));
    }
  } catch (const std::exception& error) {
    // The window keeps what it has; the menus below are built all the same.
    LogLayout(QStringLiteral("loading failed: %1").arg(QString::fromUtf8(error.what())));
  }
  AfterToolbarLayoutLoaded();
}

void TMain::AfterToolbarLayoutLoaded() {
  // A loaded layout may have made bar items anew: what hangs on them is built again.
  menuBar()->setVisible(true);
  impl_->runTimeMenus_->BuildAfterLayoutLoaded();
  RebuildFavoritesMenu();
  BuildStateIconsMenu(*core_);
}

void TMain::RebuildFavoritesMenu() {
  ++impl_->favoritesMenuBuilds_;
  // Before the data menus are built there is no opener, and nothing to rebuild.
  if (impl_->favoriteOpener_) BuildFavoriteItems();
}

void TMain::PropagateToolbarLayout() {
  if (!impl_->toolbarLayoutLoaded_) return;
  if (SharedMainCore* shared = GetSharedMainCore()) shared->SynchronizeToolbarLayout(core_.get());
}

void TMain::OnToolbarDocking() {
  if (destroying_ || !impl_->toolbarLayoutLoaded_) return;
  if (impl_->toolbarsChangeTimer_ == nullptr) {
    const AppTimerFactory factory =
        impl_->parts_.toolbarsChangeTimer ? impl_->parts_.toolbarsChangeTimer : QtTimerFactory();
    impl_->toolbarsChangeTimer_ = factory([this] {
      impl_->toolbarsChangeTimer_->Stop();
      PropagateToolbarLayout();
    });
  }
  // Start restarts the count: a drag propagates once, after its last move.
  impl_->toolbarsChangeTimer_->Start(kToolbarsChangeIntervalMs);
}

void TMain::ResetToolbar(QToolBar* bar) {
  const ToolbarDef* def = FindToolbarDef(bar->objectName());
  if (def == nullptr) return;
  if (const MenuDef* items = FindMenuDef(QString::fromLatin1(def->name))) {
    QStringList names;
    for (const QString& item : MenuItems(*items))
      if (!item.startsWith(QLatin1Char('|')) && FindBarItem(item) != nullptr) names << item;
    SetToolbarItems(bar, names);
  }
  PropagateToolbarLayout();
  if (bar->objectName() == QLatin1String(kFavoritesBarStoredName)) RebuildFavoritesMenu();
}

void TMain::BeginToolbarCustomization() {
  impl_->suspendedDropDowns_.clear();
  for (QToolBar* bar : impl_->toolbars_)
    for (QAction* action : bar->actions())
      if (action->menu() != nullptr && FindMenu(action->objectName()) == nullptr) {
        impl_->suspendedDropDowns_.emplace_back(action, action->menu());
        action->setMenu(nullptr);
      }
}

void TMain::EndToolbarCustomization() {
  for (auto& [action, menu] : impl_->suspendedDropDowns_)
    if (!action.isNull() && !menu.isNull()) action->setMenu(menu);
  impl_->suspendedDropDowns_.clear();
  PropagateToolbarLayout();
}

void MainWindowCore::CustomizeToolbars() {
  TToolbarCustomizationDialog dialog(form_);
  form_.BeginToolbarCustomization();
  dialog.exec();
  form_.EndToolbarCustomization();
}

void TMain::SaveToolbarLayoutToFile() {
  QSettings ini(GetToolbarLayoutFile(), QSettings::IniFormat);
  WriteToolbarLayout(ini, QString::fromLatin1(kToolbarLayoutPrefix), CaptureToolbarLayout());
  ini.sync();
  if (ini.status() != QSettings::NoError)
    LogLayout(QStringLiteral("cannot write %1").arg(ini.fileName()));
}

void MainWindowCore::SaveToolbarLayoutAndShortcuts() {
  form_.SaveToolbarLayoutToFile();
  SaveCustomShortcuts();
}

}  // namespace Kestrin

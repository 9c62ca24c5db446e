/*
 * Builds the main window, connects its actions to commands and takes it apart again in a fixed
 * order. The form owns one implementation object that holds the widgets, presenters and services;
 * the core class reads the same object and answers the rest of the program through it. A triggered
 * action goes through RunAction to a command, and the updater calls ApplyCommandState to bring the
 * command's state back onto the action. Menus and toolbars come from the menu table, while panes,
 * views and notebooks come from factories in the registry. Construction runs from panels to
 * actions, bars, docks and services, and later steps rely on earlier ones.
 */
#include "mainwindow/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QWindowStateChangeEvent>
#include <map>
#include <typeinfo>

#include "base/app_analytics.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/program_registry.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/app_link_navigation.h"
#include "commands/application_windows.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/note_attributes_pane.h"
#include "commands/notebooks_navigation.h"
#include "commands/plain_text_editor.h"
#include "commands/sections_bar.h"
#include "commands/shared_main_core.h"
#include "commands/tip_dialog.h"
#include "commands/window_commands.h"
#include "commands/window_form_view.h"
#include "commands/window_impl.h"
#include "logging/logger.h"
#include "logging/message_log_pane.h"
#include "logging/message_log_pane_view_impl.h"
#include "logging/poco_logger.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/data_menus.h"
#include "mainwindow/debug_menu.h"
#include "mainwindow/dock_panes.h"
#include "mainwindow/editor_room.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/main_window_impl.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/print_decorations.h"
#include "mainwindow/private_events.h"
#include "mainwindow/run_time_menus.h"
#include "mainwindow/status_bar_presenter.h"
#include "mainwindow/window_messages.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/favorites_ui_presenter.h"
#include "sessions/view.h"
#include "settings/developer_tools.h"
#include "settings/legacy_shortcuts.h"
#include "settings/migration_info.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"
#include "startup/app.h"
#include "widgets/access_keys.h"
#include "widgets/app_update.h"
#include "widgets/auto_complete.h"
#include "widgets/form_placement.h"
#include "widgets/launcher.h"
#include "widgets/plain_editor_adaptors.h"
#include "widgets/popup_edit.h"
#include "widgets/shared_resources.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

// Lengths at design density.
constexpr int kTopPanelHeight = 32;
// Used for the notebook list and for its header in the top panel, so that both start equally wide
// and the title stands over its list.
constexpr int kNotebookListWidth = 185;
// The fixed status bar and the floating progress panel are both sized from this. The panel adds
// its padding above and below: 20 + 2 * 4 = 28 at design density.
constexpr int kStatusBarHeight = 20;
constexpr int kReminderPanelWidth = 100;
constexpr int kProgressGap = 10;
constexpr int kProgressPanelPadding = 4;
constexpr int kProgressBarWidth = 150;
constexpr int kLayoutIconSize = 14;
// Must equal the stored name of the formatting row in the toolbar table. BuildBars compares the
// two to decide which bar shows pictures without text.
constexpr const char* kFormattingBarStoredName = "Formatting";
// The icon theme's toolbar size.
constexpr int kToolbarIconSize = 22;

// One row describes one side pane. Lengths are at design density and are scaled when the dock is
// made. The area is both where the dock is put and the one area it is allowed in.
struct DockDef {
  WindowPane pane;
  const char* name;
  const char* caption;
  int width;
  int height;
  Qt::DockWidgetArea area;
  // Narrower, its search box or values could not be read; the others share what the view leaves.
  int minimum;
};

// The message-log pane makes its own dock.
const DockDef kDocks[] = {
    {WindowPane::Attributes, "AttributesDockPanel", "Attributes", 218, 407, Qt::RightDockWidgetArea,
     180},
    {WindowPane::Search, "SearchDockPanel", "Global Search", 218, 407, Qt::RightDockWidgetArea,
     200},
    {WindowPane::Tags, "TagsDockPanel", "Tags", 160, 407, Qt::RightDockWidgetArea, 100},
    {WindowPane::Revisions, "RevisionsDockPanel", "Notebook Revisions", 180, 407,
     Qt::RightDockWidgetArea, 100},
    {WindowPane::NoteStructure, "NoteStructureDockPanel", "Note Structure", 200, 207,
     Qt::RightDockWidgetArea, 100},
    {WindowPane::Backlinks, "BacklinksDockPanel", "Note Backlinks", 180, 207,
     Qt::RightDockWidgetArea, 100},
};
constexpr int kMessageLogWidth = 516;
constexpr int kMessageLogHeight = 200;

// A row is tied to its panel by its position in the table. When width and minimum are both given,
// the width becomes the upper limit and the minimum the lower one.
struct StatusPanelDef {
  const char* text;
  int width;  // 0: as wide as the text
  int minimum;
  bool shown;
};

// The order must agree with the panel constants, such as kPerspectivePanel and kRemindersPanel, by
// which the rest of the window indexes the finished panels. Moving a row without its constant
// gives a panel the wrong text, width and click handling.
const StatusPanelDef kStatusPanels[kStatusBarPanelCount] = {
    {"", 0, 0, false},
    {"Notes in Perspective: ..", 150, 130, true},
    {"Level: ..  Siblings: .. of ..  Children: ..", 240, 120, true},
    {"Main", 150, 120, true},
    {"Reminders", 100, 0, false},
    {"Log", 40, 0, false},
    {"Backup", 20, 0, false},
    {"", 0, 0, true},
    {"", 48, 0, true},
};

// The pop-up menus whose button a toolbar item drops down.
const std::pair<const char*, const char*> kActionMenus[] = {
    {"FileNewButton", "FileNewPopupMenu"},
    {"GoBack", "GoBackPopupMenu"},
    {"GoForward", "GoForwardPopupMenu"},
    {"FormatColor", "FormatColorPopupMenu"},
    {"FormatBackground", "FormatBackgroundPopupMenu"},
};

// Menu items of retired functions: hidden, though their actions keep working by key.
const char* const kRetiredActions[] = {"InsertSymbol", "ColumnSortAscending",
                                       "ColumnSortDescending", "NewSectionGroup",
                                       "ViewToggleOptimizeEditorWidth"};

// The note state a state-icon action stands for; StateNone is 0.
int StateOfAction(const QString& name) {
  // StateNone carries no number and so has to be told apart before the text is cut.
  if (name == QLatin1String("StateNone")) return 0;
  // Cuts the nine characters of "StateUser" and reads the rest as a number: "StateUser12" becomes
  // 12. Text that is no number gives 0, the same value as StateNone, so this is meant for names of
  // the two forms in the menu table.
  return name.mid(static_cast<int>(qstrlen("StateUser"))).toInt();
}

// An action without a row in the command table counts as an ordinary command, so it is run and
// updated through its command identifier.
ActionBinding BindingOf(const QAction* action) {
  const CommandRow* def = FindCommandRow(action->objectName());
  return def == nullptr ? ActionBinding::Command : def->binding;
}

// Every property is compared before it is set, so a pass over unchanged actions does not touch
// them. The enabled flag comes in separately because the caller has already combined the command's
// answer with whether the program is updating.
void SetIfChanged(QAction* action, const CommandState& state, bool enabled) {
  if (action->isEnabled() != enabled) action->setEnabled(enabled);
  if (action->isVisible() != state.IsVisible()) action->setVisible(state.IsVisible());
  // An action becomes checkable the first time its command reports a check, and stays so
  // afterwards. This has to come before the check is set, since Qt shows a check only on a
  // checkable action.
  if (state.IsChecked() && !action->isCheckable()) action->setCheckable(true);
  if (action->isCheckable() && action->isChecked() != state.IsChecked())
    action->setChecked(state.IsChecked());
}

// Where an action keeps its own picture while a command's state shows another in its place.
constexpr const char* kOwnPictureProperty = "kestrinOwnPicture";

// A command's image index names a slot of the workspace pictures; without one (-1, or a slot
// that shows nothing) the action's own picture is back.
void ShowStatePicture(QAction* action, int imageIndex) {
  // A negative index gives an empty name here, and a slot that shows nothing gives one as well, so
  // a single test below covers both cases.
  const QString name = imageIndex < 0
                           ? QString()
                           : GetImageSlotIconName(QStringLiteral("WorkspaceImages"), imageIndex);
  // A valid value means that a state picture is being shown and the action's own icon is put away
  // in the property. An invalid one means that the action is showing its own icon now.
  const QVariant own = action->property(kOwnPictureProperty);
  if (name.isEmpty()) {
    if (!own.isValid()) return;
    action->setIcon(own.value<QIcon>());
    // Setting an invalid value removes the dynamic property, so the next state picture saves the
    // own icon afresh.
    action->setProperty(kOwnPictureProperty, QVariant());
    return;
  }
  // The theme name tells whether the wanted picture is already shown, which spares setting the
  // same icon on every pass.
  if (action->icon().name() == name) return;
  // Saves the icon on the first change only. If the state goes from no picture to picture A and
  // then to B, the own icon is stored at A and kept at B; saving again at B would store A, and the
  // return to no picture would then bring back the wrong icon.
  if (!own.isValid()) action->setProperty(kOwnPictureProperty, QVariant::fromValue(action->icon()));
  action->setIcon(QIcon::fromTheme(name));
}

}  // namespace

// Looks for the live settings on each call. A reference taken before they exist goes on pointing
// to the shared defaults, so callers should ask again instead of keeping it.
Options& MainWindowOptions() {
  if (Options* options = GetOptions()) return *options;
  // Before the settings exist (tests of the form alone): the defaults.
  static Options defaults;
  return defaults;
}

// Merges what the registered components offer into one set of parts. For panes, a component that
// comes later in the registry replaces the factory of an earlier one for the same pane, while an
// empty factory leaves the earlier one in place.
MainWindowParts MainWindowPartsOf(const ProgramRegistry& registry) {
  MainWindowParts parts;
  for (const MainWindowParts& added : registry.Items<MainWindowParts>()) {
    for (const auto& [pane, factory] : added.panes)
      if (factory) parts.panes[pane] = factory;
    // From here each member is merged by a line of its own. A member added to MainWindowParts
    // needs its line here too, or what a component registers for it does not reach the window.
    TakeWhereSet(parts.messages, added.messages);
    TakeWhereSet(parts.views, added.views);
    TakeWhereSet(parts.notebooks, added.notebooks);
    TakeWhereSet(parts.tabStrip, added.tabStrip);
    TakeWhereSet(parts.fieldsClip, added.fieldsClip);
    TakeWhereSet(parts.jsonClip, added.jsonClip);
    TakeWhereSet(parts.reopenNotebook, added.reopenNotebook);
    TakeWhereSet(parts.noteTools.fillDates, added.noteTools.fillDates);
    TakeWhereSet(parts.noteTools.removeTexts, added.noteTools.removeTexts);
    TakeWhereSet(parts.noteTools.generateDiary, added.noteTools.generateDiary);
    TakeWhereSet(parts.frameTools.showEditorDevTools, added.frameTools.showEditorDevTools);
    TakeWhereSet(parts.frameTools.showBrowserDevTools, added.frameTools.showBrowserDevTools);
    TakeWhereSet(parts.noteListMenus.noteTemplates, added.noteListMenus.noteTemplates);
    TakeWhereSet(parts.noteListMenus.columns, added.noteListMenus.columns);
    TakeWhereSet(parts.styleItemDelegate, added.styleItemDelegate);
    TakeWhereSet(parts.viewEditable, added.viewEditable);
    TakeWhereSet(parts.recentNotebookOpener, added.recentNotebookOpener);
    TakeWhereSet(parts.toolbarsChangeTimer, added.toolbarsChangeTimer);
    TakeWhereSet(parts.contextMenuShower, added.contextMenuShower);
    TakeWhereSet(parts.windowMessages, added.windowMessages);
    TakeWhereSet(parts.purgeOpenNotebooks, added.purgeOpenNotebooks);
    TakeWhereSet(parts.viewFrames.make, added.viewFrames.make);
    TakeWhereSet(parts.viewFrames.prepare, added.viewFrames.prepare);
    TakeWhereSet(parts.viewFrames.commands, added.viewFrames.commands);
    TakeWhereSet(parts.noteListDialogs.formatting, added.noteListDialogs.formatting);
    TakeWhereSet(parts.noteListDialogs.question, added.noteListDialogs.question);
    TakeWhereSet(parts.noteListDialogs.commentEditor, added.noteListDialogs.commentEditor);
    TakeWhereSet(parts.noteListMessages, added.noteListMessages);
  }
  // The launcher is taken from the registry directly and not from the merged items. The parts keep
  // its address, so the launcher must outlive the window that uses them.
  parts.launcher = &DesktopLauncherOf(registry);
  return parts;
}

// These getters hand out pointers into the implementation object, which keeps ownership. Those
// behind a smart pointer are null until the constructor has made the object and again once the
// destructor has reset it.
WindowSession* MainWindowCore::GetWindowSession() { return impl_->session_.get(); }
FormVisibilityManager* MainWindowCore::GetVisibilityManager() { return &impl_->visibility_; }
ViewEventDispatcher* MainWindowCore::GetViewEventDispatcher() { return &impl_->viewEvents_; }
WindowPopupVars* MainWindowCore::GetPopupVars() { return &impl_->popupVars_; }
QStatusBar* MainWindowCore::GetStatusBar() { return impl_->statusBar_; }
NavigationHistory* MainWindowCore::GetNavigationHistory() { return &impl_->history_; }
ShortcutManager* MainWindowCore::GetShortcutManager() { return impl_->shortcuts_.get(); }
WindowFormPresenter* MainWindowCore::GetFormPresenter() { return impl_->formPresenter_.get(); }
QWidget* MainWindowCore::FindFindReplaceDialog() { return impl_->findDialog_; }
QList<QAction*> MainWindowCore::GetActionList() { return impl_->actions_; }
QWidget* MainWindowCore::GetClientPanel() { return impl_->clientPanel_; }
WId MainWindowCore::GetClientPanelHandle() { return impl_->clientPanel_->winId(); }
CommandContainer* MainWindowCore::GetPaneCommandContainer() { return &impl_->paneCommands_; }
CommandBucket& TMain::GetPaneCommandBucket() { return *impl_->paneCommands_.GetBucket(); }
MainCore& TMain::Core() { return *core_; }

// Gives null for a null core and also for a core whose form is of another type, so callers need
// just one test.
TMain* MainWindowOf(MainCore* window) {
  return window == nullptr ? nullptr : dynamic_cast<TMain*>(window->GetForm());
}

// Keeps a reference to the form's smart pointer, not the address of the object behind it. The core
// can therefore be constructed while that pointer is still unfilled, but its methods may be called
// only once the implementation exists.
MainWindowCore::MainWindowCore(TMain& form, const std::unique_ptr<TMain::Impl>& impl)
    : form_(form), impl_(impl) {}

QWidget* MainWindowCore::GetForm() { return &form_; }

QMenu* MainWindowCore::GetTrayMenu() { return form_.FindMenu(QStringLiteral("TraybarPopupMenu")); }

WindowImpl& TMain::GetWindowImpl() { return *impl_->window_; }
WindowSessionStores* MainWindowCore::GetSessionStores() { return impl_->stores_.get(); }
StatusBarViewImpl& TMain::GetStatusBarView() { return *impl_->statusBarView_; }
StatusBarPresenter& TMain::GetStatusBarPresenter() { return *impl_->statusBarPresenter_; }
ActiveNotebookViewImpl& TMain::GetActiveNotebookView() { return *impl_->activeNotebookView_; }
NoteBacklinksPaneViewImpl& TMain::GetBacklinksPaneView() { return *impl_->backlinksView_; }
ActionUpdater& TMain::GetActionUpdater() { return *impl_->updater_; }
QTabBar* TMain::GetViewList() { return impl_->viewList_; }
QToolButton* TMain::GetActiveNotebookButton() { return impl_->activeNotebookButton_; }
QWidget* TMain::GetNotebooksPaneHeader() { return impl_->notebooksPaneHeader_; }
QToolButton* TMain::GetNotebooksCloseButton() { return impl_->notebooksCloseButton_; }
QWidget* TMain::GetNotebookListPanel() { return impl_->notebookListPanel_; }
TreeList* TMain::GetNotebookList() { return impl_->notebookList_; }
TreeListView* TMain::GetNotebookListView() { return impl_->notebookListView_; }
QSplitter* TMain::GetNotebookListSplitter() { return impl_->clientSplitter_; }
MainWindowViews* TMain::GetMainWindowViews() { return impl_->views_.get(); }
const MainWindowParts& TMain::GetParts() const { return impl_->parts_; }
const ProgramRegistry* TMain::GetRegistry() const { return impl_->registry_; }
QWidget* TMain::GetInstructionsPanel() { return impl_->instructionsPanel_; }
MainWindowFormatting& TMain::GetFormatting() { return *impl_->formatting_; }
MainWindowMenus& TMain::GetMenus() { return *impl_->runTimeMenus_; }
int TMain::GetFavoritesMenuBuilds() const { return impl_->favoritesMenuBuilds_; }
QList<QToolBar*> TMain::GetToolbars() const { return impl_->toolbars_; }
void TMain::SetFindReplaceDialog(QWidget* dialog) { impl_->findDialog_ = dialog; }
bool TMain::IsHiding() const { return impl_->hiding_; }

// The notebooks object is made as the last step of the constructor, is reset early in the
// destructor and is absent when no factory is registered. The getters for its presenters and views
// make the same test, so their callers must expect null at those times.
QWidget* MainWindowCore::GetNotebooksPopup() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetPopup() : nullptr;
}

QWidget* MainWindowCore::GetVisibleNotebooksPopup() {
  QWidget* popup = GetNotebooksPopup();
  return popup != nullptr && popup->isVisible() ? popup : nullptr;
}

// Called with the global position of a press. A press inside the popup keeps it open. A left press
// on the notebook button is left alone too: if the popup were hidden here first, the button's
// command would find it closed and open it again. Other presses outside hide it.
void MainWindowCore::ClosePopupsOutside(const QPoint& globalPos, bool leftButton) {
  QWidget* popup = GetVisibleNotebooksPopup();
  if (popup == nullptr || popup->frameGeometry().contains(globalPos)) return;
  // The button's own press toggles the popup through its command.
  if (leftButton && impl_->activeNotebookButton_ != nullptr &&
      impl_->activeNotebookButton_->rect().contains(
          impl_->activeNotebookButton_->mapFromGlobal(globalPos)))
    return;
  if (NotebooksPopupView* view = GetNotebooksPopupView()) view->Hide();
}

// Asks whether the notebooks popup is visible first, so a popup that is already closed is not
// hidden a second time.
void MainWindowCore::HidePopups() {
  HideAutoCompletePopup();
  if (NotebooksPopupView* view = GetNotebooksPopupView())
    if (view->IsVisible()) view->Hide();
}

NotebooksBarPresenter* MainWindowCore::GetNotebooksBarPresenter() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetBarPresenter() : nullptr;
}
NotebooksPanePresenter* MainWindowCore::GetNotebooksPanePresenter() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetPanePresenter() : nullptr;
}
NotebooksPaneView* MainWindowCore::GetNotebooksPaneView() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetPaneView() : nullptr;
}
NotebooksPopupPresenter* MainWindowCore::GetNotebooksPopupPresenter() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetPopupPresenter() : nullptr;
}
NotebooksPopupView* MainWindowCore::GetNotebooksPopupView() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetPopupView() : nullptr;
}

SectionsBarPresenter* MainWindowCore::GetSectionsBarPresenter() {
  return impl_->notebooks_ != nullptr ? impl_->notebooks_->GetSectionsBarPresenter() : nullptr;
}

void MainWindowCore::RefreshSectionsBar() {
  if (SectionsBarPresenter* bar = GetSectionsBarPresenter()) bar->Refresh();
}

void MainWindowCore::RefreshNotebooksBar() {
  if (NotebooksBarPresenter* bar = GetNotebooksBarPresenter()) bar->Rebuild();
}

// Places the popup below the button. The button's top left corner is turned into screen
// coordinates and its height is added: a top edge at 100 and a height of 32 put the popup at 132,
// moved sideways by the offset.
void MainWindowCore::ShowNotebooksPopup() {
  NotebooksPopupPresenter* popup = GetNotebooksPopupPresenter();
  if (popup == nullptr || impl_->activeNotebookButton_ == nullptr) return;
  const QPoint origin = impl_->activeNotebookButton_->mapToGlobal(QPoint(0, 0));
  popup->ShowNotebooksPopup(origin.x() + kNotebooksPopupOffset,
                            origin.y() + impl_->activeNotebookButton_->height());
}

ViewLifecycleService* MainWindowCore::GetViewLifecycleService() {
  return impl_->views_ != nullptr ? impl_->views_->GetLifecycleService() : nullptr;
}

namespace {

// Without a registry the parts are empty, and the window still builds: it gets a plain tab bar and
// no panes, views object or notebooks object.
MainWindowParts PartsFor(const ProgramRegistry* registry) {
  return registry != nullptr ? MainWindowPartsOf(*registry) : MainWindowParts();
}

}  // namespace

// Takes ownership of the stores and the session. Either may be null, in which case the window
// makes new ones, so later code can use both without a test.
TMain::Impl::Impl(TMain& form, WindowSessionStoresPtr stores,
                  std::unique_ptr<WindowSession> session, const ProgramRegistry* registry)
    : stores_(stores ? std::move(stores) : MakeWindowSessionStores()),
      visibility_(form),
      session_(session ? std::move(session) : std::make_unique<WindowSession>()),
      registry_(registry),
      // Before anything is built: the tab strip and the panes come from the parts.
      parts_(PartsFor(registry)),
      history_(kNavigationHistoryCapacity) {}

TMain::Impl::~Impl() = default;

// The order of the steps matters. The client panel comes before the window object, which is made
// over it. Actions come before the layout, because menus and bars look them up by name. The
// updater exists before the layout, since panes hand it their bars, but starts after it. The
// factories for views and notebooks run last, because they are given the finished form.
TMain::TMain(WindowSessionStoresPtr stores, std::unique_ptr<WindowSession> session,
             const TMain* layoutSource, const ProgramRegistry* registry)
    : core_(std::make_unique<MainWindowCore>(*this, impl_)),
      impl_(std::make_unique<Impl>(*this, std::move(stores), std::move(session), registry)) {
  setObjectName(QStringLiteral("Main"));
  MarkAsMainWindow(this);
  setWindowTitle(QStringLiteral("Main"));
  // Closing the window must not delete this object; it lives until its owner deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(DipToSize(DIP(kMainFormWidth)), DipToSize(DIP(kMainFormHeight)));
  // Every main window has its own taskbar entry: none has a parent.
  setWindowFlag(Qt::Window);
  setDockOptions(QMainWindow::AnimatedDocks);
  RemoveBaseHelpKey();
  ShowBusyCursorWhileUpdating(this);

  BuildClientPanel();
  impl_->window_ = std::make_unique<WindowImpl>(NewMainWindowId(), core_.get(), impl_->clientPanel_,
                                                &GetWindowEventDispatcher());
  RegisterWindowCommands(*impl_->window_->GetBucket(), *impl_->window_, *core_);
  BuildTopPanel();
  impl_->formView_ = std::make_unique<WindowFormViewImpl>(this, impl_->topPanel_, [] {});
  impl_->formPresenter_ = std::make_unique<WindowFormPresenter>(
      impl_->formView_.get(), GetMainWindowTraybarView(), GetMainWindowCoreSessions(),
      impl_->window_.get(), &impl_->viewEvents_, GetMainWindowWorkspaceEvents(),
      theApp != nullptr ? theApp->GetEventDispatcher() : nullptr);

  impl_->actions_ = CreateMainActions(this);
  impl_->formatting_ = new MainWindowFormatting(*this);
  impl_->runTimeMenus_ = new MainWindowMenus(*this);
  // Made before the panes, which hand it their buttons' bars; it starts once all is built.
  impl_->updater_ = new ActionUpdater(this, [this](QAction* action) { ApplyCommandState(action); });
  BuildLayout();
  BindActions();

  impl_->shortcuts_ = std::make_unique<WindowShortcutManager>(*this, this, MainWindowOptions());
  // Both defaults are recorded before LoadShortcuts puts the user's keys on the actions. Recorded
  // later, the user's own choices would be taken for the defaults.
  RecordActionDefaults(impl_->actions_);
  RecordDefaultShortcuts(impl_->actions_);
  // Removes items from menus that already exist, so it has to follow BuildLayout.
  HideRetiredItems();
  ScaleViewTabs();
  LoadShortcuts();
  InitToolbarLayout(layoutSource);
  // The search box exists only if a bar asked for it. A stored width of 0 means that the user has
  // set none, and the box then keeps its own minimum width.
  if (impl_->searchEdit_ != nullptr && MainWindowOptions().searchFieldWidth.Value() > 0)
    impl_->searchEdit_->setFixedWidth(DipToSize(MainWindowOptions().searchFieldWidth));

  for (QToolBar* bar : impl_->toolbars_) impl_->updater_->WatchBar(bar);
  impl_->updater_->WatchBar(impl_->statusPanels_[kLayoutButtonsPanel]);
  for (QMenu* menu : impl_->menus_) impl_->updater_->WatchMenu(menu);
  // Started after the bars, the status buttons and the menus are being watched, so the first pass
  // already covers them.
  impl_->updater_->Start();
  BuildDataMenus();
  // Views come before notebooks here, and the destructor resets them the other way round. Either
  // factory may be missing, which leaves its pointer null; the getters above allow for that.
  if (impl_->parts_.views) impl_->views_ = impl_->parts_.views(*this);
  if (impl_->parts_.notebooks) impl_->notebooks_ = impl_->parts_.notebooks(*this);
}

// Takes the window apart from the users of a thing to the thing itself: the updater before the
// bars, presenters before the window object, and the views after the services that follow them.
// Moving a step can leave a listener holding a pointer to something already gone.
TMain::~TMain() {
  // While this is set, GetActiveAttributesContainer gives null, so focus changes during the
  // teardown do not route commands to the pane commands being cleared.
  destroying_ = true;
  // The find dialog goes first: as a child it would go after the views it searches.
  delete impl_->findDialog_.data();
  // Stopped first, so that no state pass reaches actions and bars while they are being emptied.
  impl_->updater_->Stop();
  // The bars hand their boxes back while the window still stands: a bar that does it from its
  // own destructor, after its overflow has shown a box, crashes in Qt.
  for (QToolBar* bar : impl_->toolbars_) bar->clear();
  impl_->notebooks_.reset();
  // The service stops following the notebooks; the views go with the window object below.
  impl_->views_.reset();
  impl_->messageLogPresenter_.reset();
  impl_->statusBarPresenter_.reset();
  // The pane commands go before the panes, so nothing left in the bucket can run against a pane
  // that no longer exists.
  impl_->paneCommands_.GetBucket()->Clear();
  impl_->panes_.clear();
  // The presenter was given the window object and the event dispatchers. It is stopped and
  // destroyed while these still stand.
  impl_->formPresenter_->Stop();
  impl_->formPresenter_.reset();
  // The views go with the window object; they may still reach the form.
  impl_->window_.reset();
  // The panes' watcher asks this window for its scale on every event of the controls it
  // watches, and QWidget's destructor still sends them events once this object is no TMain.
  delete impl_->dockPanes_;
  // ArrangeRightPanes tests this pointer, so a late call, such as the one the backlinks view can
  // make, does nothing.
  impl_->dockPanes_ = nullptr;
}

// Runs before the panels and actions are made, so it meets just the shortcuts the form already
// had. The search gives back a list of its own, and deleting a child does not disturb the walk
// through it.
void TMain::RemoveBaseHelpKey() {
  // The window's own Help action holds F1 and runs the same help; two holders would block both.
  for (QShortcut* shortcut : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
    if (shortcut->key() == QKeySequence(Qt::Key_F1)) delete shortcut;
}

// Makes the row above the client area: the header of the notebook list, then the tab strip with
// the notebook button over it. The panel is made without a place in the window; BuildLayout
// inserts it.
void TMain::BuildTopPanel() {
  impl_->topPanel_ = new QWidget(this);
  impl_->topPanel_->setObjectName(QStringLiteral("TopPanel"));
  impl_->topPanel_->setFixedHeight(DipToSize(DIP(kTopPanelHeight)));
  auto* layout = new QHBoxLayout(impl_->topPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QLabel(QStringLiteral(" Notebooks"), impl_->topPanel_);
  header->setObjectName(QStringLiteral("NotebooksPaneHeader"));
  header->setFixedWidth(DipToSize(DIP(kNotebookListWidth)));
  header->hide();
  impl_->notebooksPaneHeader_ = header;
  // The pane's view answers the close button.
  impl_->notebooksCloseButton_ = new QToolButton(header);
  impl_->notebooksCloseButton_->setObjectName(QStringLiteral("NotebooksCloseButton"));
  impl_->notebooksCloseButton_->setToolTip(QStringLiteral("Close Notebooks Pane"));
  impl_->notebooksCloseButton_->setText(QStringLiteral("\u00D7"));
  impl_->notebooksCloseButton_->setAutoRaise(true);
  // The close mark sits at the header's right end, clear of its title.
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->addStretch(1);
  headerLayout->addWidget(impl_->notebooksCloseButton_);
  layout->addWidget(header);

  auto* tabsPanel = new QWidget(impl_->topPanel_);
  tabsPanel->setObjectName(QStringLiteral("TabsPanel"));
  auto* tabsLayout = new QHBoxLayout(tabsPanel);
  tabsLayout->setContentsMargins(0, 0, 0, 0);
  // A component may supply its own strip. Whatever it returns must accept the settings below, and
  // a plain tab bar stands in when there is no factory.
  impl_->viewList_ =
      impl_->parts_.tabStrip ? impl_->parts_.tabStrip(tabsPanel) : new QTabBar(tabsPanel);
  impl_->viewList_->setObjectName(QStringLiteral("ViewList"));
  impl_->viewList_->setTabsClosable(false);
  impl_->viewList_->setExpanding(false);
  impl_->viewList_->setUsesScrollButtons(true);
  impl_->viewList_->setDrawBase(false);
  // The strip runs the panel's width: its space after the last tab is the strip's own, with its
  // own menu.
  impl_->viewList_->setSizePolicy(QSizePolicy::Expanding,
                                  impl_->viewList_->sizePolicy().verticalPolicy());
  tabsLayout->addWidget(impl_->viewList_, 1);
  layout->addWidget(tabsPanel, 1);

  // A child of the tabs panel but not part of its layout, so it lies at the left end on top of the
  // strip. Raising it keeps the strip from covering it.
  impl_->activeNotebookButton_ = new QToolButton(tabsPanel);
  impl_->activeNotebookButton_->setObjectName(QStringLiteral("ActiveNotebookButton"));
  impl_->activeNotebookButton_->setText(QStringLiteral("Notebooks"));
  impl_->activeNotebookButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  impl_->activeNotebookButton_->setFixedHeight(DipToSize(DIP(kTopPanelHeight)));
  impl_->activeNotebookButton_->move(0, 0);
  impl_->activeNotebookButton_->raise();
  impl_->activeNotebookView_ = std::make_unique<ActiveNotebookViewImpl>(
      impl_->activeNotebookButton_, tabsPanel, GetScaleFactor().Ratio());
  impl_->activeNotebookView_->SetCaption(QStringLiteral("Notebooks"));
}

// Makes the central widget: a splitter with the notebook list at the left and the client panel at
// the right. It runs before the window object, which needs the client panel, and leaves the top of
// the layout free for the top panel.
void TMain::BuildClientPanel() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("CentralPanel"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The top panel joins the layout once it exists.
  impl_->clientSplitter_ = new QSplitter(Qt::Horizontal, central);
  impl_->clientSplitter_->setObjectName(QStringLiteral("NotebookListPanelSplitter"));
  // Dragging the splitter stops at a side's minimum size and cannot fold that side away; the list
  // is shown and hidden by code instead.
  impl_->clientSplitter_->setChildrenCollapsible(false);
  impl_->notebookListPanel_ = new QWidget(impl_->clientSplitter_);
  impl_->notebookListPanel_->setObjectName(QStringLiteral("NotebookListPanel"));
  auto* listLayout = new QVBoxLayout(impl_->notebookListPanel_);
  listLayout->setContentsMargins(0, 0, 0, 0);
  impl_->notebookList_ = new TreeList(impl_->notebookListPanel_);
  impl_->notebookList_->CreateColumn()->SetCaption(QStringLiteral("NotebookListTitleColumn"));
  impl_->notebookListView_ = impl_->notebookList_->CreateView(impl_->notebookListPanel_);
  impl_->notebookListView_->setObjectName(QStringLiteral("NotebookList"));
  impl_->notebookListView_->setAccessibleName(QStringLiteral("Notebooks"));
  impl_->notebookListView_->setHeaderHidden(true);
  impl_->notebookListView_->setFrameShape(QFrame::NoFrame);
  listLayout->addWidget(impl_->notebookListView_);
  impl_->notebookListPanel_->resize(DipToSize(DIP(kNotebookListWidth)),
                                    impl_->notebookListPanel_->height());
  impl_->notebookListPanel_->hide();

  impl_->clientPanel_ = new QWidget(impl_->clientSplitter_);
  impl_->clientPanel_->setObjectName(QStringLiteral("ClientPanel"));
  impl_->clientPanel_->setAutoFillBackground(true);
  impl_->clientPanel_->setBackgroundRole(QPalette::Base);
  auto* clientLayout = new QVBoxLayout(impl_->clientPanel_);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  impl_->instructionsPanel_ = new QWidget(impl_->clientPanel_);
  impl_->instructionsPanel_->setObjectName(QStringLiteral("InstructionsPanel"));
  impl_->instructionsPanel_->setCursor(Qt::PointingHandCursor);
  auto* instructions = new QVBoxLayout(impl_->instructionsPanel_);
  const char* const texts[][2] = {
      {"NoOpenNotebooksLabel", "There are no open notebooks!"},
      {"BlankWorkspaceInstructionsLabel",
       "Click here to create one or go to File > Open to open an existing one."},
      {"LegacyImportLabel",
       "To import Kestrin 6 topics, go to File > Import > Kestrin 1-6.x Topics."},
  };
  // The labels are collected in the order of the table, and the heading font below goes to the
  // first of them. A new text must therefore not be put in front of the present first one.
  for (const auto& [name, text] : texts) {
    auto* label = new QLabel(QString::fromUtf8(text), impl_->instructionsPanel_);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    instructions->addWidget(label);
    impl_->instructionLabels_ << label;
  }
  QFont heading = impl_->instructionLabels_[0]->font();
  // Half as large again as the label's own font, so a 10 point font gives a 15 point heading and
  // the size follows the system setting.
  heading.setPointSizeF(heading.pointSizeF() * 1.5);
  heading.setBold(true);
  impl_->instructionLabels_[0]->setFont(heading);
  impl_->instructionsPanel_->installEventFilter(this);
  for (QLabel* label : impl_->instructionLabels_) label->installEventFilter(this);
  impl_->clientPanel_->installEventFilter(this);
  // The instructions lie centred beneath the view frames, which fill the panel's layout and cover
  // them; they are outside the layout so that a frame takes the whole panel.
  impl_->instructionsPanel_->hide();
  // Adding both widgets here fixes their order: the list has index 0 and the client panel index 1.
  // The stretch factor below counts on that order.
  impl_->clientSplitter_->addWidget(impl_->notebookListPanel_);
  impl_->clientSplitter_->addWidget(impl_->clientPanel_);
  // Space gained when the window grows goes to the client panel, while the list keeps its width.
  impl_->clientSplitter_->setStretchFactor(1, 1);
  layout->addWidget(impl_->clientSplitter_, 1);
  setCentralWidget(central);
}

// Bars are built before docks because the pane factories run in BuildDocks and may look up the
// pop-up menus that BuildBars makes.
void TMain::BuildLayout() {
  // Index 0 puts the top panel above the splitter. The cast relies on the central widget having
  // the vertical layout made in BuildClientPanel.
  static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, impl_->topPanel_);
  BuildBars();
  BuildDocks();
  BuildStatusBar();
  BuildProgressPanel();
}

// Looks up by exact object name and gives null for an unknown one. AddItems uses the null to go on
// and try the name as a submenu.
QAction* TMain::FindAction(const QString& name) const {
  for (QAction* action : impl_->actions_)
    if (action->objectName() == name) return action;
  return nullptr;
}

// Expects the stored name, which is the bar's object name, not the name of its menu entry:
// "Search" finds the bar that "WorkspaceManagerBar4" does not.
QToolBar* TMain::FindToolbar(const QString& storedName) const {
  for (QToolBar* bar : impl_->toolbars_)
    if (bar->objectName() == storedName) return bar;
  return nullptr;
}

// Finds just the menus built so far. BuildMenu uses this to avoid making one twice.
QMenu* TMain::FindMenu(const QString& name) const {
  for (QMenu* menu : impl_->menus_)
    if (menu->objectName() == name) return menu;
  return nullptr;
}

// Gives null before the docks exist and for a pane that has no dock. The notebook list is such a
// pane: it is a side of the splitter.
QDockWidget* TMain::GetPaneDock(WindowPane pane) const {
  const int index = static_cast<int>(pane);
  return index < static_cast<int>(impl_->paneDocks_.size()) ? impl_->paneDocks_[index] : nullptr;
}

// Makes the menu of an entry once and returns the same object on later calls, so a submenu listed
// in two places is shared between them. Gives null if the table has no such entry. The form is the
// parent and owns the menu.
QMenu* TMain::BuildMenu(const QString& name) {
  if (QMenu* known = FindMenu(name)) return known;
  const MenuDef* def = FindMenuDef(name);
  if (def == nullptr) return nullptr;
  auto* menu = new QMenu(QString::fromLatin1(def->caption), this);
  menu->setObjectName(name);
  // A menu that a toolbar shows as a button has a picture of its own.
  if (*def->picture != '\0') menu->setIcon(QIcon::fromTheme(QString::fromLatin1(def->picture)));
  // Registered before its items are added. Adding them can lead back here through a submenu, and a
  // name already in the list ends that recursion.
  impl_->menus_ << menu;
  AddItems(menu, name);
  // Runs when the items are in, because letters can only be compared among the entries a menu
  // really has.
  KeepAccessLettersUnique(*menu);
  return menu;
}

// Fills a menu, a toolbar or the menu bar from the entry of the given name, which must exist. Each
// item is tried in turn as a title, as a box if the target is a toolbar, as an action and as a
// submenu. The first match wins, so an action hides a menu entry of the same name.
void TMain::AddItems(QWidget* target, const QString& menuName) {
  const MenuDef* def = FindMenuDef(menuName);
  auto* menu = qobject_cast<QMenu*>(target);
  auto* bar = qobject_cast<QToolBar*>(target);
  auto* menuBar = qobject_cast<QMenuBar*>(target);
  for (const QString& item : MenuItems(*def)) {
    if (item.startsWith(QLatin1Char('|'))) {
      // Drops the bar sign and turns underscores into spaces: "|Search_In" becomes "Search In".
      // Toolbars and the menu bar pass over such an item.
      const QString title = item.mid(1).replace(QLatin1Char('_'), QLatin1Char(' '));
      if (menu != nullptr) menu->addSection(title);
      continue;
    }
    // A box stands for the action of its name on a bar; menus show the action.
    if (bar != nullptr) {
      // A box is made once and then reused under its name, so filling a bar again puts the same
      // widget back with whatever the user had in it.
      if (const auto known = impl_->barBoxes_.find(item); known != impl_->barBoxes_.end()) {
        bar->addAction(known->second);
        continue;
      }
      if (QWidget* made = MakeToolbarBox(item)) {
        // A box stands for the action of its name, whose caption names it.
        if (const QAction* action = FindAction(item);
            action != nullptr && made->accessibleName().isEmpty())
          made->setAccessibleName(GetActionCaption(action).remove(QLatin1Char('&')));
        // The toolbar wraps the widget in an action. That action gets the item's name, and
        // ApplyCommandState uses the name to see that it stands for a box and not for the command
        // action of the same name.
        QAction* box = bar->addWidget(made);
        box->setObjectName(item);
        impl_->barBoxes_[item] = box;
        continue;
      }
    }
    if (QAction* action = FindAction(item)) {
      target->addAction(action);
      continue;
    }
    if (FindMenuDef(item) != nullptr) {
      // Builds the submenu with everything below it before it is attached, so nested menus are
      // complete at this point.
      QMenu* submenu = BuildMenu(item);
      if (menuBar != nullptr) {
        menuBar->addMenu(submenu);
      } else if (menu != nullptr) {
        menu->addMenu(submenu);
      } else if (bar != nullptr) {
        // Carries the item's name as the other entries of the bar do, so this button can also be
        // found by name.
        submenu->menuAction()->setObjectName(item);
        bar->addAction(submenu->menuAction());
        // The bar has made its button by now. The button has no command of its own, so a plain
        // click must open the menu at once.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(submenu->menuAction())))
          button->setPopupMode(QToolButton::InstantPopup);
      }
      continue;
    }
    // Anything else is a list that the menus filled at run time add.
  }
}

// Gives null when the name is no box, and the caller then goes on to look for an action. The
// formatting controls are asked first; the search box is the one box made here.
QWidget* TMain::MakeToolbarBox(const QString& item) {
  if (QWidget* box = impl_->formatting_->MakeBox(item)) return box;
  if (item == QLatin1String("SearchEditMenuItem")) {
    auto* edit = new PopupEdit(this);
    // The edit is passed twice because it is both the control that opens the popup and the one the
    // popup belongs to on screen.
    impl_->runTimeMenus_->AttachSearchPopup(edit, edit);
    impl_->searchEdit_ = edit;
    impl_->searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    impl_->searchEdit_->setPlaceholderText(QStringLiteral("Search Notes"));
    // Its hint follows the search scope; the name stays.
    impl_->searchEdit_->setAccessibleName(QStringLiteral("Search Notes"));
    impl_->searchEdit_->setMinimumWidth(DipToSize(DIP(150)));
    return impl_->searchEdit_;
  }
  return nullptr;
}

// Fills the menu bar first, then the toolbars, then builds the menus not reached so far, and last
// attaches what needs finished menus.
void TMain::BuildBars() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenuBar"));
  AddItems(bar, QStringLiteral("MainMenuBar"));
  for (const ToolbarDef& def : GetToolbarTable()) {
    auto* toolbar = new QToolBar(QString::fromLatin1(def.caption), this);
    // Qt tells toolbars apart by object name when it saves and restores a window's layout, so
    // changing a stored name loses the saved place of that bar.
    toolbar->setObjectName(QString::fromLatin1(def.storedName));
    toolbar->setProperty("kestrinBarName", QString::fromLatin1(def.name));
    // Pictures, with the caption beside them only for the few commands of normal priority, as the
    // desktop's programs show them; the formatting buttons are pictures alone.
    const bool formatting =
        QLatin1String(def.storedName) == QLatin1String(kFormattingBarStoredName);
    toolbar->setToolButtonStyle(formatting ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(QSize(DipToSize(DIP(kToolbarIconSize)), DipToSize(DIP(kToolbarIconSize))));
    if (def.topOnly) toolbar->setAllowedAreas(Qt::TopToolBarArea);
    impl_->toolbars_ << toolbar;
    AddItems(toolbar, QString::fromLatin1(def.name));
    // The break has to be added before the bar, since it ends the current row and the bar added
    // next opens the new one.
    if (def.newRow) addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->setVisible(def.visible);
    WatchToolbar(toolbar);
  }
  // Every pop-up menu exists from the start, so the panes and views can open them.
  for (const MenuDef& def : GetMenuTable()) BuildMenu(QString::fromLatin1(def.name));
  // Comes after the loop above, because a menu not yet built would be found as null and leave the
  // button without its drop-down.
  for (const auto& [actionName, menuName] : kActionMenus)
    if (QAction* action = FindAction(QString::fromLatin1(actionName)))
      action->setMenu(FindMenu(QString::fromLatin1(menuName)));
  // Hides the entry first. A build with developer tools then has the menu filled, and one without
  // them loses the entry from the menu bar.
  if (QMenu* debug = FindMenu(QStringLiteral("DebugMenuItem"))) {
    debug->menuAction()->setVisible(false);
    if (kDeveloperToolsPresent) {
      FillDebugMenu(*core_, *core_, impl_->parts_, *debug);
    } else {
      // A release build has no developer tools at all.
      menuBar()->removeAction(debug->menuAction());
    }
  }
  // The galleries and the run-time menus are attached to menus they look up by name, so these
  // calls must stay behind the loop that builds every table entry.
  impl_->formatting_->BuildGalleries();
  impl_->runTimeMenus_->Install();
  impl_->formatting_->WatchSpellingMenu(FindMenu(QStringLiteral("NoteEditorSpellingPopupMenu")));
  impl_->formatting_->WatchStylesMenu(FindMenu(QStringLiteral("StylesPopupMenu")));
}

// Makes the side panes, the keeper of their widths and the message log, then lets the pane
// factories fill the docks. The docks start hidden; showing them is left to later code.
void TMain::BuildDocks() {
  // Gives the lower right corner to the right side, so the panes there run the full height and the
  // message log ends at their edge.
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  // One slot for each known pane, null at first, so GetPaneDock can answer for a pane that gets no
  // dock in the loop below.
  impl_->paneDocks_.assign(std::size(kWindowPanes), nullptr);
  for (const DockDef& def : kDocks) {
    auto* dock = new QDockWidget(QString::fromLatin1(def.caption), this);
    dock->setObjectName(QString::fromLatin1(def.name));
    // With closing as the sole feature, a dock can be neither dragged elsewhere nor floated, which
    // keeps it in the area of its row.
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    dock->setAllowedAreas(def.area);
    dock->setMinimumWidth(DipToSize(DIP(def.minimum)));
    auto* content = new QWidget(dock);
    // Derives the content's name from the dock's: "TagsDockPanel" gives "TagsContent".
    content->setObjectName(QString::fromLatin1(def.name).replace(QStringLiteral("DockPanel"),
                                                                 QStringLiteral("Content")));
    content->setMinimumSize(DipToSize(DIP(100)), 0);
    dock->setWidget(content);
    addDockWidget(def.area, dock, Qt::Horizontal);
    resizeDocks({dock}, {DipToSize(DIP(def.width))}, Qt::Horizontal);
    dock->hide();
    impl_->paneDocks_[static_cast<int>(def.pane)] = dock;
  }
  // Takes the scale as a function, not as a number, so that widths worked out later follow the
  // screen the window is on at that time.
  impl_->dockPanes_ =
      new MainWindowDockPanes(*this, *impl_->session_, [this] { return GetScaleFactor().Ratio(); });
  for (const DockDef& def : kDocks)
    impl_->dockPanes_->Watch(def.pane, GetPaneDock(def.pane), DIP(def.width));
  // The notebook list has no dock, so its panel is watched itself, without a width from the dock
  // table.
  impl_->dockPanes_->Watch(WindowPane::NotebookList, impl_->notebookListPanel_);
  impl_->dockPanes_->PaintSplitters(impl_->clientSplitter_);
  // Collects what the keeper needs to leave room for the editor. The active frame and the scale
  // are functions, because both change while the window lives.
  EditorRoomKeeper::Parts room;
  room.form = this;
  room.clientSplitter = impl_->clientSplitter_;
  room.clientPanel = impl_->clientPanel_;
  room.notebookPanel = impl_->notebookListPanel_;
  room.notebookHeader = impl_->notebooksPaneHeader_;
  for (const DockDef& def : kDocks)
    if (def.area == Qt::RightDockWidgetArea) {
      room.rightDocks.push_back(GetPaneDock(def.pane));
      // The width goes in unscaled. The keeper gets the scale separately, and a width scaled here
      // would risk being scaled twice.
      room.defaultWidths[GetPaneDock(def.pane)] = def.width;
    }
  room.activeFrame = [this] { return core_->GetActiveViewFrame(); };
  room.scale = [this] { return GetScaleFactor().Ratio(); };
  impl_->editorRoom_ = new EditorRoomKeeper(std::move(room));
  // The label takes the place of the plain content widget made in the loop above. The view gets a
  // callback to ArrangeRightPanes so that it can have the right side laid out again when its own
  // needs change.
  if (QDockWidget* backlinks = GetPaneDock(WindowPane::Backlinks)) {
    auto* panel = new QLabel(QStringLiteral("No backlinks found."), backlinks);
    panel->setObjectName(QStringLiteral("BacklinksFramePanel"));
    panel->setAlignment(Qt::AlignCenter);
    backlinks->setWidget(panel);
    impl_->backlinksView_ = std::make_unique<NoteBacklinksPaneViewImpl>(
        backlinks, panel, GetScaleFactor().Ratio(), [this] { ArrangeRightPanes(); });
  }

  impl_->messageLogView_ = std::make_unique<MessageLogPaneViewImpl>(this);
  QDockWidget* log = impl_->messageLogView_->GetDock();
  log->setObjectName(QStringLiteral("MessageLogDockPanel"));
  log->setWindowTitle(QStringLiteral("Message Log"));
  log->setFeatures(QDockWidget::DockWidgetClosable);
  log->setAllowedAreas(Qt::BottomDockWidgetArea);
  addDockWidget(Qt::BottomDockWidgetArea, log);
  resizeDocks({log}, {DipToSize(DIP(kMessageLogHeight))}, Qt::Vertical);
  log->resize(DipToSize(DIP(kMessageLogWidth)), log->height());
  log->hide();
  // The log's view made its own dock, so it is entered by hand to let GetPaneDock find it like the
  // others.
  impl_->paneDocks_[static_cast<int>(WindowPane::MessageLog)] = log;
  // Without a message store the log has its dock and view but no presenter. With one, the
  // presenter's callback goes through the toggle command, so closing by that path counts as the
  // command.
  if (MessageLogStore* store = GetMessageLogStore())
    impl_->messageLogPresenter_ = std::make_unique<MessageLogPanePresenter>(
        *impl_->messageLogView_, *store,
        [] { ExecuteAndTrackCommand(CommandIds::Window::ToggleMessageLogPane, nullptr); });

  ArrangeRightPanes();
  // Runs last, when each dock stands in its slot. A factory whose pane has no dock is not called,
  // and one that returns null adds nothing. The window owns the panes it keeps.
  for (const auto& [pane, factory] : impl_->parts_.panes) {
    QDockWidget* dock = GetPaneDock(pane);
    if (dock != nullptr)
      if (std::unique_ptr<MainWindowPane> made = factory(*this, *dock))
        impl_->panes_.push_back(std::move(made));
  }
}

// Builds the panels in table order and then the view and the presenter over them. The loop index
// is the panel's number, so the finished list can be indexed with the panel constants.
void TMain::BuildStatusBar() {
  impl_->statusBar_ = new QStatusBar(this);
  impl_->statusBar_->setObjectName(QStringLiteral("StatusBar"));
  impl_->statusBar_->setSizeGripEnabled(false);
  // The four extra pixels are added after scaling and stay the same at any density: a scaled
  // height of 30 gives a bar of 34.
  impl_->statusBar_->setFixedHeight(DipToSize(DIP(kStatusBarHeight)) + 4);
  setStatusBar(impl_->statusBar_);
  for (int i = 0; i < kStatusBarPanelCount; ++i) {
    const StatusPanelDef& def = kStatusPanels[i];
    QWidget* panel = nullptr;
    if (i == kProgressPanel) {
      panel = new QWidget(impl_->statusBar_);
      impl_->statusProgressLabel_ = new QLabel(panel);
      impl_->statusProgressLabel_->setObjectName(QStringLiteral("StatusBarProgressLabel"));
      impl_->statusProgress_ = new QProgressBar(panel);
      impl_->statusProgress_->setObjectName(QStringLiteral("StatusBarProgress"));
      impl_->statusProgress_->setRange(0, 100);
      impl_->statusProgress_->setTextVisible(false);
      impl_->statusProgress_->setFixedWidth(DipToSize(DIP(kProgressBarWidth)));
      impl_->statusProgress_->hide();
      panel->setObjectName(QStringLiteral("StatusBarProgressContainer"));
      // Laid over the other panels rather than among them, so a panel as wide as the bar never
      // asks the window for more width.
      panel->setAutoFillBackground(true);
      // Starts with no width and takes up no room until there is progress to show.
      panel->setFixedWidth(0);
    } else if (i == kLayoutButtonsPanel) {
      panel = new QWidget(impl_->statusBar_);
      panel->setObjectName(QStringLiteral("StatusBarButtonsContainer"));
      auto* buttons = new QHBoxLayout(panel);
      buttons->setContentsMargins(0, 0, 0, 0);
      buttons->setSpacing(0);
      for (const char* name :
           {"ViewMaximizeTree", "ViewRestoreTreeAndEditor", "ViewMaximizeEditor"}) {
        // The three names must belong to actions from CreateMainActions, because the action's text
        // is read below without a test.
        QAction* action = FindAction(QString::fromLatin1(name));
        auto* button = new QToolButton(panel);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(DipToSize(DIP(16)), DipToSize(DIP(16)));
        button->setIconSize(
            QSize(DipToSize(DIP(kLayoutIconSize)), DipToSize(DIP(kLayoutIconSize))));
        button->setAccessibleName(action->text().remove(u'&'));
        buttons->addWidget(button);
        // The updater asks the panel for the actions it shows.
        panel->addAction(action);
      }
      // The table's 48 is the width of three buttons of 16 each with no spacing. A fourth button
      // needs a larger number there.
      panel->setFixedWidth(DipToSize(DIP(def.width)));
    } else {
      auto* label = new QLabel(QString::fromUtf8(def.text), impl_->statusBar_);
      label->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
      // Sets the lower and the upper limit together. The next line then lowers the lower one: 150
      // with a minimum of 130 lets the label shrink to 130 but not grow past 150.
      if (def.width > 0) label->setFixedWidth(DipToSize(DIP(def.width)));
      if (def.minimum > 0) label->setMinimumWidth(DipToSize(DIP(def.minimum)));
      panel = label;
    }
    // The spacer is the one panel with a stretch, so it takes the free width and pushes what
    // follows to the right end of the bar.
    if (i == kSpacerPanel) {
      impl_->statusBar_->addWidget(panel, 1);
    } else if (i != kProgressPanel) {
      impl_->statusBar_->addWidget(panel);
    }
    panel->setVisible(def.shown);
    // The progress panel goes into this list too, although the bar's layout does not hold it.
    // Leaving it out would shift the index of each panel after it.
    impl_->statusPanels_.push_back(panel);
  }
  impl_->statusPanels_[kPerspectivePanel]->installEventFilter(this);
  impl_->statusPanels_[kRemindersPanel]->installEventFilter(this);
  // The view comes first because the presenter keeps a plain pointer to it. The destructor resets
  // the presenter on its own while the view still stands.
  impl_->statusBarView_ =
      std::make_unique<StatusBarViewImpl>(impl_->statusBar_, impl_->statusPanels_);
  impl_->statusBarPresenter_ = std::make_unique<StatusBarPresenter>(
      impl_->statusBarView_.get(), impl_->window_.get(),
      theApp != nullptr ? theApp->GetEventDispatcher() : nullptr, &impl_->viewEvents_,
      MainWindowOptions(), impl_->parts_.viewEditable);
}

// Makes a second set of progress controls in a frame that floats over the form outside any layout.
// It offers the same three controls as the status bar's panel, so code that shows progress can
// work with either.
void TMain::BuildProgressPanel() {
  impl_->progressPanel_ = new QFrame(this);
  impl_->progressPanel_->setObjectName(QStringLiteral("ProgressPanel"));
  static_cast<QFrame*>(impl_->progressPanel_)->setFrameShape(QFrame::StyledPanel);
  impl_->progressPanel_->setAutoFillBackground(true);
  impl_->progressPanelLabel_ = new QLabel(impl_->progressPanel_);
  impl_->progressPanelLabel_->setObjectName(QStringLiteral("ProgressPanelLabel"));
  impl_->progressPanelLabel_->move(DipToSize(DIP(kProgressPanelPadding)),
                                   DipToSize(DIP(kProgressPanelPadding)));
  impl_->progressPanelBar_ = new QProgressBar(impl_->progressPanel_);
  impl_->progressPanelBar_->setObjectName(QStringLiteral("ProgressPanelBar"));
  impl_->progressPanelBar_->setRange(0, 100);
  impl_->progressPanelBar_->setTextVisible(false);
  impl_->progressPanelBar_->setFixedWidth(DipToSize(DIP(kProgressBarWidth)));
  impl_->progressPanelBar_->hide();
  impl_->progressPanel_->setFixedHeight(
      DipToSize(DIP(kStatusBarHeight + 2 * kProgressPanelPadding)));
  impl_->progressPanel_->hide();
}

Window* MainWindowCore::GetWindow() { return impl_->window_.get(); }

int MainWindowCore::GetWindowId() { return impl_->window_->GetId(); }

WindowFormView* MainWindowCore::GetFormView() { return impl_->formView_.get(); }

View* MainWindowCore::GetActiveView() { return impl_->window_->GetActiveView(); }

ViewManager* MainWindowCore::GetViewManager() { return impl_->window_->GetViewManager(); }

// This and the floating counterpart return container, label and bar in the same order; the widgets
// stay owned by the window.
ProgressControls MainWindowCore::GetStatusBarProgress() {
  return {impl_->statusPanels_[kProgressPanel], impl_->statusProgressLabel_,
          impl_->statusProgress_};
}

ProgressControls MainWindowCore::GetFloatProgress() {
  return {impl_->progressPanel_, impl_->progressPanelLabel_, impl_->progressPanelBar_};
}

// Connects each action once. The form is the context object, so Qt drops the connection when
// either side is destroyed.
void TMain::BindActions() {
  for (QAction* action : impl_->actions_)
    QObject::connect(action, &QAction::triggered, this, [this, action] { RunAction(action); });
}

// Runs what an action stands for, by the binding in its command row. Plain commands go by their
// identifier; the other bindings need an argument, a test or something that is no command.
void TMain::RunAction(QAction* action) {
  // Colour actions are handled in full by the formatting controls; a true answer means that
  // nothing is left to do.
  if (impl_->formatting_->RunColorAction(action)) return;
  const std::string identifier = GetActionCommandId(action).toStdString();
  switch (BindingOf(action)) {
    case ActionBinding::Command:
    case ActionBinding::ExecuteOnly:
      ExecuteAndTrackCommand(identifier, nullptr);
      break;
    case ActionBinding::StopAutoPaste:
      // The program's own clipboard write must not come back as a paste.
      GetAutoPasteSession().SetAutoPasteEnabled(false);
      ExecuteCommand(identifier, nullptr);
      break;
    case ActionBinding::NewNoteButton:
      // Asks for the state again at the moment of the click, because the button's enabled look
      // dates from the last update pass.
      if (impl_->window_->GetState(CommandIds::View::InsertNote, nullptr).GetEnabled())
        ExecuteAndTrackCommand(CommandIds::View::InsertNote, nullptr);
      break;
    case ActionBinding::StateIcon: {
      // The number in the action's name is the command's argument, so one command serves the whole
      // list: StateUser3 sends 3 and StateNone sends 0.
      IntegerCommandArgs state(StateOfAction(action->objectName()));
      ExecuteCommand(CommandIds::View::SetStateIcon, &state);
      break;
    }
    case ActionBinding::ExitAsync:
      if (SharedMainCore* shared = GetSharedMainCore()) shared->PostExitRequest(false);
      break;
    case ActionBinding::SearchMenu:
      // The menu opens under the left end of the Search bar and therefore needs that bar on
      // screen. With the bar hidden the action does nothing.
      if (QToolBar* search = FindToolbar(QStringLiteral("Search")); search && search->isVisible())
        if (QMenu* menu = FindMenu(QStringLiteral("SearchPopup")))
          menu->popup(search->mapToGlobal(QPoint(0, search->height())));
      break;
    case ActionBinding::NoteOptions:
      // Goes from the active view to its frame. Either can be missing, and the action then has no
      // effect.
      if (View* active = impl_->window_->GetActiveView())
        if (ViewFrameCore* frame = active->GetFrameCore()) frame->ShowNoteActionsMenu();
      break;
    case ActionBinding::Crash:
      // Like the rest of the Debug menu, only a debug build has it, also from its shortcut.
      if (kDeveloperToolsPresent) CrashOnRequest();
      break;
    case ActionBinding::UpdateOnly:
    case ActionBinding::Zoom:
      // The boxes belong to code that adds them.
      break;
  }
}

// True while the active window is an in-place editor or the find dialog. With no active window, as
// when another program is in front, it is false. ApplyCommandState then shows default states, so
// the view's commands do not answer keys meant for those windows.
bool MainWindowCore::IsViewInputSuspended() {
  QWidget* active = QApplication::activeWindow();
  return active != nullptr &&
         (active->property(kInplaceEditorProperty).toBool() ||
          (!impl_->findDialog_.isNull() && active == impl_->findDialog_.data()));
}

// The updater calls this for each action it refreshes. Boxes and colour actions are passed to the
// formatting controls, special bindings set just what they need, and the rest take enabled,
// checked, caption, hint and picture from the command's state.
void TMain::ApplyCommandState(QAction* action) {
  // The bars' boxes and the colour pickers keep their own state.
  if (const auto box = impl_->barBoxes_.find(action->objectName());
      box != impl_->barBoxes_.end() && box->second == action) {
    impl_->formatting_->UpdateBox(action->objectName());
    return;
  }
  if (impl_->formatting_->UpdateColorAction(action)) return;
  // While the program is updating, the actions whose enabled state is worked out below with this
  // flag are switched off whatever their command answers.
  const bool updating = IsAppUpdating();
  switch (BindingOf(action)) {
    case ActionBinding::ExecuteOnly:
    case ActionBinding::NoteOptions:
    case ActionBinding::Crash:
      return;
    case ActionBinding::Zoom:
    case ActionBinding::ExitAsync:
    case ActionBinding::SearchMenu:
      // Enabled must be the opposite of updating, so equal values are the sign that a change is
      // needed: updating and still enabled leads to disabled, and idle but disabled leads to
      // enabled.
      if (action->isEnabled() == updating) action->setEnabled(!updating);
      return;
    case ActionBinding::NewNoteButton: {
      // Asks the window for the same command that RunAction runs for this button, so the look and
      // the effect go by one answer.
      const bool enabled =
          impl_->window_->GetState(CommandIds::View::InsertNote, nullptr).GetEnabled();
      if (action->isEnabled() != enabled) action->setEnabled(enabled);
      return;
    }
    case ActionBinding::StateIcon: {
      IntegerCommandArgs state(StateOfAction(action->objectName()));
      const CommandState answer = GetCommandState(CommandIds::View::SetStateIcon, &state);
      const bool enabled = !updating && answer.GetEnabled();
      if (action->isEnabled() != enabled) action->setEnabled(enabled);
      // StateNone stays visible whatever the command answers, while a numbered state shows only
      // when the command reports it as visible.
      const bool visible = action->objectName() == QLatin1String("StateNone") || answer.IsVisible();
      if (action->isVisible() != visible) action->setVisible(visible);
      return;
    }
    default:
      break;
  }
  const QString identifier = GetActionCommandId(action);
  if (identifier.isEmpty()) return;
  // The in-place editor and the find dialog take the keys for themselves.
  const CommandState state =
      core_->IsViewInputSuspended()
          ? DefaultCommandState()
          : GetCommandState(identifier.toStdString(), nullptr, impl_->window_.get());
  // The command must allow the action and the program must be idle. Visibility and check mark
  // still follow the command during an update.
  SetIfChanged(action, state, !updating && state.GetEnabled());
  // A command without a caption of its own falls back to the recorded default, so a caption set
  // for an earlier state does not linger. The comparison below leaves out the access mark: "&Note"
  // and "N&ote" count as the same text, and a letter moved by KeepAccessLettersUnique survives the
  // update.
  const QString caption =
      state.GetCaption().isEmpty() ? GetDefaultActionCaption(identifier) : state.GetCaption();
  // The menus move an access letter that another entry of theirs holds; only a new text counts.
  if (QString(GetActionCaption(action)).remove(QLatin1Char('&')) !=
      QString(caption).remove(QLatin1Char('&')))
    SetActionCaption(action, caption);
  // The toolbar shows the short caption; the hint, or else the command's whole caption, says more.
  const QString hint = state.GetHint().isEmpty() ? ShortCaption(caption) : state.GetHint();
  if (action->toolTip() != hint) action->setToolTip(hint);
  ShowStatePicture(action, state.GetImageIndex());
  // Set after the slot picture, so an image supplied by the command itself wins over one named by
  // index.
  if (!state.GetImage().isNull()) action->setIcon(QIcon(QPixmap::fromImage(state.GetImage())));
}

// Works on the menus that exist when it runs. Taking an action off a menu does not delete it: the
// form still owns it, and FindAction still finds it.
void TMain::HideRetiredItems() {
  for (const char* name : kRetiredActions) {
    QAction* action = FindAction(QString::fromLatin1(name));
    if (action == nullptr) continue;
    action->setToolTip(QString());
    // Off the menus, kept on the form: its key still runs the command.
    for (QMenu* menu : impl_->menus_) menu->removeAction(action);
  }
  // The web clipper entry is taken off in the same way when the program runs as a portable copy.
  if (theApp != nullptr && theApp->IsPortable())
    if (QAction* clipper = FindAction(QStringLiteral("HelpInstallWebClipper"))) {
      for (QMenu* menu : impl_->menus_) menu->removeAction(clipper);
    }
}

// Every new window reads the user's shortcut file onto its own actions. Before that, the first
// window that finds a suitable older folder converts that folder's file into the one read here.
void TMain::LoadShortcuts() {
  // Right after the settings of an older installation folder were taken over, its shortcuts are
  // taken over too, their older command names translated. Versions 5 and 6 kept theirs in a
  // registry this system has not got, so there is nothing of theirs to take over.
  // Once per run: a later window must not undo what the user changed since.
  static bool takenOver = false;
  const QString source = MainWindowOptions().migrationSource;
  if (!takenOver && IsFolderMigrationSource(source) && !MigratedFromVersion7(source)) {
    // Set before the work starts, so a missing file or a failed conversion is not tried again by
    // the next window of this run.
    takenOver = true;
    const QString older =
        GetMigrationSourceConfigurationFolder(source) + QStringLiteral("custom_shortcuts.dat");
    if (QFileInfo::exists(older)) {
      // A file that cannot be converted is logged as a warning and otherwise passed over; the
      // window goes on to load what the user's own file holds.
      try {
        ConvertLegacyShortcutsFile(older, GetCustomShortcutsFile());
      } catch (const std::exception& error) {
        if (Logger* logger = GetLogger())
          logger->Warning(QStringLiteral("Cannot take over the older shortcuts: ") +
                              QString::fromUtf8(error.what()),
                          __FILE__, __LINE__);
      }
    }
  }
  LoadCustomShortcuts(impl_->actions_, GetCustomShortcutsFile());
}

// The namespace in front picks the free function of the same name; without it the method's own
// name would hide that function.
void MainWindowCore::SaveCustomShortcuts() {
  Kestrin::SaveCustomShortcuts(impl_->actions_, GetCustomShortcutsFile());
}

void TMain::ScaleViewTabs() { impl_->viewList_->setFixedHeight(DipToSize(DIP(kTopPanelHeight))); }

// The tabs are rescaled on every call, also during a show. The listeners are told only when no
// show is under way and the window object exists, which it does not early in the constructor.
void TMain::UpdateDpiLayout() {
  ScaleViewTabs();
  // A show lays the window out anyway; only a change of density is news to the listeners.
  if (impl_->showing_ || impl_->window_ == nullptr) return;
  WindowEventArgs args(impl_->window_.get());
  GetWindowEventDispatcher().Dispatch(impl_->window_.get(), &WindowEventListener::OnDpiChanged,
                                      args);
}

// Runs a command by name for callers that hold a loose value. An integer is passed as a number and
// anything else as text, with an empty value becoming an empty string. False means that the
// command is unknown for this argument. True says that it was sent, not that it succeeded or was
// enabled.
bool TMain::Execute(const QString& identifier, const QVariant& argument) {
  const std::string id = identifier.toStdString();
  if (argument.typeId() == QMetaType::Int) {
    IntegerCommandArgs args(argument.toInt());
    if (!GetCommandState(id, &args, impl_->window_.get()).IsKnown()) return false;
    ExecuteCommand(id, &args);
    return true;
  }
  StringCommandArgs args(argument.toString());
  if (!GetCommandState(id, &args, impl_->window_.get()).IsKnown()) return false;
  ExecuteCommand(id, &args);
  return true;
}

// A favourite whose link gives no caption is shown by the link itself, so its menu entry is not
// blank unless the link is.
QString TMain::GetFavoriteTitle(const AppFavorite& favorite) {
  const QString caption = GetFavoriteCaption(favorite.GetLink(), 0);
  return caption.isEmpty() ? favorite.GetLink() : caption;
}

SessionStore<OutlineSession>* MainWindowCore::GetOutlineSessions() {
  return &GetOutlineSessionsOf(*impl_->stores_);
}

SessionStore<ViewSession>* MainWindowCore::GetViewSessions() {
  return &GetViewSessionsOf(*impl_->stores_);
}

// Null if there is no active view or the view has no frame yet, so callers need one test for both.
ViewFrameCore* MainWindowCore::GetActiveViewFrame() {
  View* view = impl_->window_->GetActiveView();
  return view == nullptr ? nullptr : view->GetFrameCore();
}

// Decides whether keys belong to the view. There must be a frame, this form must be the active
// window with some control focused, the focus must be outside the attributes and search panes, and
// the toolbar's search list must be closed.
bool MainWindowCore::IsViewFrameFocused() {
  if (GetActiveViewFrame() == nullptr || QApplication::activeWindow() != &form_) return false;
  if (form_.focusWidget() == nullptr || IsSidePaneActive()) return false;
  // The toolbar's search box with its list open keeps the keys.
  auto* search = dynamic_cast<PopupEdit*>(impl_->searchEdit_);
  return search == nullptr || !search->IsPopupOpen();
}

// Counts the attributes and search panes alone. Focus in another pane, such as tags or revisions,
// does not make this true.
bool MainWindowCore::IsSidePaneActive() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return false;
  for (WindowPane pane : {WindowPane::Attributes, WindowPane::Search})
    if (QDockWidget* dock = form_.GetPaneDock(pane); dock != nullptr && dock->isAncestorOf(focused))
      return true;
  return false;
}

// True for either search box, the one on the toolbar or the one in the search pane. The focused
// widget may be the box itself or a child inside it, so both are tested.
bool MainWindowCore::IsSearchEditFocused() {
  if (IsViewFrameFocused()) return false;
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return false;
  if (impl_->searchEdit_ != nullptr &&
      (focused == impl_->searchEdit_ || impl_->searchEdit_->isAncestorOf(focused)))
    return true;
  // The search pane's own box, where the pane cycle puts the focus while the pane shows.
  QDockWidget* search = form_.GetPaneDock(WindowPane::Search);
  auto* box =
      search != nullptr ? search->findChild<QLineEdit*>(QStringLiteral("PaneSearchEdit")) : nullptr;
  return box != nullptr && (focused == box || box->isAncestorOf(focused));
}

namespace {

// Line edits inside item views are their in-place editors; the line edit of a combo box
// belongs to the box.
std::unique_ptr<PlainEditorAdaptor> MakePlainEditorAdaptor(QWidget* control) {
  // The tests run from the particular to the general, and their order decides the result. A line
  // edit passes through two more checks before it counts as a plain edit.
  if (auto* combo = qobject_cast<QComboBox*>(control))
    return std::make_unique<CustomComboBoxAdaptor>(combo);
  if (auto* line = qobject_cast<QLineEdit*>(control)) {
    // In an editable combo box the focus sits in the inner line edit, so the parent is asked to
    // get back to the box.
    if (auto* combo = qobject_cast<QComboBox*>(line->parentWidget()))
      return std::make_unique<CustomComboBoxAdaptor>(combo);
    // Climbs through all the parents because an in-place editor can sit several levels below its
    // view. The first item view found settles the question.
    for (QWidget* parent = line->parentWidget(); parent != nullptr; parent = parent->parentWidget())
      if (qobject_cast<QAbstractItemView*>(parent) != nullptr)
        return std::make_unique<CustomTextEditAdaptor>(line);
    return std::make_unique<CustomEditAdaptor>(line);
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    return std::make_unique<CustomEditAdaptor>(plain);
  // Editors made from a text edit (the text previewer) answer the edit commands themselves.
  auto* memo = qobject_cast<QTextEdit*>(control);
  // Compares the exact type, since a cast succeeds for derived editors as well; those fall through
  // to the null below.
  if (memo != nullptr && typeid(*memo) == typeid(QTextEdit))
    return std::make_unique<CustomEditAdaptor>(memo);
  return nullptr;
}

}  // namespace

// Gives the editor for the focused control if it lies in this form and is of a kind known above.
// The last one made is kept, so repeated calls for the same control return the same object. A
// control of another kind gives null and leaves the kept editor as it was.
PlainTextEditor* MainWindowCore::GetFocusedPlainTextEditor() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !form_.isAncestorOf(focused)) return nullptr;
  if (impl_->plainEditor_ != nullptr && impl_->plainControl_ == focused)
    return impl_->plainEditor_.get();
  std::unique_ptr<PlainEditorAdaptor> adaptor = MakePlainEditorAdaptor(focused);
  if (adaptor == nullptr) return nullptr;
  // The editor holds a plain pointer to its adaptor, so it must be gone before the adaptor is
  // replaced in the next line.
  impl_->plainEditor_.reset();
  impl_->plainAdaptor_ = std::move(adaptor);
  impl_->plainControl_ = focused;
  impl_->plainEditor_ = std::make_unique<PlainTextEditor>(impl_->plainAdaptor_.get(), nullptr);
  return impl_->plainEditor_.get();
}

CommandContainer* MainWindowCore::GetFocusedTextEditorContainer() {
  return GetFocusedPlainTextEditor();
}

// Finds the list by object name inside the dock. The pane that fills the dock has to use that
// name, and until it does the result is null.
QWidget* TMain::AttributesList() const {
  QDockWidget* dock = GetPaneDock(WindowPane::Attributes);
  return dock == nullptr ? nullptr : dock->findChild<QWidget*>(QStringLiteral("AttributesList"));
}

bool MainWindowCore::IsAttributesListActive() {
  QWidget* list = form_.AttributesList();
  return list != nullptr && list == QApplication::focusWidget();
}

// Gives the container of pane commands while the focus is anywhere inside the attributes dock, not
// just in its list. Null tells the caller to look elsewhere for a command.
CommandContainer* MainWindowCore::GetActiveAttributesContainer() {
  if (form_.destroying_) return nullptr;
  QDockWidget* dock = form_.GetPaneDock(WindowPane::Attributes);
  QWidget* focused = QApplication::focusWidget();
  return dock != nullptr && focused != nullptr && dock->isAncestorOf(focused)
             ? &impl_->paneCommands_
             : nullptr;
}

// Prefers the pane's own answer. Without such a view it falls back to whether the list has a valid
// current row, and to false if there is no list.
bool MainWindowCore::HasFocusedAttribute() {
  if (NoteAttributesPaneView* view = GetAttributesPaneView()) return view->HasFocusedAttribute();
  auto* list = qobject_cast<QAbstractItemView*>(form_.AttributesList());
  return list != nullptr && list->currentIndex().isValid();
}

void MainWindowCore::ActivateSidePane() {
  // The attributes pane when it shows, else the search pane: the pane after the search box.
  QDockWidget* attributes = form_.GetPaneDock(WindowPane::Attributes);
  QDockWidget* target = attributes != nullptr && !attributes->isHidden()
                            ? attributes
                            : form_.GetPaneDock(WindowPane::Search);
  if (target == nullptr || target->widget() == nullptr) return;
  // Docks can be stacked as tabs, so the chosen one is brought to the front before it gets the
  // focus.
  target->raise();
  target->widget()->setFocus();
}

void MainWindowCore::FocusAttributesList() {
  if (QDockWidget* dock = form_.GetPaneDock(WindowPane::Attributes)) dock->raise();
  if (QWidget* list = form_.AttributesList()) list->setFocus();
}

// Asks each pane in turn and returns the first answer that is not null. Panes are not tied to a
// type here, so this getter and the similar ones for the attributes pane, the search view and the
// window search give null when no pane offers the part.
SearchPanePresenter* MainWindowCore::GetSearchPanePresenter() {
  for (const std::unique_ptr<MainWindowPane>& pane : impl_->panes_)
    if (SearchPanePresenter* presenter = pane->GetSearchPanePresenter()) return presenter;
  return nullptr;
}

NoteAttributesPanePresenter* MainWindowCore::GetAttributesPanePresenter() {
  for (const std::unique_ptr<MainWindowPane>& pane : impl_->panes_)
    if (NoteAttributesPanePresenter* presenter = pane->GetAttributesPanePresenter())
      return presenter;
  return nullptr;
}

NoteAttributesPaneView* MainWindowCore::GetAttributesPaneView() {
  for (const std::unique_ptr<MainWindowPane>& pane : impl_->panes_)
    if (NoteAttributesPaneView* view = pane->GetAttributesPaneView()) return view;
  return nullptr;
}

SearchPaneView* MainWindowCore::GetSearchPaneView() {
  for (const std::unique_ptr<MainWindowPane>& pane : impl_->panes_)
    if (SearchPaneView* view = pane->GetSearchPaneView()) return view;
  return nullptr;
}

// Sets up the menus whose entries come from data. Favourites need the settings and are left out
// without them; the Window menu is independent of that.
void TMain::BuildDataMenus() {
  Options* options = GetOptions();
  if (options != nullptr) {
    impl_->favoriteOpener_ = [this](int index) {
      const AppFavorites& favorites = GetOptions()->GetFavorites();
      // The index comes from a menu entry built earlier, and the settings are read afresh at the
      // click, so the list may have become shorter in between. An index outside it is ignored.
      if (index < 0 || index >= favorites.GetCount()) return;
      if (!OpenAppLinkInWindow(UnescapeSpaces(favorites.GetAt(index).GetLink()), *core_))
        ShowWindowInformation(impl_->parts_.windowMessages,
                              LoadResString(Reconst::ErrorCannotOpenFavorite));
    };
    // Fills the menu once now, and the presenter's callback fills it again later. The opener must
    // be set before this call, since it is handed to the entries.
    BuildFavoriteItems();
    impl_->favorites_ = std::make_unique<FavoritesUiPresenter>(&options->GetFavorites(),
                                                               [this] { BuildFavoriteItems(); });
  }
  if (QMenu* windows = FindMenu(QStringLiteral("WindowMenuItem"))) {
    // Rebuilt on each opening, so the list of windows matches those open at that moment.
    QObject::connect(windows, &QMenu::aboutToShow, this, [windows] { BuildWindowsMenu(*windows); });
    QObject::connect(windows, &QMenu::triggered, this, [](QAction* item) {
      // The signal also comes for the menu's fixed items, which run through their own actions. The
      // property marks the entries made for windows, and their data holds the window's number.
      if (item->property(kBuiltItemProperty).toBool()) ActivateWindowById(item->data().toInt());
    });
  }
}

// Fills the Favorites menu and the Favorites bar in one go with the same opener, which keeps the
// two alike.
void TMain::BuildFavoriteItems() {
  BuildFavoritesMenu(FindMenu(QStringLiteral("FavoritesMenuItem")),
                     FindToolbar(QStringLiteral("Favorites")), impl_->favoriteOpener_);
}

WindowSearch* MainWindowCore::GetWindowSearch() {
  for (const std::unique_ptr<MainWindowPane>& pane : impl_->panes_)
    if (WindowSearch* search = pane->GetWindowSearch()) return search;
  return nullptr;
}

// Reads the check mark of the toggle command, so the answer agrees with what the menu shows.
bool MainWindowCore::IsSearchResultsPaneShown() {
  return impl_->window_->GetState(CommandIds::Window::ToggleSearchResults, nullptr).IsChecked();
}

// Uses the toolbar's box when the pane is closed and the Search bar is visible; otherwise the keys
// go to the pane. The toggle command is run only for a closed pane, since on an open one it would
// close it.
void MainWindowCore::FocusSearch() {
  const bool shown = IsSearchResultsPaneShown();
  QToolBar* search = form_.FindToolbar(QStringLiteral("Search"));
  if (!shown && search != nullptr && search->isVisible() && impl_->searchEdit_ != nullptr) {
    impl_->searchEdit_->setFocus();
    return;
  }
  // Showing the pane hands it the keys; a shown one takes them here.
  if (!shown)
    ExecuteCommand(CommandIds::Window::ToggleSearchResults, nullptr);
  else
    FocusPane(WindowPane::Search);
}

// Brings a pane to the front and puts the focus in it. A pane that is hidden or has no content is
// left alone. The search pane goes straight to its search box if it has one.
void MainWindowCore::FocusPane(WindowPane pane) {
  QDockWidget* dock = form_.GetPaneDock(pane);
  if (dock == nullptr || dock->isHidden() || dock->widget() == nullptr) return;
  dock->raise();
  QWidget* target = pane == WindowPane::Search
                        ? dock->findChild<QLineEdit*>(QStringLiteral("PaneSearchEdit"))
                        : nullptr;
  // Walks Qt's focus chain from the content widget and takes the first control that is visible,
  // enabled and reachable by Tab. If none is found, the content widget itself gets the focus.
  if (target == nullptr) {
    // The pane's first control that takes the keys by Tab, as the person would reach it.
    for (QWidget* child = dock->widget(); child != nullptr; child = child->nextInFocusChain()) {
      // The chain is a ring through the whole window, so leaving the pane's content ends the
      // search. Without this stop the focus could land in another pane.
      if (child != dock->widget() && !dock->widget()->isAncestorOf(child)) break;
      // A policy counts if it contains the Tab bit: strong focus (11) does, since 11 & 1 is 1,
      // while click focus (2) does not, since 2 & 1 is 0.
      if ((child->focusPolicy() & Qt::TabFocus) != 0 && child->isVisibleTo(dock) &&
          child->isEnabled()) {
        target = child;
        break;
      }
    }
  }
  (target != nullptr ? target : dock->widget())->setFocus(Qt::OtherFocusReason);
}

void MainWindowCore::SetReminderCount(int count) {
  QWidget* panel = impl_->statusPanels_[kRemindersPanel];
  // With no reminders the panel gives up its width as well as its visibility. The design width is
  // set again below when a count arrives.
  if (count == 0) {
    panel->setFixedWidth(0);
    panel->hide();
    return;
  }
  // The cast relies on the reminders panel being one of the plain labels made in BuildStatusBar.
  static_cast<QLabel*>(panel)->setText(
      FormatText(LoadResString(Reconst::RemindersStatusBarText), {static_cast<long long>(count)}));
  panel->setFixedWidth(form_.DipToSize(DIP(kReminderPanelWidth)));
  panel->show();
}

// This and the two methods after it put an event in the form's queue and return at once; the work
// is done when the form handles the event. Qt takes ownership of a posted event, so it must be
// made with new and not touched afterwards.
void MainWindowCore::PostActivateSectionView(const KestrinCore::Uuid& sectionId) {
  QCoreApplication::postEvent(&form_, new UuidEvent(ActivateSectionViewEvent, sectionId));
}

void MainWindowCore::PostReopenNotebook(const QString& fileName) {
  QCoreApplication::postEvent(&form_, new TextEvent(ReopenNotebookEvent, fileName));
}

void MainWindowCore::PostRevisionsRefresh() {
  QCoreApplication::postEvent(&form_, new PrivateMessageEvent(RefreshRevisionsEvent, 0));
}

void MainWindowCore::SetStateIconAction(const QString& actionName, const QString& caption,
                                        int state) {
  QAction* action = form_.FindAction(actionName);
  if (action == nullptr) return;
  // An empty caption keeps the text the action already has, while the picture is still updated
  // below.
  if (!caption.isEmpty()) action->setText(caption);
  // The tree editor's pictures hold the states after the tree's own pictures.
  if (SharedResources != nullptr) {
    // State 0 is the first picture after the tree's own ones, and the others follow in order. A
    // slot without a picture leaves the action's icon unchanged.
    const QPixmap picture = SharedResources->TreeEditorImages.GetImage(state + kTreePictureCount);
    if (!picture.isNull()) action->setIcon(QIcon(picture));
  }
}

// Can be called before the dock keeper exists and after it has been deleted; both cases are passed
// over.
void TMain::ArrangeRightPanes() {
  if (impl_->dockPanes_ != nullptr) impl_->dockPanes_->ArrangeRightPanes();
}

void MainWindowCore::SetSpellingSuggestions(const QStringList& suggestions) {
  impl_->formatting_->SetSpellingSuggestions(suggestions);
}

// Paints header and footer for one printed page. The texts are gathered anew for each page from
// the active view, so a page printed with no view open still gets its decorations, with empty
// notebook values.
void TMain::PrintPagePrepaint(QPainter& painter, int pageNumber, int pageCount,
                              const QRect& /*pageRect*/, const QRect& printArea) {
  const QFont headerFont =
      GetSharedMainCore() != nullptr ? GetSharedMainCore()->GetPrintHeaderFont() : font();
  const PageDecorations decorations = PageDecorations::FromOptions(MainWindowOptions(), headerFont);
  PrintedNotebook notebook;
  if (ViewFrameCore* frame = core_->GetActiveViewFrame()) {
    try {
      if (View* view = frame->GetView()) {
        CoreSession* session = view->GetCoreSession();
        notebook.filePath = session->GetFileName();
        // Drops the last extension and keeps earlier dots: "Trips.old.dat" is printed as
        // "Trips.old".
        notebook.notebookName = QFileInfo(notebook.filePath).completeBaseName();
        notebook.sectionName = view->GetTitle();
      }
    } catch (const std::exception&) {
      // The notebook closed while printing: the macros stay empty.
    }
  }
  PaintPageDecorations(painter, pageNumber, pageCount, printArea, decorations, notebook);
}

// The namespace in front calls the free function; the bare name would find this method again.
bool TMain::ReportPageHasHeaderFooter(int pageIndex) const {
  return Kestrin::ReportPageHasHeaderFooter(pageIndex, MainWindowOptions().firstPageHeaderFooter);
}

// Brings the window back from the tray or from a minimised state. The restoring flag is set for
// the whole of the call, so code that runs during the show can tell it from an ordinary one.
void MainWindowCore::Show() {
  impl_->restoring_ = true;
  impl_->visibility_.Restore();
  // A window hidden to the tray while the window manager iconified it may have lost its
  // minimised state; mapping it again plainly leaves it iconic, so its state is set anew.
  if (form_.isMinimized() || !form_.isVisible()) {
    // Keeps just the maximised and full screen bits, so the window comes back in the size it had.
    // The minimised and active bits are dropped and set on purpose below.
    const Qt::WindowStates kept =
        form_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // Sets the minimised bit before the show and removes it after, so that the window manager sees
    // a real change. A maximised, minimised window goes from 3 to kept 2, is shown with 3 and ends
    // with 10, that is maximised and active.
    form_.setWindowState(kept | Qt::WindowMinimized);
    form_.show();
    form_.setWindowState(kept | Qt::WindowActive);
  } else {
    form_.show();
  }
  impl_->restoring_ = false;
}

}  // namespace Kestrin

// The form of one main window: menus, toolbars, dock panes, the tab strip with the notebook
// button, the client panel that hosts the views, the status bar and the floating progress panel,
// and the actions that run the program's commands. The window owns its window object, its
// session and session stores, its form presenter and its status bar and pane views; the rest of
// the program reaches it through MainCore. Panes whose presenters belong to higher layers are
// made by factories those layers add to the program's registry; a pane without a factory stays an
// empty dock.
#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/command_bucket.h"
#include "commands/main_core.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "mainwindow/debug_menu.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/idle_timers.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/main_window_stores.h"
#include "mainwindow/run_time_menus.h"
#include "mainwindow/status_bar_presenter.h"
#include "mainwindow/toolbar_layout.h"
#include "mainwindow/window_messages.h"
#include "sessions/navigation_history.h"
#include "sessions/note_list_dialogs.h"
#include "sessions/view.h"
#include "settings/shortcut_manager.h"
#include "startup/form_visibility_manager.h"
#include "widgets/base_form.h"

class QMenu;
class QPainter;
class QSplitter;

namespace Kestrin {

class ActionUpdater;
class PlainEditorAdaptor;
class ProgramRegistry;
class FavoritesUiPresenter;
class MainWindowDockPanes;
class EditorRoomKeeper;
class MainWindowFormatting;
class MainWindowMenus;
class ActiveNotebookViewImpl;
class MessageLogPanePresenter;
class MessageLogPaneViewImpl;
class NoteBacklinksPaneViewImpl;
class StatusBarPresenter;
class StatusBarViewImpl;
class TMain;
class TreeList;
class TreeListView;
class ViewsBarView;
class WindowFormPresenter;
class WindowFormViewImpl;
class WindowImpl;
class WindowSessionStores;

// The status bar's panels by index.
enum StatusBarPanel : int {
  kProgressPanel = 0,
  kNoteCountPanel = 1,
  kNotePositionPanel = 2,
  kPerspectivePanel = 3,
  kRemindersPanel = 4,
  kLogPanel = 5,
  kBackupPanel = 6,
  kSpacerPanel = 7,
  kLayoutButtonsPanel = 8,
  kStatusBarPanelCount = 9,
};

// The form's client size at design density.
inline constexpr int kMainFormWidth = 1492;
inline constexpr int kMainFormHeight = 536;
// How far a cloned window sits right of and below its source.
inline constexpr int kCloneOffset = 20;

class TMain final : public BaseFormOf<QMainWindow>, public MainCore, public ShortcutWindow {
 public:
  // layoutSource: a window whose toolbar layout the new one copies, or null. registry: what the
  // folders added for the window (MainWindowParts), kept for the windows made from this one;
  // null, no parts.
  TMain(WindowSessionStoresPtr stores, std::unique_ptr<WindowSession> session,
        const TMain* layoutSource = nullptr, const ProgramRegistry* registry = nullptr);
  ~TMain() override;

  // MainCore.
  QWidget* GetForm() override { return this; }
  void Show() override;
  WindowSession* GetWindowSession() override { return session_.get(); }
  FormVisibilityManager* GetVisibilityManager() override { return &visibility_; }
  ViewEventDispatcher* GetViewEventDispatcher() override { return &viewEvents_; }
  WindowPopupVars* GetPopupVars() override { return &popupVars_; }
  void HidePopupEditors() override {}
  bool IsViewInputSuspended() override;
  QStatusBar* GetStatusBar() override { return statusBar_; }
  ProgressControls GetStatusBarProgress() override;
  ProgressControls GetFloatProgress() override;
  QMenu* GetTrayMenu() override { return FindMenu(QStringLiteral("TraybarPopupMenu")); }

  Window* GetWindow() override;
  int GetWindowId() override;
  NavigationHistory* GetNavigationHistory() override { return &history_; }
  Window* CloneWindow() override;
  SessionStore<OutlineSession>* GetOutlineSessions() override;
  SessionStore<ViewSession>* GetViewSessions() override;
  ShortcutManager* GetShortcutManager() override { return shortcuts_.get(); }
  WindowFormPresenter* GetFormPresenter() override { return formPresenter_.get(); }
  WindowFormView* GetFormView() override;
  QWidget* FindFindReplaceDialog() override { return findDialog_; }
  View* GetActiveView() override;
  ViewManager* GetViewManager() override;
  ViewLifecycleService* GetViewLifecycleService() override;
  ViewFrameCore* GetActiveViewFrame() override;
  void SaveCustomShortcuts() override;
  QList<QAction*> GetActionList() override { return actions_; }
  QWidget* GetClientPanel() override { return clientPanel_; }
  WId GetClientPanelHandle() override { return clientPanel_->winId(); }
  bool IsViewFrameFocused() override;
  bool IsSidePaneActive() override;
  bool IsSearchEditFocused() override;
  PlainTextEditor* GetFocusedPlainTextEditor() override;
  CommandContainer* GetFocusedTextEditorContainer() override;
  bool IsSearchResultsPaneShown() override;
  bool IsAttributesListActive() override;
  bool HasFocusedAttribute() override;
  void ActivateSidePane() override;
  void FocusAttributesList() override;
  void FocusSearch() override;
  void FocusPane(WindowPane pane) override;
  SearchPanePresenter* GetSearchPanePresenter() override;
  SearchPaneView* GetSearchPaneView() override;
  WindowSearch* GetWindowSearch() override;
  NoteAttributesPanePresenter* GetAttributesPanePresenter() override;
  NoteAttributesPaneView* GetAttributesPaneView() override;
  CommandContainer* GetPaneCommandContainer() override { return &paneCommands_; }
  // Where the attributes pane puts its commands; emptied before the panes go.
  CommandBucket& GetPaneCommandBucket() { return *paneCommands_.GetBucket(); }
  // The pane bucket while the attributes pane holds the focus.
  CommandContainer* GetActiveAttributesContainer() override;
  QWidget* GetVisibleNotebooksPopup() override;
  void ClosePopupsOutside(const QPoint& globalPos, bool leftButton) override;
  void HidePopups() override;
  QWidget* GetNotebooksPopup() override;
  NotebooksBarPresenter* GetNotebooksBarPresenter() override;
  SectionsBarPresenter* GetSectionsBarPresenter() override;
  void RefreshSectionsBar() override;
  NotebooksPanePresenter* GetNotebooksPanePresenter() override;
  NotebooksPaneView* GetNotebooksPaneView() override;
  NotebooksPopupPresenter* GetNotebooksPopupPresenter() override;
  NotebooksPopupView* GetNotebooksPopupView() override;
  void RefreshNotebooksBar() override;
  void ShowNotebooksPopup() override;
  void SetReminderCount(int count) override;
  void PostActivateSectionView(const KestrinCore::Uuid& sectionId) override;
  void PostReopenNotebook(const QString& fileName) override;
  void PostRevisionsRefresh() override;
  void SetStateIconAction(const QString& actionName, const QString& caption, int state) override;
  void SetSpellingSuggestions(const QStringList& suggestions) override;
  QByteArray SaveToolbarLayout() override;
  void ApplyToolbarLayout(const QByteArray& layout) override;
  void SaveToolbarLayoutAndShortcuts() override;
  void CustomizeToolbars() override;

  WindowImpl& GetWindowImpl() { return *window_; }
  WindowSessionStores* GetSessionStores() override { return stores_.get(); }
  QAction* FindAction(const QString& name) const;
  QToolBar* FindToolbar(const QString& storedName) const;
  QMenu* FindMenu(const QString& name) const;
  QDockWidget* GetPaneDock(WindowPane pane) const;
  StatusBarViewImpl& GetStatusBarView() { return *statusBarView_; }
  StatusBarPresenter& GetStatusBarPresenter() { return *statusBarPresenter_; }
  ActiveNotebookViewImpl& GetActiveNotebookView() { return *activeNotebookView_; }
  NoteBacklinksPaneViewImpl& GetBacklinksPaneView() { return *backlinksView_; }
  ActionUpdater& GetActionUpdater() { return *updater_; }
  QTabBar* GetViewList() { return viewList_; }
  QToolButton* GetActiveNotebookButton() { return activeNotebookButton_; }
  // The notebooks pane's controls.
  QWidget* GetNotebooksPaneHeader() { return notebooksPaneHeader_; }
  QToolButton* GetNotebooksCloseButton() { return notebooksCloseButton_; }
  QWidget* GetNotebookListPanel() { return notebookListPanel_; }
  TreeList* GetNotebookList() { return notebookList_; }
  TreeListView* GetNotebookListView() { return notebookListView_; }
  QSplitter* GetNotebookListSplitter() { return clientSplitter_; }
  MainWindowViews* GetMainWindowViews() { return views_.get(); }
  // What the folders added for the window, as it was made.
  const MainWindowParts& GetParts() const { return parts_; }
  // What the window was made with; null for a window made without parts.
  const ProgramRegistry* GetRegistry() const { return registry_; }
  QWidget* GetInstructionsPanel() { return instructionsPanel_; }

  MainWindowFormatting& GetFormatting() { return *formatting_; }
  MainWindowMenus& GetMenus() { return *runTimeMenus_; }

  // The page decorations of printed note text, before page pageNumber (from 1) is painted, and
  // whether a report page (from 0) gets its header and footer texts.
  void PrintPagePrepaint(QPainter& painter, int pageNumber, int pageCount, const QRect& pageRect,
                         const QRect& printArea);
  bool ReportPageHasHeaderFooter(int pageIndex) const;

  // Keeps the right-hand panes in their fixed order; the pane views call it when they show.
  void ArrangeRightPanes();

  // The toolbar layout. Every change the user makes is handed to the other windows once the
  // window's own layout is loaded; docking moves are coalesced 300 ms after the last one.
  ToolbarLayout CaptureToolbarLayout() const;
  void ApplyToolbarLayout(const ToolbarLayout& layout);
  void SaveToolbarLayoutToFile();
  void PropagateToolbarLayout();
  void OnToolbarDocking();
  // Puts a bar back to its built-in items and shows it.
  void ResetToolbar(QToolBar* bar);
  // Drop-down buttons open no menus while the customisation is open; closing it propagates.
  void BeginToolbarCustomization();
  void EndToolbarCustomization();
  // The names of the items a bar shows, separators as "-".
  QStringList GetToolbarItems(const QToolBar* bar) const;
  void SetToolbarItems(QToolBar* bar, const QStringList& items);
  // The bars' items: actions, sub-menus and boxes, by name.
  QAction* FindBarItem(const QString& name) const;
  int GetFavoritesMenuBuilds() const { return favoritesMenuBuilds_; }
  QList<QToolBar*> GetToolbars() const { return toolbars_; }

  // One action's state from its command, as its binding says.
  void ApplyCommandState(QAction* action);
  // Marks the find-and-replace dialog of this window: while it is the active form, every bound
  // action is disabled. Null forgets it.
  void SetFindReplaceDialog(QWidget* dialog) { findDialog_ = dialog; }

  // The window's close button: the only window goes to the tray (or, with "MinimizeOnClose" off
  // or Ctrl held, the program exits); one of several closes unless a bulk update runs.
  void RequestClose(bool ctrlHeld);

  bool IsHiding() const { return hiding_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void UpdateDpiLayout() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ShortcutWindow.
  bool Execute(const QString& identifier, const QVariant& argument) override;
  std::vector<TextStyleKey> ListTextStyleKeys() override { return {}; }
  void ClearTextStyleKey(int) override {}
  QString GetFavoriteTitle(const AppFavorite& favorite) override;
  void UpdateActionState(QAction* action) override { ApplyCommandState(action); }

  void BuildLayout();
  void InitToolbarLayout(const TMain* source);
  void LoadToolbarLayout();
  void AfterToolbarLayoutLoaded();
  void RebuildFavoritesMenu();
  void WatchToolbar(QToolBar* bar);
  void BuildTopPanel();
  void BuildClientPanel();
  void BuildDocks();
  void BuildStatusBar();
  void BuildProgressPanel();
  void BuildBars();
  QMenu* BuildMenu(const QString& name);
  void AddItems(QWidget* target, const QString& menuName);
  QWidget* MakeToolbarBox(const QString& item);
  void BindActions();
  void HideRetiredItems();
  void LoadShortcuts();
  void RunAction(QAction* action);
  void FirstShow();
  void LayoutInstructions();
  void CenterInstructions();
  void HideToTray();
  void HideWindow();
  void ScaleViewTabs();
  void RemoveBaseHelpKey();
  void HandleClip(const QEvent* event);
  QWidget* AttributesList() const;
  void CloseForm();
  // The favourites items follow the list; the Window menu lists the open windows.
  void BuildDataMenus();

  WindowSessionStoresPtr stores_;
  FormVisibilityManager visibility_;
  ViewEventDispatcher viewEvents_;
  // Built before the window object: the window's view manager parents frames to it.
  QWidget* clientPanel_ = nullptr;
  std::unique_ptr<WindowImpl> window_;
  std::unique_ptr<WindowSession> session_;
  WindowPopupVars popupVars_;
  GenericCommandContainer paneCommands_;
  // The pair over the focused edit box or combo box; made again when another one takes the focus.
  QPointer<QWidget> plainControl_;
  std::unique_ptr<PlainEditorAdaptor> plainAdaptor_;
  std::unique_ptr<PlainTextEditor> plainEditor_;
  QWidget* topPanel_ = nullptr;
  std::unique_ptr<WindowFormViewImpl> formView_;
  std::unique_ptr<WindowFormPresenter> formPresenter_;
  QTabBar* viewList_ = nullptr;
  QToolButton* activeNotebookButton_ = nullptr;
  QWidget* notebookListPanel_ = nullptr;
  QWidget* notebooksPaneHeader_ = nullptr;
  QToolButton* notebooksCloseButton_ = nullptr;
  TreeList* notebookList_ = nullptr;
  TreeListView* notebookListView_ = nullptr;
  QSplitter* clientSplitter_ = nullptr;
  QWidget* instructionsPanel_ = nullptr;
  QList<QLabel*> instructionLabels_;
  QStatusBar* statusBar_ = nullptr;
  std::vector<QWidget*> statusPanels_;
  QLabel* statusProgressLabel_ = nullptr;
  QProgressBar* statusProgress_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QLabel* progressPanelLabel_ = nullptr;
  QProgressBar* progressPanelBar_ = nullptr;
  std::vector<QDockWidget*> paneDocks_;
  MainWindowDockPanes* dockPanes_ = nullptr;
  EditorRoomKeeper* editorRoom_ = nullptr;
  MainWindowFormatting* formatting_ = nullptr;
  MainWindowMenus* runTimeMenus_ = nullptr;
  const ProgramRegistry* registry_ = nullptr;
  MainWindowParts parts_;
  std::vector<std::unique_ptr<MainWindowPane>> panes_;
  std::unique_ptr<MainWindowViews> views_;
  std::unique_ptr<MainWindowNotebooks> notebooks_;
  std::unique_ptr<MessageLogPaneViewImpl> messageLogView_;
  std::unique_ptr<MessageLogPanePresenter> messageLogPresenter_;
  std::unique_ptr<StatusBarViewImpl> statusBarView_;
  std::unique_ptr<StatusBarPresenter> statusBarPresenter_;
  std::unique_ptr<ActiveNotebookViewImpl> activeNotebookView_;
  std::unique_ptr<NoteBacklinksPaneViewImpl> backlinksView_;
  std::unique_ptr<FavoritesUiPresenter> favorites_;
  // A favourite item's click: the favourite at its index opened in this window.
  std::function<void(int index)> favoriteOpener_;
  QList<QAction*> actions_;
  QList<QToolBar*> toolbars_;
  QList<QMenu*> menus_;
  QLineEdit* searchEdit_ = nullptr;
  // The search box's drop-down while it is open (and after, until the next one).
  QLineEdit* paneSearchEdit_ = nullptr;
  NavigationHistory history_;
  std::unique_ptr<WindowShortcutManager> shortcuts_;
  ActionUpdater* updater_ = nullptr;
  QPointer<QWidget> findDialog_;
  std::map<QString, QAction*> barBoxes_;
  std::unique_ptr<AppTimer> toolbarsChangeTimer_;
  std::vector<std::pair<QPointer<QAction>, QPointer<QMenu>>> suspendedDropDowns_;
  bool toolbarLayoutLoaded_ = false;
  bool destroying_ = false;
  int favoritesMenuBuilds_ = 0;
  bool firstShow_ = true;
  bool restoring_ = false;
  // Inside the show event, whose layout pass is no change of density.
  bool showing_ = false;
  bool hiding_ = false;
  // Maximised or full screen when the native window was made anew, until the window manager
  // has reported the new window's state.
  Qt::WindowStates keptState_ = Qt::WindowNoState;
};

// A new main window with copies of the source's window session and view states and its toolbar
// layout, added to the main form collection and placed: offset right and down from a normal
// source, maximised with the source's normal bounds from a maximised one, centred on the desktop
// from a minimised or hidden one. Owned by the application: it frees itself when closed.
TMain* CloneMainWindow(TMain& source);

// The action of a view's message strip (message 2112): revert a backup, empty the trash or
// de-hoist, as the view shows.
void RunViewMessageAction(View& view);

// A new empty main window added to the main form collection, not yet shown; registry as for
// TMain.
TMain* CreateMainWindow(const ProgramRegistry* registry = nullptr);
// Frees the main windows that are still open (the exit path frees them otherwise).
void FreeMainWindows();

}  // namespace Kestrin

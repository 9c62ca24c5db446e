// The form of one main window: menus, toolbars, dock panes, the tab strip with the notebook
// button, the client panel that hosts the views, the status bar and the floating progress panel,
// and the actions that run the program's commands. The window owns its window object, its
// session and session stores, its form presenter and its status bar and pane views; the rest of
// the program reaches it through its core, a MainCore of its own (Core()). Panes whose presenters
// belong to higher layers are made by factories those layers add to the program's registry; a pane
// without a factory stays an empty dock.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "commands/window_roles.h"
#include "mainwindow/main_window_stores.h"
#include "settings/shortcut_manager.h"
#include "widgets/base_form.h"

class QDockWidget;
class QMenu;
class QPainter;
class QSplitter;
class QTabBar;
class QToolBar;
class QToolButton;

namespace Kestrin {

class ActionUpdater;
class ActiveNotebookViewImpl;
class CommandBucket;
class MainCore;
class MainWindowCore;
class MainWindowFormatting;
class MainWindowMenus;
class MainWindowViews;
class NoteBacklinksPaneViewImpl;
class ProgramRegistry;
class StatusBarPresenter;
class StatusBarViewImpl;
class TreeList;
class TreeListView;
class View;
class WindowImpl;
class WindowSession;
struct MainWindowParts;
struct ToolbarLayout;
enum class WindowPane;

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

class TMain final : public BaseFormOf<QMainWindow>, public ShortcutWindow {
 public:
  // layoutSource: a window whose toolbar layout the new one copies, or null. registry: what the
  // folders added for the window (MainWindowParts), kept for the windows made from this one;
  // null, no parts.
  TMain(WindowSessionStoresPtr stores, std::unique_ptr<WindowSession> session,
        const TMain* layoutSource = nullptr, const ProgramRegistry* registry = nullptr);
  ~TMain() override;

  // Where the attributes pane puts its commands; emptied before the panes go.
  CommandBucket& GetPaneCommandBucket();

  // The window as the rest of the program holds it, and in each of its roles; a caller names
  // the role it uses.
  MainCore& Core();
  template <class Role>
  Role& As() {
    return *RoleOf<Role>(&Core());
  }

  WindowImpl& GetWindowImpl();
  QAction* FindAction(const QString& name) const;
  QToolBar* FindToolbar(const QString& storedName) const;
  QMenu* FindMenu(const QString& name) const;
  QDockWidget* GetPaneDock(WindowPane pane) const;
  StatusBarViewImpl& GetStatusBarView();
  StatusBarPresenter& GetStatusBarPresenter();
  ActiveNotebookViewImpl& GetActiveNotebookView();
  NoteBacklinksPaneViewImpl& GetBacklinksPaneView();
  ActionUpdater& GetActionUpdater();
  QTabBar* GetViewList();
  QToolButton* GetActiveNotebookButton();
  // The notebooks pane's controls.
  QWidget* GetNotebooksPaneHeader();
  QToolButton* GetNotebooksCloseButton();
  QWidget* GetNotebookListPanel();
  TreeList* GetNotebookList();
  TreeListView* GetNotebookListView();
  QSplitter* GetNotebookListSplitter();
  MainWindowViews* GetMainWindowViews();
  // What the folders added for the window, as it was made.
  const MainWindowParts& GetParts() const;
  // What the window was made with; null for a window made without parts.
  const ProgramRegistry* GetRegistry() const;
  QWidget* GetInstructionsPanel();

  MainWindowFormatting& GetFormatting();
  MainWindowMenus& GetMenus();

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
  int GetFavoritesMenuBuilds() const;
  QList<QToolBar*> GetToolbars() const;

  // One action's state from its command, as its binding says.
  void ApplyCommandState(QAction* action);
  // Marks the find-and-replace dialog of this window: while it is the active form, every bound
  // action is disabled. Null forgets it.
  void SetFindReplaceDialog(QWidget* dialog);

  // The window's close button: the only window goes to the tray (or, with "MinimizeOnClose" off
  // or Ctrl held, the program exits); one of several closes unless a bulk update runs.
  void RequestClose(bool ctrlHeld);

  bool IsHiding() const;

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
  void BuildFavoriteItems();

  friend class MainWindowCore;
  struct Impl;
  // Made before the parts and freed after them: the parts and the collection of main windows
  // hold its address.
  std::unique_ptr<MainWindowCore> core_;
  std::unique_ptr<Impl> impl_;
  // Set first thing in the destructor: the bars and docks report their hiding while the window
  // goes, after its parts are gone.
  bool destroying_ = false;
};

// A new main window with copies of the source's window session and view states and its toolbar
// layout, added to the main form collection and placed: offset right and down from a normal
// source, maximised with the source's normal bounds from a maximised one, centred on the desktop
// from a minimised or hidden one. Owned by the application: it frees itself when closed.
TMain* CloneMainWindow(TMain& source);

// The main window form behind a window held as a whole; null for null or another kind of window.
TMain* MainWindowOf(MainCore* window);

// The action of a view's message strip (message 2112): revert a backup, empty the trash or
// de-hoist, as the view shows.
void RunViewMessageAction(View& view);

// A new empty main window added to the main form collection, not yet shown; registry as for
// TMain.
TMain* CreateMainWindow(const ProgramRegistry* registry = nullptr);
// Frees the main windows that are still open (the exit path frees them otherwise).
void FreeMainWindows();

}  // namespace Kestrin

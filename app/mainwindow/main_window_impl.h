// The main window's parts behind its form: the controls it builds, the presenters and views it
// owns and its state between events. Only the window's own sources see them.
#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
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
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "mainwindow/idle_timers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "sessions/navigation_history.h"
#include "startup/form_visibility_manager.h"

class QSplitter;

namespace Kestrin {

class EditorRoomKeeper;
class FavoritesUiPresenter;
class MainWindowDockPanes;
class MessageLogPanePresenter;
class MessageLogPaneViewImpl;
class PlainEditorAdaptor;
class WindowFormPresenter;
class WindowFormViewImpl;

struct TMain::Impl {
  Impl(TMain& form, WindowSessionStoresPtr stores, std::unique_ptr<WindowSession> session,
       const ProgramRegistry* registry);
  ~Impl();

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

}  // namespace Kestrin

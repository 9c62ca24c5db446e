// What a folder adds to the program's registry for the main windows: the panes, the views and
// the notebooks parts a higher layer makes over a window, the handlers of the messages the window
// does not know itself, and the fillers and sinks each window takes. Declared apart from the
// window's form, so that a folder adding its parts needs no more of the window than its name.
#pragma once

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

#include "commands/window_session.h"
#include "mainwindow/debug_menu.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/idle_timers.h"
#include "mainwindow/run_time_menus.h"
#include "mainwindow/status_bar_presenter.h"
#include "mainwindow/window_messages.h"
#include "platform/desktop_launcher.h"
#include "sessions/note_list_dialogs.h"
#include "sessions/view.h"

class QDockWidget;
class QEvent;
class QString;
class QTabBar;
class QWidget;

namespace Kestrin {

class MainCore;
class NoteAttributesPanePresenter;
class NoteAttributesPaneView;
class NotebooksBarPresenter;
class NotebooksPanePresenter;
class NotebooksPaneView;
class NotebooksPopupPresenter;
class NotebooksPopupView;
class ProgramRegistry;
class SearchPanePresenter;
class SearchPaneView;
class SectionsBarPresenter;
class TMain;
class ViewLifecycleService;
class ViewsBarView;
class WindowSearch;

// A pane's presenter and views as a higher layer makes them for one window; freed with it.
class MainWindowPane {
 public:
  virtual ~MainWindowPane() = default;
  // The global search pane answers these; every other pane has neither.
  virtual SearchPanePresenter* GetSearchPanePresenter() { return nullptr; }
  virtual SearchPaneView* GetSearchPaneView() { return nullptr; }
  virtual WindowSearch* GetWindowSearch() { return nullptr; }
  // The attributes pane answers these.
  virtual NoteAttributesPanePresenter* GetAttributesPanePresenter() { return nullptr; }
  virtual NoteAttributesPaneView* GetAttributesPaneView() { return nullptr; }
};
using MainWindowPaneFactory = std::function<std::unique_ptr<MainWindowPane>(TMain&, QDockWidget&)>;

// Messages that higher layers post to a main window (the view frames' heading reports) and the
// window does not know itself; the handler answers whether it took one.
using MainWindowMessageHandler = std::function<bool(TMain&, QEvent*)>;

// What a higher layer makes over a main window once its controls exist: the view life-cycle
// service and the bar of views over the tab strip. Freed before the window object.
class MainWindowViews {
 public:
  virtual ~MainWindowViews() = default;
  virtual ViewLifecycleService* GetLifecycleService() = 0;
  // Message 2070: hands the double click to the presenter of the bar shown.
  virtual void OnTabDoubleClicked(int tabId) = 0;
  // Message 2087: the bar's active tab scrolled into view.
  virtual void ScrollToActiveTab() {}
  // The bar of views over the tab strip; null without one.
  virtual ViewsBarView* GetViewsBar() { return nullptr; }
};
// Without one a window has no views.
using MainWindowViewsFactory = std::function<std::unique_ptr<MainWindowViews>(TMain&)>;
// The notebooks pane, popup and bar and the notebook button's presenter, made by a higher layer
// over a window once its views exist; freed before them. Any getter may answer null.
class MainWindowNotebooks {
 public:
  virtual ~MainWindowNotebooks() = default;
  virtual NotebooksPanePresenter* GetPanePresenter() = 0;
  virtual NotebooksPaneView* GetPaneView() = 0;
  virtual NotebooksPopupPresenter* GetPopupPresenter() = 0;
  virtual NotebooksPopupView* GetPopupView() = 0;
  virtual QWidget* GetPopup() = 0;
  virtual NotebooksBarPresenter* GetBarPresenter() = 0;
  // The bar of views in multi-section mode; null where the layer makes none.
  virtual SectionsBarPresenter* GetSectionsBarPresenter() { return nullptr; }
};
using MainWindowNotebooksFactory = std::function<std::unique_ptr<MainWindowNotebooks>(TMain&)>;
// Where the notebooks popup drops down: 4 pixels right of the button's left edge, at its bottom.
inline constexpr int kNotebooksPopupOffset = 4;

// The tab strip of the bar of views; without one a window makes a plain QTabBar.
using ViewTabStripFactory = std::function<QTabBar*(QWidget* parent)>;

// A form that sets this property to true is an in-place editor: while it is the active form,
// the window's bound actions are disabled, so their keys reach the editor.
inline constexpr const char* kInplaceEditorProperty = "kestrinInplaceEditor";
inline constexpr int kNavigationHistoryCapacity = 255;

// Where the clip messages go (the clip handlers store a clip as a note); unset, a clip is
// dropped. A reopen request names a notebook file to close and open again at its place.
using ClipHandler = std::function<void(MainCore&, const QString&)>;
using ReopenNotebookHandler = std::function<void(const QString&)>;

// What a folder adds to the program's registry (ProgramRegistry::Add) for the main windows made
// after the start; a window takes the parts of every item, a later item's part in place of an
// earlier one's.
struct MainWindowParts {
  std::map<WindowPane, MainWindowPaneFactory> panes;
  MainWindowMessageHandler messages;
  MainWindowViewsFactory views;
  MainWindowNotebooksFactory notebooks;
  ViewTabStripFactory tabStrip;
  ClipHandler fieldsClip;
  ClipHandler jsonClip;
  ReopenNotebookHandler reopenNotebook;
  // Each of their functions is taken on its own.
  DeveloperNoteTools noteTools;
  DeveloperFrameTools frameTools;
  NoteListMenuFillers noteListMenus;
  StyleItemDelegateFactory styleItemDelegate;
  ViewEditableCheck viewEditable;
  // Unset: the program's opening of notebook files.
  RecentNotebookOpener recentNotebookOpener;
  // Timers for the coalescing of the bars' docking moves; unset: Qt's.
  AppTimerFactory toolbarsChangeTimer;
  // Where the window's context menus show; unset: Qt's pop-up at the point.
  ContextMenuShower contextMenuShower;
  // Where the information messages of the window's own controls go; unset: the application's
  // information box.
  WindowMessageSink windowMessages;
  // Debug > purge the open notebooks' old deleted items now; added by the background services.
  std::function<void()> purgeOpenNotebooks;
  // Each of its functions is taken on its own.
  ViewFrameParts viewFrames;
  // Each of its functions is taken on its own.
  NoteListDialogs noteListDialogs;
  // Where the messages of the frames' note lists go; unset: the application's boxes.
  NoteListMessageSink noteListMessages;
  // What the window's panes hand files and addresses to (borrowed): the registry's launcher.
  DesktopLauncher* launcher = &SystemDesktopLauncher();
};
MainWindowParts MainWindowPartsOf(const ProgramRegistry& registry);

class Options;
// The program's settings, or their defaults while none are loaded.
Options& MainWindowOptions();

}  // namespace Kestrin

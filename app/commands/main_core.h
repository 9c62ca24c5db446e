// The interface of a main window as the rest of the program sees it; the main window form
// implements it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "api/uuid.h"
#include "base/typed_event_dispatcher.h"

class QAction;
class QMenu;
class QPoint;
class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace Kestrin {

class CommandContainer;
class ShortcutManager;
class FormVisibilityManager;
class ImageList;
class NavigationHistory;
class OutlineSession;
template <class T>
class SessionStore;
class ViewSession;
class PlainTextEditor;
class ShortcutManager;
class View;
class ViewFrameCore;
class ViewLifecycleService;
class ViewManager;
class WindowFormPresenter;
class WindowFormView;
// The presenters and views of the panes of later layers; a window answers null for those it has
// not made.
class BacklinksPopupView;
class NoteAttributesPanePresenter;
class NoteAttributesPaneView;
class NotebooksBarPresenter;
class NotebooksPanePresenter;
class NotebooksPaneView;
class NotebooksPopupPresenter;
class NotebooksPopupView;
class SearchPanePresenter;
class SearchPaneView;
class SectionsBarPresenter;
class TagsPanePresenter;
class ViewEventListener;
class Window;
class WindowPopupVars;
class WindowSession;
class WindowSessionStores;
class WindowSearch;

using ViewEventDispatcher = TypedEventDispatcherImpl<View, ViewEventListener>;

// Where a long operation shows its progress: a label and a bar on a panel that holds both. The
// controls belong to the window; all three are null for a window without them.
struct ProgressControls {
  QWidget* panel = nullptr;
  QLabel* label = nullptr;
  QProgressBar* bar = nullptr;
};

class MainCore {
 public:
  virtual ~MainCore() = default;
  // The form behind this interface: the collection of main windows watches it, so a window that
  // is freed while others hold it is skipped.
  virtual QWidget* GetForm() = 0;
  // The operations below answer "nothing here" until the main window form supplies them.
  // Restores the window when it is minimised and makes the form visible.
  virtual void Show();
  virtual WindowSession* GetWindowSession() { return nullptr; }
  virtual Window* GetWindow() { return nullptr; }
  // The view and outline state the window keeps per section.
  virtual WindowSessionStores* GetSessionStores() { return nullptr; }
  virtual FormVisibilityManager* GetVisibilityManager() { return nullptr; }
  virtual ViewEventDispatcher* GetViewEventDispatcher() { return nullptr; }
  virtual WindowPopupVars* GetPopupVars() { return nullptr; }
  // Hides the in-place comment editor and the auto-complete pop-up.
  virtual void HidePopupEditors() {}
  // The attributes pane's commands while its list is active; null otherwise.
  virtual CommandContainer* GetActiveAttributesContainer() { return nullptr; }
  // The commands of the focused plain-text editor; null when none has the focus.
  virtual CommandContainer* GetFocusedTextEditorContainer() { return nullptr; }
  // True while the reminder window or the in-place comment editor is the active form: View.*
  // commands then do not run, though their state is still answered.
  virtual bool IsViewInputSuspended() { return false; }
  // The words the spell checker offers for the one at the caret; the view frame tells.
  virtual void SetSpellingSuggestions(const QStringList& /*suggestions*/) {}
  // The window's toolbar layout, and taking over another window's.
  virtual QByteArray SaveToolbarLayout() { return {}; }
  virtual void ApplyToolbarLayout(const QByteArray& /*layout*/) {}
  // Into the settings, at the exit.
  virtual void SaveToolbarLayoutAndShortcuts() {}
  // The menu of the tray icon's right click.
  virtual QMenu* GetTrayMenu() { return nullptr; }
  // The notebooks popup while it is shown (it takes every key then); null otherwise.
  virtual QWidget* GetVisibleNotebooksPopup() { return nullptr; }
  // A press at the screen point: the window's popups that it lies outside of close (a left
  // press on the button that opens a popup is left to the button).
  virtual void ClosePopupsOutside(const QPoint& /*globalPos*/, bool /*leftButton*/) {}
  // Hides the notebooks popup and closes the backlinks popup.
  virtual void HidePopups() {}
  // The window's own keys: perspectives, text styles and favourites.
  virtual ShortcutManager* GetShortcutManager() { return nullptr; }
  virtual int GetWindowId() { return 0; }
  virtual NavigationHistory* GetNavigationHistory() { return nullptr; }
  // Opens a copy of this window and answers its window object.
  virtual Window* CloneWindow() { return nullptr; }
  virtual SessionStore<OutlineSession>* GetOutlineSessions() { return nullptr; }
  virtual SessionStore<ViewSession>* GetViewSessions() { return nullptr; }
  virtual WindowFormPresenter* GetFormPresenter() { return nullptr; }
  virtual WindowFormView* GetFormView() { return nullptr; }
  virtual SectionsBarPresenter* GetSectionsBarPresenter() { return nullptr; }
  virtual QWidget* GetNotebooksPopup() { return nullptr; }
  virtual NotebooksBarPresenter* GetNotebooksBarPresenter() { return nullptr; }
  virtual NotebooksPanePresenter* GetNotebooksPanePresenter() { return nullptr; }
  virtual NotebooksPaneView* GetNotebooksPaneView() { return nullptr; }
  virtual NotebooksPopupPresenter* GetNotebooksPopupPresenter() { return nullptr; }
  virtual NotebooksPopupView* GetNotebooksPopupView() { return nullptr; }
  virtual NoteAttributesPanePresenter* GetAttributesPanePresenter() { return nullptr; }
  virtual NoteAttributesPaneView* GetAttributesPaneView() { return nullptr; }
  virtual QWidget* GetBacklinksPopup() { return nullptr; }
  virtual BacklinksPopupView* GetBacklinksPopupView() { return nullptr; }
  virtual SearchPanePresenter* GetSearchPanePresenter() { return nullptr; }
  virtual SearchPaneView* GetSearchPaneView() { return nullptr; }
  virtual TagsPanePresenter* GetTagsPanePresenter() { return nullptr; }
  // The search pane as the Window commands drive it; null while the window has none.
  virtual WindowSearch* GetWindowSearch() { return nullptr; }
  // The window's find-and-replace dialog, made on first use; null where the window has none.
  virtual QWidget* GetFindReplaceDialog() { return nullptr; }
  // Null when it was never made or was closed.
  virtual QWidget* FindFindReplaceDialog() { return nullptr; }
  virtual View* GetActiveView() { return nullptr; }
  // The window's views and the service that makes and closes them; null where there are none.
  virtual ViewManager* GetViewManager() { return nullptr; }
  virtual ViewLifecycleService* GetViewLifecycleService() { return nullptr; }
  // Rebuild the bar of views from the sections, or (with "DisableMultiSections") the notebooks.
  virtual void RefreshSectionsBar() {}
  virtual void RefreshNotebooksBar() {}
  // Null without an active view.
  virtual ViewFrameCore* GetActiveViewFrame() { return nullptr; }
  // Writes the keys of the window's actions that differ from their defaults.
  virtual void SaveCustomShortcuts() {}
  virtual void CustomizeToolbars() {}
  // Drops the notebook list down below the notebook button.
  virtual void ShowNotebooksPopup() {}
  virtual QList<QAction*> GetActionList() { return {}; }
  virtual bool IsVisible() { return GetForm() != nullptr && GetForm()->isVisible(); }
  virtual void NoOperation() {}
  // Where the view frames live.
  virtual QWidget* GetClientPanel() { return nullptr; }
  virtual WId GetHandle() { return GetForm() != nullptr ? GetForm()->winId() : 0; }
  // 0: a main window hosts no child windows of its own.
  virtual WId GetClientHandle() { return 0; }
  virtual WId GetClientPanelHandle() { return 0; }
  // The active view's frame has the focus of the active main window; no side pane is active.
  virtual bool IsViewFrameFocused() { return false; }
  // The attributes or the search pane is the active pane.
  virtual bool IsSidePaneActive() { return false; }
  virtual bool IsSearchEditFocused() { return false; }
  virtual bool IsSearchResultsPaneShown() { return false; }
  virtual bool IsAttributesListActive() { return false; }
  virtual bool HasFocusedAttribute() { return false; }
  virtual void ActivateSidePane() {}
  virtual void FocusAttributesList() {}
  // The toolbar's search box when the search pane is hidden and the Search toolbar shows;
  // otherwise the pane (opened when hidden) and its box.
  virtual void FocusSearch() {}
  virtual CommandContainer* GetPaneCommandContainer() { return nullptr; }
  virtual PlainTextEditor* GetFocusedPlainTextEditor() { return nullptr; }
  // 0 hides the reminders panel of the status bar; any other count shows "Reminders: n".
  virtual void SetReminderCount(int /*count*/) {}
  // The print components and the toolbars' pictures; null where the window has none.
  virtual QObject* GetRichViewPrinter() { return nullptr; }
  virtual QObject* GetComponentPrinter() { return nullptr; }
  virtual ImageList* GetToolbarImages() { return nullptr; }
  // The window's status bar; null for a window without one.
  virtual QStatusBar* GetStatusBar() { return nullptr; }
  // The status bar's first panel (hidden and 0 wide while no operation runs) with its label and
  // bar.
  virtual ProgressControls GetStatusBarProgress() { return {}; }
  // The floating panel that the window places at the lower left of its client area, with its
  // label and bar; hidden while no operation runs.
  virtual ProgressControls GetFloatProgress() { return {}; }
  // Queues the rebuild of the window's revisions list: the notebook's revisions changed.
  virtual void PostRevisionsRefresh() {}

  // Requests the window handles once its event loop runs: open the section's view, close and
  // reopen the notebook of the file at its place.
  virtual void PostActivateSectionView(const KestrinCore::Uuid& /*sectionId*/) {}
  virtual void PostReopenNotebook(const QString& /*fileName*/) {}
  // The per-window parts that follow the settings: the recent-files drop-down, the colour
  // galleries, the search results font and the search field width.
  virtual void ApplyWindowOptions() {}
  // The caption and picture of one state-icon action ("StateUser1" ... "StateUser24",
  // "StateNone", "StateMore"); the picture is a state number.
  virtual void SetStateIconAction(const QString& /*actionName*/, const QString& /*caption*/,
                                  int /*state*/) {}
};

}  // namespace Kestrin

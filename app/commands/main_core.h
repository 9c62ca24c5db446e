// The interface of a main window as the rest of the program sees it; the main window form
// implements it.
#pragma once

#include <QByteArray>

#include "base/typed_event_dispatcher.h"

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
class View;
class ViewEventListener;
class Window;
class WindowPopupVars;
class WindowSession;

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
  // The window's status bar; null for a window without one.
  virtual QStatusBar* GetStatusBar() { return nullptr; }
  // The status bar's first panel (hidden and 0 wide while no operation runs) with its label and
  // bar.
  virtual ProgressControls GetStatusBarProgress() { return {}; }
  // The floating panel that the window places at the lower left of its client area, with its
  // label and bar; hidden while no operation runs.
  virtual ProgressControls GetFloatProgress() { return {}; }
};

}  // namespace Kestrin

// A main window's popups: what a context menu hands to its command, the in-place editors, the
// tray menu and the notebooks popup, and closing them all on a press elsewhere. A window without
// popups answers null and does nothing.
#pragma once

#include "commands/main_window_role.h"

class QMenu;
class QPoint;

namespace Kestrin {

class WindowPopupVars;

class WindowPopups : public virtual MainWindowRole {
 public:
  virtual WindowPopupVars* GetPopupVars() { return nullptr; }
  // Hides the in-place comment editor and the auto-complete pop-up.
  virtual void HidePopupEditors() {}
  // The menu of the tray icon's right click.
  virtual QMenu* GetTrayMenu() { return nullptr; }
  // The notebooks popup while it is shown (it takes every key then); null otherwise.
  virtual QWidget* GetVisibleNotebooksPopup() { return nullptr; }
  // A press at the screen point: the window's popups that it lies outside of close (a left
  // press on the button that opens a popup is left to the button).
  virtual void ClosePopupsOutside(const QPoint& /*globalPos*/, bool /*leftButton*/) {}
  // Hides the notebooks popup and closes the backlinks popup.
  virtual void HidePopups() {}
  // Drops the notebook list down below the notebook button.
  virtual void ShowNotebooksPopup() {}
};

}  // namespace Kestrin

// A main window as a form on the desktop: showing it, its handles and client panel, its copy, its
// minimising to the tray, and the presenter and view of the form itself. Every answer is "nothing
// here" until the main window form supplies it.
#pragma once

#include <QWidget>

#include "commands/main_window_role.h"

namespace Kestrin {

class FormVisibilityManager;
class WindowFormPresenter;
class WindowFormView;

class WindowForm : public virtual MainWindowRole {
 public:
  // Restores the window when it is minimised and makes the form visible.
  virtual void Show();
  virtual bool IsVisible() { return GetForm() != nullptr && GetForm()->isVisible(); }
  virtual WId GetHandle() { return GetForm() != nullptr ? GetForm()->winId() : 0; }
  // 0: a main window hosts no child windows of its own.
  virtual WId GetClientHandle() { return 0; }
  virtual WId GetClientPanelHandle() { return 0; }
  // Where the view frames live.
  virtual QWidget* GetClientPanel() { return nullptr; }
  // Opens a copy of this window and answers its window object.
  virtual Window* CloneWindow() { return nullptr; }
  virtual FormVisibilityManager* GetVisibilityManager() { return nullptr; }
  virtual WindowFormPresenter* GetFormPresenter() { return nullptr; }
  virtual WindowFormView* GetFormView() { return nullptr; }
  virtual void NoOperation() {}
};

}  // namespace Kestrin

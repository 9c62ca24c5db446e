// What every role of a main window shares: which window it is. Each role derives from it
// virtually, so a window that plays several roles (MainCore plays them all) is one window.
#pragma once

class QWidget;

namespace Kestrin {

class Window;
class WindowSession;

class MainWindowRole {
 public:
  virtual ~MainWindowRole() = default;
  // The form behind the window: the collection of main windows watches it, so a window that is
  // freed while others hold it is skipped.
  virtual QWidget* GetForm() = 0;
  // The window object, its session and its number; "nothing here" until the form supplies them.
  virtual Window* GetWindow() { return nullptr; }
  virtual WindowSession* GetWindowSession() { return nullptr; }
  virtual int GetWindowId() { return 0; }
};

}  // namespace Kestrin

// A main window as commands, presenters and other windows see it: the window's command container,
// its id, its visibility, its session and its views, and the key under which listeners subscribe
// to its events. Window events reach the listeners of all windows first, then the window's own.
#pragma once

#include <vector>

#include "api/uuid.h"
#include "base/command_bucket.h"
#include "base/event_dispatcher.h"
#include "base/typed_event_dispatcher.h"

namespace Kestrin {

class CoreSession;
class View;
class Window;
class WindowSession;

class WindowEventArgs : public EventArgs {
 public:
  explicit WindowEventArgs(Window* window) : window_(window) {}
  Window* GetWindow() const { return window_; }

 private:
  Window* window_;
};

class ActiveViewWillChangeArgs : public WindowEventArgs {
 public:
  ActiveViewWillChangeArgs(Window* window, View* activeView, View* newView)
      : WindowEventArgs(window), activeView_(activeView), newView_(newView) {}
  // May be null.
  View* GetActiveView() const { return activeView_; }
  View* GetNewView() const { return newView_; }

 private:
  View* activeView_;
  View* newView_;
};

class ActiveViewChangedArgs : public WindowEventArgs {
 public:
  ActiveViewChangedArgs(Window* window, View* activeView, View* previousView)
      : WindowEventArgs(window), activeView_(activeView), previousView_(previousView) {}
  View* GetActiveView() const { return activeView_; }
  // May be null.
  View* GetPreviousView() const { return previousView_; }

 private:
  View* activeView_;
  View* previousView_;
};

// Every operation does nothing unless overridden.
class WindowEventListener {
 public:
  virtual ~WindowEventListener() = default;
  virtual void OnActiveViewWillChange(ActiveViewWillChangeArgs& /*args*/) {}
  virtual void OnActiveViewChanged(ActiveViewChangedArgs& /*args*/) {}
  virtual void OnLastViewClosed(WindowEventArgs& /*args*/) {}
  // The search pane opened a result, or replaced or cleared its results.
  virtual void OnSearchResultOpened(WindowEventArgs& /*args*/) {}
  virtual void OnSearchResultsChanged(WindowEventArgs& /*args*/) {}
  // The window moved to a screen of another density.
  virtual void OnDpiChanged(WindowEventArgs& /*args*/) {}
};

// AddListener and RemoveListener subscribe to this window's events only.
class Window : public CommandContainer, public EventDispatcher<WindowEventListener> {
 public:
  virtual ~Window() = default;
  // This is the window of the active main window.
  virtual bool IsActive() = 0;
  // Shows the window, then brings it to the front.
  virtual void Activate() = 0;
  virtual bool IsMinimized() = 0;
  // Finishes pending edits, hides the pop-up editors, then minimises.
  virtual void Minimize() = 0;
  // Restores a minimised window and makes it visible.
  virtual void Show() = 0;
  // Raises the window's open modal dialog, or the window when it has none. The desktop may
  // refuse to raise or focus a window; nothing depends on it succeeding.
  virtual void BringToFront() = 0;
  virtual int GetId() const = 0;
  virtual WindowSession* GetWindowSession() = 0;
  virtual View* GetActiveView() = 0;
  virtual std::vector<View*> GetViews() = 0;
  // The views of the active view's notebook; requires an active view.
  virtual std::vector<View*> GetViewsOfActiveNotebook() = 0;
  // With a null section: the first view of the notebook.
  virtual View* FindSectionView(CoreSession* session, const KestrinCore::Uuid& sectionId) = 0;
  virtual View* FindView(int viewId) = 0;
  virtual void ActivateView(View* view) = 0;
};

// The listeners of all windows, then those of each window.
using WindowEventDispatcher = TypedEventDispatcherImpl<Window, WindowEventListener>;

}  // namespace Kestrin

// A main window as the host of views: the active view and its frame, the views' manager and the
// service that makes and closes them, the view events, the view and outline state kept per
// section, the navigation history and the bar of views. Null where the window has none.
#pragma once

#include <QStringList>

#include "base/typed_event_dispatcher.h"
#include "commands/main_window_role.h"

namespace Kestrin {

class NavigationHistory;
class OutlineSession;
template <class T>
class SessionStore;
class View;
class ViewEventListener;
class ViewFrameCore;
class ViewLifecycleService;
class ViewManager;
class ViewSession;
class WindowSessionStores;

using ViewEventDispatcher = TypedEventDispatcherImpl<View, ViewEventListener>;

class WindowViewHost : public virtual MainWindowRole {
 public:
  virtual View* GetActiveView() { return nullptr; }
  // Null without an active view.
  virtual ViewFrameCore* GetActiveViewFrame() { return nullptr; }
  // The window's views and the service that makes and closes them.
  virtual ViewManager* GetViewManager() { return nullptr; }
  virtual ViewLifecycleService* GetViewLifecycleService() { return nullptr; }
  virtual ViewEventDispatcher* GetViewEventDispatcher() { return nullptr; }
  // The view and outline state the window keeps per section.
  virtual WindowSessionStores* GetSessionStores() { return nullptr; }
  virtual SessionStore<OutlineSession>* GetOutlineSessions() { return nullptr; }
  virtual SessionStore<ViewSession>* GetViewSessions() { return nullptr; }
  virtual NavigationHistory* GetNavigationHistory() { return nullptr; }
  // Rebuild the bar of views from the sections, or (with "DisableMultiSections") the notebooks.
  virtual void RefreshSectionsBar() {}
  virtual void RefreshNotebooksBar() {}
  // The words the spell checker offers for the one at the caret; the view frame tells.
  virtual void SetSpellingSuggestions(const QStringList& /*suggestions*/) {}
};

}  // namespace Kestrin

// The service of a main window that keeps its views equal to the sections of the open
// notebooks: a view for every section as notebooks open and sections appear, closed as sections
// go and notebooks close. It is the only maker of views; presenters hear of made and closing
// views through its listeners. The main window owns it. UI thread only.
#pragma once

#include "base/event_dispatcher.h"
#include "base/shared_types.h"

namespace Kestrin {

class View;

// Every operation does nothing unless overridden.
class ViewLifecycleServiceEventListener {
 public:
  virtual ~ViewLifecycleServiceEventListener() = default;
  // The view was made and added to its window.
  virtual void OnViewCreated(View* /*view*/) {}
  // The view is about to be removed from its window and destroyed.
  virtual void OnViewClosing(View* /*view*/) {}
};

// Enable raises NotImplementedException after setting the flag: a disabled service stays so.
// Disable stops listening and closes every view of the window.
class ViewLifecycleService : public Service,
                             public EventDispatcher<ViewLifecycleServiceEventListener> {};

}  // namespace Kestrin

// Listener lists through which the program raises its events. A dispatcher borrows its
// listeners; raising calls them in registration order over a copy of the list, so a listener may
// add or remove listeners (itself included) and the change counts from the next event on.
#pragma once

#include <algorithm>
#include <vector>

namespace Kestrin {

// The base of every event-argument class; the raiser owns the arguments.
class EventArgs {
 public:
  virtual ~EventArgs() = default;
};

template <class Listener>
class EventDispatcher {
 public:
  virtual void AddListener(Listener* listener) = 0;
  virtual void RemoveListener(Listener* listener) = 0;
  virtual ~EventDispatcher() = default;
};

template <class Listener>
class EventDispatcherImpl : public EventDispatcher<Listener> {
 public:
  // A listener already in the list is not added twice.
  void AddListener(Listener* listener) override {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
      listeners_.push_back(listener);
  }
  void RemoveListener(Listener* listener) override {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
  }

  template <class... Params, class... Args>
  void Raise(void (Listener::*operation)(Params...), Args&&... args) {
    const std::vector<Listener*> snapshot = listeners_;
    for (Listener* listener : snapshot) (listener->*operation)(args...);
  }

  const std::vector<Listener*>& GetListeners() const { return listeners_; }
  bool Contains(Listener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  }

 private:
  std::vector<Listener*> listeners_;
};

}  // namespace Kestrin

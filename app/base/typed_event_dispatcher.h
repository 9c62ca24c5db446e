// Dispatchers for events that concern one object among many of a kind (a view of a window, a
// main window of the process). A listener registers for the events of every source or for those
// of one source; an event of a source reaches the all-sources listeners first, then the source's
// own, each pass over a copy of its list taken when the pass starts; a listener removed during
// the event is not called for the rest of it, since it may already be gone. A source adds itself
// when it is made and removes itself when it goes, which drops its listeners without a call.
// Nothing here owns a listener or a source. UI thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/event_dispatcher.h"

namespace Kestrin {

template <class Source, class Listener>
class TypedEventDispatcher : public EventDispatcher<Listener> {
 public:
  // For a source that has not added itself (or has removed itself) both do nothing.
  virtual void AddSourceListener(Source* source, Listener* listener) = 0;
  virtual void RemoveSourceListener(Source* source, Listener* listener) = 0;
};

template <class Source, class Listener>
class TypedEventDispatcherImpl final : public TypedEventDispatcher<Source, Listener> {
 public:
  TypedEventDispatcherImpl() : all_(std::make_unique<EventDispatcherImpl<Listener>>()) {}
  TypedEventDispatcherImpl(const TypedEventDispatcherImpl&) = delete;
  TypedEventDispatcherImpl& operator=(const TypedEventDispatcherImpl&) = delete;

  void AddListener(Listener* listener) override { all_->AddListener(listener); }
  void RemoveListener(Listener* listener) override { all_->RemoveListener(listener); }

  void AddSourceListener(Source* source, Listener* listener) override {
    if (EventDispatcherImpl<Listener>* own = Find(source)) own->AddListener(listener);
  }
  void RemoveSourceListener(Source* source, Listener* listener) override {
    if (EventDispatcherImpl<Listener>* own = Find(source)) own->RemoveListener(listener);
  }

  // Nothing happens for a source already added.
  void AddSource(Source* source) {
    if (sources_.count(source) == 0)
      sources_.emplace(source, std::make_unique<EventDispatcherImpl<Listener>>());
  }
  void RemoveSource(Source* source) { sources_.erase(source); }

  template <class... Params, class... Args>
  void Dispatch(Source* source, void (Listener::*operation)(Params...), Args&&... args) {
    const std::vector<Listener*> general = all_->GetListeners();
    for (Listener* listener : general)
      if (all_->Contains(listener)) (listener->*operation)(args...);
    // Looked up after the first pass, and again before each call: listeners may remove other
    // listeners or the source itself meanwhile, and a removed one may already be gone.
    EventDispatcherImpl<Listener>* own = Find(source);
    if (own == nullptr) return;
    const std::vector<Listener*> snapshot = own->GetListeners();
    for (Listener* listener : snapshot) {
      own = Find(source);
      if (own == nullptr) return;
      if (own->Contains(listener)) (listener->*operation)(args...);
    }
  }

 private:
  EventDispatcherImpl<Listener>* Find(Source* source) const {
    const auto found = sources_.find(source);
    return found == sources_.end() ? nullptr : found->second.get();
  }

  std::unique_ptr<EventDispatcherImpl<Listener>> all_;
  std::unordered_map<const Source*, std::unique_ptr<EventDispatcherImpl<Listener>>> sources_;
};

}  // namespace Kestrin

// The state of the running program that is neither a setting nor part of a notebook: whether
// auto paste is on. Off at every start and never saved; the hidden application form owns the
// one session.
#pragma once

#include "base/event_dispatcher.h"

namespace Kestrin {

class ApplicationSessionEventListener {
 public:
  virtual ~ApplicationSessionEventListener() = default;
  // The new state; raised only on a real change.
  virtual void OnAutoPasteChanged(bool enabled) { (void)enabled; }
};

class ApplicationSession : public EventDispatcher<ApplicationSessionEventListener> {
 public:
  void AddListener(ApplicationSessionEventListener* listener) override;
  void RemoveListener(ApplicationSessionEventListener* listener) override;

  bool IsAutoPasteEnabled() const { return autoPasteEnabled_; }
  void SetAutoPasteEnabled(bool enabled);

 private:
  EventDispatcherImpl<ApplicationSessionEventListener> listeners_;
  bool autoPasteEnabled_ = false;
};

}  // namespace Kestrin

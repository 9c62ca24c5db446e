// Which open notebooks are being backed up right now, by core-session id. Every Add and Remove,
// also one that changes nothing, tells the application's listeners the new count
// (OnActiveBackupsChanged), over a copy of the listener list. UI thread only.
#pragma once

#include <set>

#include "sessions/core_session.h"
#include "startup/application_events.h"

namespace Kestrin {

class ActiveBackupsList {
 public:
  virtual ~ActiveBackupsList() = default;
  virtual unsigned GetCount() const = 0;
  virtual void Add(SessionId id) = 0;
  virtual void Remove(SessionId id) = 0;
};

class ActiveBackupsListImpl final : public ActiveBackupsList {
 public:
  // The dispatcher is borrowed; null tells nobody.
  explicit ActiveBackupsListImpl(ApplicationEventDispatcherImpl* events) : events_(events) {}
  void SetEvents(ApplicationEventDispatcherImpl* events) { events_ = events; }
  unsigned GetCount() const override { return static_cast<unsigned>(ids_.size()); }
  void Add(SessionId id) override;
  void Remove(SessionId id) override;

 private:
  void NotifyChanged();

  ApplicationEventDispatcherImpl* events_;
  std::set<SessionId> ids_;
};

}  // namespace Kestrin

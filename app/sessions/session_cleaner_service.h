// Keeps a notebook's interface state free of deleted entities: when an attribute is removed,
// its columns leave every perspective of every section; when a section is removed, its state
// goes. The events arrive in the commit that removed them, so the cleaning is part of the same
// user action. A disabled service leaves the state as it is.
#pragma once

#include "api/domain_events.h"
#include "base/shared_types.h"
#include "sessions/core_session_accessor.h"

namespace Kestrin {

class NotebookSession;

class SessionCleanerService : public Service, public KestrinCore::DomainEventListener {
 public:
  // Both borrowed; registers for removed attributes and removed sections.
  SessionCleanerService(CoreSession* session, NotebookSession* notebookSession);
  ~SessionCleanerService() override;
  SessionCleanerService(const SessionCleanerService&) = delete;
  SessionCleanerService& operator=(const SessionCleanerService&) = delete;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  // Other kinds raise InvalidArgumentException.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  CoreSessionAccessor accessor_;
  bool enabled_ = true;
  NotebookSession* notebookSession_;
};

}  // namespace Kestrin

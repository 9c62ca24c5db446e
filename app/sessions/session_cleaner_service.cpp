/*
 * Keeps the interface state of a notebook in step with its data: when an attribute or a section is
 * removed, its columns or its section session go too. It listens from construction to destruction,
 * so the session must outlive it.
 */
#include "sessions/session_cleaner_service.h"

#include "base/exceptions.h"
#include "sessions/notebook_session.h"

namespace Kestrin {
namespace {

using KestrinCore::DomainEventKind;

// Constructor and destructor both walk this list, so what is added is also removed. A new kind
// needs its own case in OnDomainEvent, or the event ends in the exception there.
constexpr DomainEventKind kHeardKinds[] = {DomainEventKind::AttributeRemoved,
                                           DomainEventKind::SectionRemoved};

}  // namespace

SessionCleanerService::SessionCleanerService(CoreSession* session, NotebookSession* notebookSession)
    : accessor_(session), notebookSession_(notebookSession) {
  for (DomainEventKind kind : kHeardKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
}

SessionCleanerService::~SessionCleanerService() {
  for (DomainEventKind kind : kHeardKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
}

void SessionCleanerService::OnDomainEvent(DomainEventKind kind,
                                          const KestrinCore::DomainEventArgs& args) {
  if (!enabled_) return;
  switch (kind) {
    case DomainEventKind::AttributeRemoved:
      // Without a notebook session there is no state to tidy, and the event is ignored.
      if (notebookSession_ == nullptr) return;
      for (auto& [key, section] : notebookSession_->GetSectionSessions()) {
        section.RemoveColumn(args.GetEntityId());
      }
      return;
    case DomainEventKind::SectionRemoved:
      if (notebookSession_ != nullptr) notebookSession_->RemoveSectionSession(args.GetEntityId());
      return;
    default:
      throw InvalidArgumentException();
  }
}

}  // namespace Kestrin

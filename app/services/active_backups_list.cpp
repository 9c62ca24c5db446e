/*
 * Add and Remove change the id set before raising the event, so listeners receive the new size; an
 * id added twice counts once.
 */
#include "services/active_backups_list.h"

namespace Kestrin {

void ActiveBackupsListImpl::Add(SessionId id) {
  ids_.insert(id);
  NotifyChanged();
}

void ActiveBackupsListImpl::Remove(SessionId id) {
  ids_.erase(id);
  NotifyChanged();
}

void ActiveBackupsListImpl::NotifyChanged() {
  if (events_ == nullptr) return;
  const ApplicationActiveBackupsChangedEventArgs args(static_cast<int>(ids_.size()));
  events_->Raise(&ApplicationEventListener::OnActiveBackupsChanged, args);
}

}  // namespace Kestrin

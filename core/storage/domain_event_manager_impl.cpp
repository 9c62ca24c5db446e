/*
 * Queues domain events and later hands them to the listeners registered for their kind. Post takes
 * ownership of an event and drops it if an equal one is already waiting; Deliver takes the whole
 * queue and walks the listener lists by position. As listeners may call back into the manager,
 * deliveryDepth_ tells RemoveListener to blank entries instead of erasing them, and the outermost
 * Deliver erases the blanks at its end.
 */
#include "storage/domain_event_manager_impl.h"

#include <algorithm>
#include <new>

#include "base/exceptions.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

void DestroyUuid(Uuid* id) {
  if (id != nullptr) id->Destroy();
}

}  // namespace

EntityDomainEventArgs::EntityDomainEventArgs(const Uuid& id, EntityManager* entityManager)
    : id_(new PocoUuid(id), &DestroyUuid), entityManager_(entityManager) {}

// Ids are compared by value, entity managers by address.
bool EntityDomainEventArgs::Equals(const DomainEventArgs& other) const {
  return PocoValueOf(other.GetEntityId()) == PocoValueOf(*id_) &&
         other.GetEntityManager() == entityManager_;
}

std::vector<DomainEventListener*>& DomainEventManagerImpl::ListenersOf(DomainEventKind kind) {
  const auto index = static_cast<int32_t>(kind);
  // Checked while still signed: -1 is refused here, whereas the cast below would turn it into a
  // huge index.
  if (index < 0 || index >= kDomainEventKindCount) throw InvalidArgumentException();
  return listeners_[static_cast<size_t>(index)];
}

void DomainEventManagerImpl::AddListener(DomainEventKind kind, DomainEventListener* listener) {
  ListenersOf(kind).push_back(listener);
}

void DomainEventManagerImpl::RemoveListener(DomainEventKind kind, DomainEventListener* listener) {
  auto& list = ListenersOf(kind);
  if (deliveryDepth_ == 0) {
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    return;
  }
  // A delivery walks the lists by position; keep the positions until it is over.
  for (auto& entry : list) {
    if (entry == listener) {
      entry = nullptr;
      compact_ = true;
    }
  }
}

void DomainEventManagerImpl::Post(DomainEventKind kind, DomainEventArgs* args) {
  // Ownership comes first, so every early return and exception below frees the event.
  std::unique_ptr<DomainEventArgs> owned(args);
  // Called only for its range check, before anything is queued.
  ListenersOf(kind);
  if (owned == nullptr) throw InvalidArgumentException();
  auto key = std::make_tuple(static_cast<int32_t>(kind), PocoValueOf(owned->GetEntityId()),
                             static_cast<const EntityManager*>(owned->GetEntityManager()));
  if (queuedEntityEvents_.count(key) != 0) return;
  // Without other events queued the set lookup above has already settled the question, and the
  // scan is skipped.
  if (queuedOtherEvents_ > 0) {
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
      if (it->first != kind || dynamic_cast<EntityDomainEventArgs*>(it->second.get())) continue;
      if (it->second->Equals(*owned)) return;
    }
  }
  if (dynamic_cast<EntityDomainEventArgs*>(owned.get()) != nullptr) {
    queuedEntityEvents_.insert(std::move(key));
  } else {
    ++queuedOtherEvents_;
  }
  queue_.emplace_back(kind, std::move(owned));
}

void DomainEventManagerImpl::Deliver() {
  std::vector<Entry> taken;
  // Events posted by listeners land in the emptied queue_, so this loop's vector doesn't change
  // under it, and an event being delivered can be queued again.
  taken.swap(queue_);
  queuedEntityEvents_.clear();
  queuedOtherEvents_ = 0;
  stop_ = false;
  ++deliveryDepth_;
  // Its destructor also runs when a listener throws or the loop returns early, so the depth is
  // always restored.
  struct DepthGuard {
    DomainEventManagerImpl* self;
    ~DepthGuard() {
      if (--self->deliveryDepth_ == 0 && self->compact_) self->CompactListeners();
    }
  } guard{this};

  for (const auto& [kind, args] : taken) {
    auto& list = listeners_[static_cast<size_t>(kind)];
    // Listeners added while this event is delivered wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      if (stop_) return;
      DomainEventListener* listener = list[i];
      if (listener != nullptr) listener->OnDomainEvent(kind, *args);
    }
  }
}

void DomainEventManagerImpl::DiscardPending() {
  queue_.clear();
  queuedEntityEvents_.clear();
  queuedOtherEvents_ = 0;
  stop_ = true;
}

void DomainEventManagerImpl::CompactListeners() {
  for (auto& list : listeners_) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  }
  compact_ = false;
}

}  // namespace KestrinCore

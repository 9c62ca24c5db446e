#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "api/domain_events.h"
#include "api/uuid.h"
#include "storage/identity_map.h"

namespace KestrinCore {

class EntityDomainEventArgs : public DomainEventArgs {
 public:
  // Keeps a clone of the id; the entity manager is not owned.
  EntityDomainEventArgs(const Uuid& id, EntityManager* entityManager);

  bool Equals(const DomainEventArgs& other) const override;
  const Uuid& GetEntityId() const override { return *id_; }
  EntityManager* GetEntityManager() const override { return entityManager_; }

 private:
  std::unique_ptr<Uuid, void (*)(Uuid*)> id_;
  EntityManager* entityManager_;
};

// Queues events until the outermost commit delivers them. Delivery is re-entrant: a listener may
// commit again, post, or add and remove listeners.
class DomainEventManagerImpl : public DomainEventManager {
 public:
  DomainEventManagerImpl() = default;
  DomainEventManagerImpl(const DomainEventManagerImpl&) = delete;
  DomainEventManagerImpl& operator=(const DomainEventManagerImpl&) = delete;
  ~DomainEventManagerImpl() override = default;

  void Destroy() override { delete this; }
  void AddListener(DomainEventKind kind, DomainEventListener* listener) override;
  void RemoveListener(DomainEventKind kind, DomainEventListener* listener) override;
  void Post(DomainEventKind kind, DomainEventArgs* args) override;
  void Deliver() override;

  // Drops every queued event and stops a delivery in progress after the current listener.
  void DiscardPending();
  size_t GetPendingCount() const { return queue_.size(); }

 private:
  using Entry = std::pair<DomainEventKind, std::unique_ptr<DomainEventArgs>>;
  std::vector<DomainEventListener*>& ListenersOf(DomainEventKind kind);
  void CompactListeners();

  std::vector<Entry> queue_;
  // The queued events of entities, by kind, id and manager, which is what makes two of them
  // equal: a bulk transaction queues an event or more per note, and finding the same event
  // among them must not cost the whole queue. Events of other arguments are few and compared
  // one by one.
  using EntityEventKey = std::tuple<int32_t, Poco::UUID, const EntityManager*>;
  struct EntityEventKeyHash {
    size_t operator()(const EntityEventKey& key) const {
      return PocoUuidHash()(std::get<1>(key)) ^ (std::hash<const void*>()(std::get<2>(key)) * 31) ^
             static_cast<size_t>(std::get<0>(key));
    }
  };
  // Hashed: an import of many notes queues hundreds of thousands of them in one transaction.
  std::unordered_set<EntityEventKey, EntityEventKeyHash> queuedEntityEvents_;
  size_t queuedOtherEvents_ = 0;
  std::array<std::vector<DomainEventListener*>, kDomainEventKindCount> listeners_;
  bool stop_ = false;
  int deliveryDepth_ = 0;
  // A listener was removed during a delivery; its entry is null until the outermost one ends.
  bool compact_ = false;
};

}  // namespace KestrinCore

// The exported creators of domain event arguments and managers.
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "storage/domain_event_manager_impl.h"

using namespace KestrinCore;

extern "C" {

// The id is copied, but the entity manager is kept as a plain pointer. The caller owns the result
// until Post takes it over.
DomainEventArgs* CreateEntityDomainEventArgs(const Uuid& id, EntityManager* entityManager) {
  return Guard("CreateEntityDomainEventArgs", nullptr,
               [&]() -> DomainEventArgs* { return new EntityDomainEventArgs(id, entityManager); });
}

// Two of these are equal, so posting both under one kind queues only the first.
DomainEventArgs* CreateEmptyDomainEventArgs() {
  return Guard("CreateEmptyDomainEventArgs", nullptr, [&]() -> DomainEventArgs* {
    return new EntityDomainEventArgs(NullUuid(), nullptr);
  });
}

// Released through Destroy, not delete.
DomainEventManager* CreateDomainEventManagerForTest() {
  return Guard("CreateDomainEventManagerForTest", nullptr,
               [&]() -> DomainEventManager* { return new DomainEventManagerImpl(); });
}
}

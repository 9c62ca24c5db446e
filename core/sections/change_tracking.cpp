/*
 * Connects the repositories to the unit of work and the domain events of one entity manager.
 */
#include "sections/change_tracking.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "storage/domain_event_manager_impl.h"

namespace KestrinCore {

void FlushPendingChanges(EntityManager& entityManager, std::initializer_list<EntityType> kinds) {
  UnitOfWork* unitOfWork = entityManager.GetUnitOfWork();
  for (EntityType kind : kinds) {
    // The first kind with changes triggers the flush and ends the loop, so Flush runs at most once
    // per call.
    if (unitOfWork->HasChanges(kind)) {
      entityManager.Flush();
      return;
    }
  }
}

void RaiseEntityEvent(EntityManager& entityManager, DomainEventKind kind, const Uuid& id) {
  entityManager.GetDomainEvents()->Post(kind, new EntityDomainEventArgs(id, &entityManager));
}

void RegisterChangedEntity(EntityManager& entityManager, Entity* entity) {
  if (entity == nullptr) return;
  UnitOfWork* unitOfWork = entityManager.GetUnitOfWork();
  if (unitOfWork->GetEntityState(entity) == EntityState::New) return;
  // The entity is registered as dirty before the event is posted; null and new entities cause
  // neither.
  unitOfWork->RegisterDirty(entity);
  RaiseEntityEvent(entityManager, DomainEventKind::SectionOrGroupChanged, entity->GetId());
}

}  // namespace KestrinCore

/*
 * Adding and removing follow one path: set or clear the listener, register with the manager's unit
 * of work, then post the event, so handlers find the entity already registered. Changes take the
 * same path without touching the listener. Queries go through the same unit of work, which tells
 * whether a flush must come first.
 */
#include "storage/repository_steps.h"

#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "storage/domain_event_manager_impl.h"
#include "storage/mapper.h"

namespace KestrinCore {
namespace {

void Raise(EntityManager& manager, DomainEventKind kind, const Entity& entity) {
  RaiseEntityEvent(manager, kind, entity.GetId());
}

// An entity that does not implement the setter interface is left as it is; a null listener
// detaches the present one.
void SetListener(Entity& entity, PropertyChangedEventListener* listener) {
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(&entity)) {
    setter->SetPropertyChangedEventListener(listener);
  }
}

}  // namespace

void RaiseEntityEvent(EntityManager& manager, DomainEventKind kind, const Uuid& id) {
  manager.GetDomainEvents()->Post(kind, new EntityDomainEventArgs(id, &manager));
}

void AddEntity(EntityManager& manager, Entity& entity, PropertyChangedEventListener* listener,
               DomainEventKind added) {
  SetListener(entity, listener);
  manager.GetUnitOfWork()->RegisterNew(&entity);
  Raise(manager, added, entity);
}

void RemoveEntity(EntityManager& manager, Entity& entity, DomainEventKind removed) {
  SetListener(entity, nullptr);
  manager.GetUnitOfWork()->RegisterRemoved(&entity);
  Raise(manager, removed, entity);
}

void RegisterChangedEntity(EntityManager& manager, Entity& entity, DomainEventKind changed) {
  UnitOfWork* unitOfWork = manager.GetUnitOfWork();
  if (unitOfWork->GetEntityState(&entity) == EntityState::New) return;
  unitOfWork->RegisterDirty(&entity);
  Raise(manager, changed, entity);
}

Mapper& MapperAfterFlush(EntityManager& manager, EntityType type) {
  UnitOfWork* unitOfWork = manager.GetUnitOfWork();
  // Only the check is per type: Flush takes no type, and pending changes of other types alone do
  // not trigger it.
  if (unitOfWork->HasChanges(type)) manager.Flush();
  return *unitOfWork->GetMapper(type);
}

String* MakeUniqueTitleWith(const String& title,
                            const std::function<bool(const String&)>& isUnique) {
  // Works on a copy, so the caller gets a string of its own even when the title is accepted
  // unchanged. Each round increments the previous candidate, and the loop ends only when isUnique
  // accepts one.
  DestroyingPtr<String> candidate(new StringImpl(title));
  while (!isUnique(*candidate)) candidate.reset(IncrementTitle(*candidate));
  return candidate.release();
}

}  // namespace KestrinCore

// What the section and section-group repositories share: flushing before a query reads rows,
// raising entity events, and turning a property change into a dirty registration.
#pragma once

#include <initializer_list>

#include "api/domain_events.h"
#include "api/entity.h"

namespace KestrinCore {

class EntityManager;
class Uuid;

// Writes pending changes first when the unit of work holds some of one of the kinds, so that a
// query sees the caller's unsaved work.
void FlushPendingChanges(EntityManager& entityManager, std::initializer_list<EntityType> kinds);
void RaiseEntityEvent(EntityManager& entityManager, DomainEventKind kind, const Uuid& id);
// A new entity is left alone, its insert takes the current values; any other is registered as
// changed and announced with kind 36.
void RegisterChangedEntity(EntityManager& entityManager, Entity* entity);

}  // namespace KestrinCore

// The steps that every repository takes alike when it adds, removes and hears of a changed
// entity, and before it queries: so that each kind registers with the unit of work and raises
// its domain events the same way.
#pragma once

#include <functional>

#include "api/domain_events.h"
#include "api/entity.h"

namespace KestrinCore {

class EntityManager;
class Mapper;
class String;
class Uuid;

// Makes the listener the entity's, registers the entity as new (the unit of work owns it from
// now on) and raises the added event.
void AddEntity(EntityManager& manager, Entity& entity, PropertyChangedEventListener* listener,
               DomainEventKind added);
// Takes the listener away, registers the entity as removed and raises the removed event.
void RemoveEntity(EntityManager& manager, Entity& entity, DomainEventKind removed);
// For an entity that is stored already: registers it as changed and raises the changed event.
// A new entity needs neither; its insert writes its latest state.
void RegisterChangedEntity(EntityManager& manager, Entity& entity, DomainEventKind changed);
// Raises the event with a clone of the id.
void RaiseEntityEvent(EntityManager& manager, DomainEventKind kind, const Uuid& id);
// Writes the pending changes of the kind, so that SQL sees them, and gives the kind's mapper.
Mapper& MapperAfterFlush(EntityManager& manager, EntityType type);
// The title, or the first of its incremented forms that isUnique accepts; the caller owns it.
String* MakeUniqueTitleWith(const String& title,
                            const std::function<bool(const String&)>& isUnique);

}  // namespace KestrinCore

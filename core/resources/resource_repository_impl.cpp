/*
 * Queues additions and removals of resources in the entity manager's unit of work and answers
 * questions about stored resources through the resource mapper. Counts, reference checks and the
 * id listing go through FlushedMapper, so their SQL sees pending resource changes; Find asks the
 * entity manager and flushes nothing itself. A resource points back to this object as its listener
 * from Add until Remove, and the two callbacks at the end turn its notifications into registered
 * changes and domain events.
 */
#include "resources/resource_repository_impl.h"

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "resources/resource_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

// The unit of work hands out mappers by their base class; one of another class ends in
// InvalidOperationException here.
ResourceMapper& AsResourceMapper(Mapper& mapper) {
  auto* resources = dynamic_cast<ResourceMapper*>(&mapper);
  if (resources == nullptr) throw InvalidOperationException();
  return *resources;
}

}  // namespace

ResourceMapper& ResourceRepositoryImpl::FlushedMapper() {
  return AsResourceMapper(MapperAfterFlush(*entityManager_, EntityType::Resource));
}

void ResourceRepositoryImpl::Add(Resource* resource) try {
  const InterfaceScope interfaceScope;
  if (resource == nullptr) throw InvalidArgumentException();
  resource->SetEventListener(this);
  entityManager_->GetUnitOfWork()->RegisterNew(resource);
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceAdded, resource->GetId());
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::Add");
}

void ResourceRepositoryImpl::Remove(Resource* resource) try {
  const InterfaceScope interfaceScope;
  if (resource == nullptr) throw InvalidArgumentException();
  // Detached first, so that a later change to the resource no longer reaches OnPropertyChanged and
  // registers a removed entity as changed.
  resource->SetEventListener(nullptr);
  entityManager_->GetUnitOfWork()->RegisterRemoved(resource);
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceRemoved, resource->GetId());
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::Remove");
}

void ResourceRepositoryImpl::RemoveUnused() try {
  const InterfaceScope interfaceScope;
  // The query reads attribute values too, so every pending change is written first.
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->HasAnyChanges()) entityManager_->Flush();
  ResourceMapper& mapper = AsResourceMapper(*unitOfWork->GetMapper(EntityType::Resource));
  DestroyingPtr<Enumerator<Resource*>> unused(mapper.CreateUnusedResourcesEnumerator());
  while (unused->MoveNext()) {
    // Going through Remove detaches the listener and raises ResourceRemoved for each resource, as
    // for a removal by hand.
    if (Resource* resource = unused->GetCurrent()) Remove(resource);
  }
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::RemoveUnused");
}

Resource* ResourceRepositoryImpl::Find(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  // dynamic_cast passes null on, so an id without a resource gives null and no exception.
  return dynamic_cast<Resource*>(entityManager_->FindEntity(id, EntityType::Resource));
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::Find");
}

int32_t ResourceRepositoryImpl::Count() try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().Count();
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::Count");
}

int32_t ResourceRepositoryImpl::CountAttachmentValues() try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().CountAttachmentValues();
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::CountAttachmentValues");
}

bool ResourceRepositoryImpl::IsReferenced(const Resource* resource) try {
  const InterfaceScope interfaceScope;
  if (resource == nullptr) throw InvalidArgumentException();
  return FlushedMapper().IsReferenced(resource->GetId());
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::IsReferenced");
}

// Pending changes are written during this call, but the query runs at the first MoveNext. The
// caller destroys the enumerator.
Enumerator<const Uuid*>* ResourceRepositoryImpl::GetResourceIds() try {
  const InterfaceScope interfaceScope;
  return FlushedMapper().CreateResourceIdsEnumerator();
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::GetResourceIds");
}

// When the unit of work holds no entity of this id, the one passed in is registered itself.
void ResourceRepositoryImpl::OnPropertyChanged(Entity* entity) try {
  const InterfaceScope interfaceScope;
  if (entity == nullptr) return;
  // A loaded resource tells of changes through the resource it wraps: register the one the
  // unit of work holds.
  if (Entity* loaded =
          entityManager_->GetUnitOfWork()->FindLoaded(entity->GetId(), EntityType::Resource)) {
    entity = loaded;
  }
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::ResourceChanged);
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::OnPropertyChanged");
}

// Only raises the event. New bytes get written because the same change is also told through
// OnPropertyChanged, which registers the resource.
void ResourceRepositoryImpl::OnResourceDataChanged(Resource* resource) try {
  const InterfaceScope interfaceScope;
  if (resource == nullptr) return;
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceDataChanged, resource->GetId());
} catch (...) {
  GuardInterfaceFailure("ResourceRepository::OnResourceDataChanged");
}

}  // namespace KestrinCore

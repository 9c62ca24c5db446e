#include "resources/resource_repository_impl.h"

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "resources/resource_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

ResourceMapper& AsResourceMapper(Mapper& mapper) {
  auto* resources = dynamic_cast<ResourceMapper*>(&mapper);
  if (resources == nullptr) throw InvalidOperationException();
  return *resources;
}

}  // namespace

ResourceMapper& ResourceRepositoryImpl::FlushedMapper() {
  return AsResourceMapper(MapperAfterFlush(*entityManager_, EntityType::Resource));
}

void ResourceRepositoryImpl::Add(Resource* resource) {
  if (resource == nullptr) throw InvalidArgumentException();
  resource->SetEventListener(this);
  entityManager_->GetUnitOfWork()->RegisterNew(resource);
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceAdded, resource->GetId());
}

void ResourceRepositoryImpl::Remove(Resource* resource) {
  if (resource == nullptr) throw InvalidArgumentException();
  resource->SetEventListener(nullptr);
  entityManager_->GetUnitOfWork()->RegisterRemoved(resource);
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceRemoved, resource->GetId());
}

void ResourceRepositoryImpl::RemoveUnused() {
  // The query reads attribute values too, so every pending change is written first.
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->HasAnyChanges()) entityManager_->Flush();
  ResourceMapper& mapper = AsResourceMapper(*unitOfWork->GetMapper(EntityType::Resource));
  DestroyingPtr<Enumerator<Resource*>> unused(mapper.CreateUnusedResourcesEnumerator());
  while (unused->MoveNext()) {
    if (Resource* resource = unused->GetCurrent()) Remove(resource);
  }
}

Resource* ResourceRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Resource*>(entityManager_->FindEntity(id, EntityType::Resource));
}

int32_t ResourceRepositoryImpl::Count() { return FlushedMapper().Count(); }

int32_t ResourceRepositoryImpl::CountAttachmentValues() {
  return FlushedMapper().CountAttachmentValues();
}

bool ResourceRepositoryImpl::IsReferenced(const Resource* resource) {
  if (resource == nullptr) throw InvalidArgumentException();
  return FlushedMapper().IsReferenced(resource->GetId());
}

Enumerator<const Uuid*>* ResourceRepositoryImpl::GetResourceIds() {
  return FlushedMapper().CreateResourceIdsEnumerator();
}

void ResourceRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr) return;
  // A loaded resource tells of changes through the resource it wraps: register the one the
  // unit of work holds.
  if (Entity* loaded =
          entityManager_->GetUnitOfWork()->FindLoaded(entity->GetId(), EntityType::Resource)) {
    entity = loaded;
  }
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::ResourceChanged);
}

void ResourceRepositoryImpl::OnResourceDataChanged(Resource* resource) {
  if (resource == nullptr) return;
  RaiseEntityEvent(*entityManager_, DomainEventKind::ResourceDataChanged, resource->GetId());
}

}  // namespace KestrinCore

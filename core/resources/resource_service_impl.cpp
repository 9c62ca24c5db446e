/*
 * Turns resources into ids and ids into resources, copies resources into the notebook of its own
 * entity manager, and reads stored bytes by id. Lookups and copies go through the resource
 * repository, so a copy is a pending addition like any other, while GetData asks the mapper
 * directly. Result collections stay in a unique_ptr until the return, so an exception halfway
 * frees them; afterwards the caller destroys them.
 */
#include "resources/resource_service_impl.h"

#include "api/entity_manager.h"
#include "api/large_object.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "resources/resource_impl.h"
#include "resources/resource_mapper.h"

namespace KestrinCore {
namespace {

ResourceRepository& RepositoryOf(EntityManager& manager) {
  ResourceRepository* repository = manager.GetResourceRepository();
  if (repository == nullptr) throw InvalidOperationException();
  return *repository;
}

}  // namespace

DestroyableCollection<Uuid*>* ResourceServiceImpl::GetResourceIds(
    const Enumerable<Resource*>& resources) try {
  const InterfaceScope interfaceScope;
  auto ids = std::make_unique<SetCollection<Uuid*, DestroyReleasePolicy>>();
  DestroyingPtr<Enumerator<Resource*>> items(resources.GetEnumerator());
  while (items->MoveNext()) {
    // Each id is a copy of its own, so the result does not depend on the resources it was made
    // from.
    if (const Resource* resource = items->GetCurrent()) ids->Add(new PocoUuid(resource->GetId()));
  }
  return ids.release();
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetResourceIds");
}

DestroyableCollection<Resource*>* ResourceServiceImpl::GetResources(
    const Enumerable<Uuid*>& ids) try {
  const InterfaceScope interfaceScope;
  ResourceRepository& repository = RepositoryOf(*entityManager_);
  // The collection does not own the resources: destroying it leaves them in place.
  auto resources = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  DestroyingPtr<Enumerator<Uuid*>> items(ids.GetEnumerator());
  while (items->MoveNext()) {
    const Uuid* id = items->GetCurrent();
    if (id == nullptr) continue;
    // Unknown ids are left out, so the result can be shorter than the input: two ids with one
    // known give one resource.
    if (Resource* found = repository.Find(*id)) resources->Add(found);
  }
  return resources.release();
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetResources");
}

Resource* ResourceServiceImpl::CopyResource(const Resource& resource) try {
  const InterfaceScope interfaceScope;
  // The source may be a lazy resource of another notebook: reading its bytes may load them.
  auto& source = const_cast<Resource&>(resource);
  // A link has no bytes to take a size from, so its size is passed on: a link of 77 bytes is
  // copied as 77. Only the chosen branch runs, so a link is not asked for its data.
  std::unique_ptr<ResourceImpl> copy =
      source.IsLink() ? ResourceImpl::CreateLink(source.GetName(), source.GetExtension(),
                                                 source.GetSourceUrl(), source.GetFileSize())
                      : ResourceImpl::Create(source.GetName(), source.GetExtension(),
                                             source.GetSourceUrl(), source.GetData());
  // Once added, the copy is held by the unit of work; a unique_ptr still owning it would delete it
  // at the return.
  Resource* added = copy.release();
  RepositoryOf(*entityManager_).Add(added);
  return added;
} catch (...) {
  GuardInterfaceFailure("ResourceService::CopyResource");
}

DestroyableCollection<Resource*>* ResourceServiceImpl::CopyResources(
    const Enumerable<Resource*>& resources) try {
  const InterfaceScope interfaceScope;
  auto copies = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  DestroyingPtr<Enumerator<Resource*>> items(resources.GetEnumerator());
  while (items->MoveNext()) {
    const Resource* source = items->GetCurrent();
    if (source == nullptr) continue;
    if (Resource* made = CopyResource(*source)) copies->Add(made);
  }
  return copies.release();
} catch (...) {
  GuardInterfaceFailure("ResourceService::CopyResources");
}

LargeObject* ResourceServiceImpl::GetData(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  // Nothing is flushed here, so a resource added but not yet written gives an empty object, like
  // an unknown id. The one null check covers both a missing mapper and one of another class.
  auto* mapper = dynamic_cast<ResourceMapper*>(
      entityManager_->GetUnitOfWork()->GetMapper(EntityType::Resource));
  if (mapper == nullptr) throw InvalidOperationException();
  return mapper->GetDataById(id);
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetData");
}

}  // namespace KestrinCore

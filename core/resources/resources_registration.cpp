/*
 * Builds the repository, the mapper and the service of resources and hands them to the registry,
 * all tied to its one entity manager.
 */
#include "resources/resources_registration.h"

#include <memory>

#include "api/entity_manager.h"
#include "resources/resource_mapper.h"
#include "resources/resource_repository_impl.h"
#include "resources/resource_service_impl.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

void RegisterResources(SubsystemRegistry& registry) {
  EntityManager* entityManager = &registry.GetEntityManager();
  auto* repository = new ResourceRepositoryImpl(entityManager);
  // The slot owns the repository from here; the raw pointer stays for the mapper, which gets the
  // same object.
  registry.Repositories().resources.reset(repository);
  registry.GetUnitOfWork().SetMapper(std::make_unique<ResourceMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), repository, entityManager->GetConnection()));
  registry.Services().resources = std::make_unique<ResourceServiceImpl>(entityManager);
}

}  // namespace KestrinCore

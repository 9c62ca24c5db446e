/*
 * Wires attribute handling into a registry: the repository and service share one entity manager,
 * while the mapper and the default-content callback share the repository.
 */
#include "attributes/attributes_registration.h"

#include <memory>

#include "api/built_in_attributes.h"
#include "attributes/attribute_mapper.h"
#include "attributes/attribute_repository_impl.h"
#include "attributes/attribute_service_impl.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

void RegisterAttributes(SubsystemRegistry& registry) {
  EntityManager* entityManager = &registry.GetEntityManager();
  // The raw pointer stays in use after the registry's slot takes ownership, because the mapper and
  // the callback both need the repository.
  auto* repository = new AttributeRepositoryImpl(entityManager);
  registry.Repositories().attributes.reset(repository);
  registry.Services().attributes = std::make_unique<AttributeServiceImpl>(entityManager);
  registry.GetUnitOfWork().SetMapper(std::make_unique<AttributeMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), repository));
  registry.SetDefaultContent("CreateMissingAttributes",
                             [repository] { CreateMissingAttributes(repository); });
}

}  // namespace KestrinCore

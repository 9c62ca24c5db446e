/*
 * Wires one tag repository into both the unit of work's mapper and the tag service, so that they
 * work on the same instance.
 */
#include "tags/tags_registration.h"

#include <memory>

#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"
#include "tags/tag_mapper.h"
#include "tags/tag_repository_impl.h"
#include "tags/tag_service_impl.h"

namespace KestrinCore {

void RegisterTags(SubsystemRegistry& registry) {
  auto* tags = new TagRepositoryImpl(&registry.GetEntityManager());
  // Ownership goes to the repositories here; the service below only borrows the pointer.
  registry.Repositories().tags.reset(tags);
  registry.GetUnitOfWork().SetMapper(
      std::make_unique<TagMapper>(registry.GetSession(), registry.GetUnitOfWork(), tags));
  registry.Services().tags = std::make_unique<TagServiceImpl>(&registry.GetEntityManager(), tags);
}

}  // namespace KestrinCore

/*
 * Connects the perspective repository and mapper with the notebook being opened: the repository
 * goes into its slot and becomes the mapper's listener, and two callbacks create default
 * perspectives through it.
 */
#include "perspectives/perspectives_registration.h"

#include <memory>

#include "api/system_perspectives.h"
#include "perspectives/perspective_mapper.h"
#include "perspectives/perspective_repository_impl.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

void RegisterPerspectives(SubsystemRegistry& registry) {
  // Made before the mapper, which needs it as listener. The slot owns it; the mapper and the
  // callback below keep plain pointers.
  auto* repository = new PerspectiveRepositoryImpl(&registry.GetEntityManager());
  registry.Repositories().perspectives.reset(repository);
  registry.GetUnitOfWork().SetMapper(std::make_unique<PerspectiveMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), repository));
  RepositorySlots& repositories = registry.Repositories();
  registry.Services().newSectionPerspective = [repository](Section& section, PerspectiveType type) {
    CreateAndSetDefaultSectionPerspective(&section, type, repository);
  };
  // The slots are captured by reference and read when the step runs, so the section repository may
  // be filled in later.
  registry.SetDefaultContent("CreateMissingDefaultPerspectives", [&repositories] {
    CreateMissingDefaultPerspectives(repositories.perspectives.get(), repositories.sections.get());
  });
}

}  // namespace KestrinCore

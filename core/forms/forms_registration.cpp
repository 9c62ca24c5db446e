/*
 * Wires the form repository and mapper into the registry. The registry owns the repository; the
 * mapper and the default-content step borrow the same pointer, so the repository has to be created
 * first and outlive both.
 */
#include "forms/forms_registration.h"

#include <memory>

#include "api/form.h"
#include "forms/form_mapper.h"
#include "forms/form_repository_impl.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

void RegisterForms(SubsystemRegistry& registry) {
  auto* repository = new FormRepositoryImpl(&registry.GetEntityManager());
  registry.Repositories().forms.reset(repository);
  registry.GetUnitOfWork().SetMapper(
      std::make_unique<FormMapper>(registry.GetSession(), registry.GetUnitOfWork(), repository));
  registry.SetDefaultContent("CreateMissingDefaultFormTemplates",
                             [repository] { CreateMissingDefaultFormTemplates(repository); });
}

}  // namespace KestrinCore

/*
 * Connects the text style classes to a registry. The repository is built first because the mapper
 * takes it as the change listener of loaded styles.
 */
#include "styles/styles_registration.h"

#include <memory>

#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"
#include "styles/text_style_mapper.h"
#include "styles/text_style_repository_impl.h"
#include "styles/text_style_service_impl.h"

namespace KestrinCore {

void RegisterStyles(SubsystemRegistry& registry) {
  auto* styles = new TextStyleRepositoryImpl(&registry.GetEntityManager());
  // The registry's slot owns the repository from here on. The mapper and the default content
  // callback hold the same raw pointer, so neither may use it after the slot is reset.
  registry.Repositories().textStyles.reset(styles);
  registry.GetUnitOfWork().SetMapper(
      std::make_unique<TextStyleMapper>(registry.GetSession(), registry.GetUnitOfWork(), styles));
  registry.Services().textStyles.reset(new TextStyleServiceImpl(&registry.GetEntityManager()));
  registry.SetDefaultContent("CreateMissingDefaultTextStyles",
                             [styles] { CreateMissingDefaultTextStyles(*styles); });
}

}  // namespace KestrinCore

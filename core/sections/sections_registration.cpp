/*
 * Wires the subsystem from the bottom up: repositories, then the mappers that point to them, then
 * the services. The built-in content is left to named callbacks, which depend on each other: the
 * notebook step sets the id that the group step reads, and the sections need their groups.
 */
#include "sections/sections_registration.h"

#include <memory>

#include "api/entity_manager.h"
#include "base/exceptions.h"
#include "sections/notebook_impl.h"
#include "sections/notebook_mapper.h"
#include "sections/notebook_service_impl.h"
#include "sections/section_group_mapper.h"
#include "sections/section_group_repository_impl.h"
#include "sections/section_group_service_impl.h"
#include "sections/section_mapper.h"
#include "sections/section_repository_impl.h"
#include "sections/section_service_impl.h"
#include "storage/entity_id_setter.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

// The notebook row comes first: every other row hangs off its id. An empty table gets one new
// row, written at once so that the rows made next can refer to it.
void LoadOrCreateNotebookRow(SubsystemRegistry& registry, NotebookMapper& mapper) {
  EntityManager& entityManager = registry.GetEntityManager();
  // Setting the notebook id is not part of the EntityManager interface, so the object is asked for
  // its second interface.
  auto* idSetter = dynamic_cast<EntityIdSetter*>(&entityManager);
  if (idSetter == nullptr) throw InvalidOperationException();
  Notebook* notebook = LoadNotebookRow(mapper);
  if (notebook == nullptr) {
    auto* created = new NotebookImpl();
    // A notebook made with new is given its listener by hand, so that its later changes are
    // reported to the entity manager.
    created->SetPropertyChangedEventListener(
        dynamic_cast<PropertyChangedEventListener*>(&entityManager));
    registry.GetUnitOfWork().RegisterNew(created);
    notebook = created;
    // A failed flush throws before the id is set, so the manager never carries the id of a row
    // that was not stored.
    const ErrorCode result = entityManager.Flush();
    if (result != ErrorCode::Success) throw CommitFailedException(result);
  }
  idSetter->SetNotebookId(notebook->GetId());
}

}  // namespace

void RegisterSections(SubsystemRegistry& registry) {
  EntityManager* entityManager = &registry.GetEntityManager();
  UnitOfWorkImpl& unitOfWork = registry.GetUnitOfWork();
  Poco::Data::Session& session = registry.GetSession();
  RepositorySlots& repositories = registry.Repositories();
  ServiceSlots& services = registry.Services();

  // The slot owns the repository; the plain pointer keeps the concrete type for the mapper and the
  // content step, and is valid only while the slot holds this object.
  auto* groups = new SectionGroupRepositoryImpl(entityManager);
  repositories.sectionGroups.reset(groups);
  auto* sections = new SectionRepositoryImpl(entityManager);
  repositories.sections.reset(sections);

  auto notebookMapper = std::make_unique<NotebookMapper>(session, unitOfWork);
  // Taken before the move below, which leaves notebookMapper empty.
  NotebookMapper* notebooks = notebookMapper.get();
  unitOfWork.SetMapper(std::move(notebookMapper));
  unitOfWork.SetMapper(std::make_unique<SectionGroupMapper>(session, unitOfWork, groups));
  unitOfWork.SetMapper(std::make_unique<SectionMapper>(session, unitOfWork, sections));

  services.notebook = std::make_unique<NotebookServiceImpl>(entityManager);
  services.sectionGroups = std::make_unique<SectionGroupServiceImpl>(entityManager);
  // The service keeps a reference to the perspective slot, so a step put there later still takes
  // effect; the slot has to outlive the service.
  services.sections =
      std::make_unique<SectionServiceImpl>(entityManager, services.newSectionPerspective);

  registry.SetDefaultContent(
      "LoadNotebookRow", [&registry, notebooks] { LoadOrCreateNotebookRow(registry, *notebooks); });
  registry.SetDefaultContent("CreateMissingDefaultSectionGroups", [entityManager, groups] {
    // Read when the step runs, not at registration, because LoadOrCreateNotebookRow sets the id.
    const Uuid* notebookId = entityManager->GetNotebookId();
    if (notebookId == nullptr) throw InvalidOperationException();
    CreateMissingDefaultSectionGroups(groups, *notebookId);
  });
  registry.SetDefaultContent("CreateMissingDefaultSections",
                             [sections] { CreateMissingDefaultSections(*sections); });
}

}  // namespace KestrinCore

#include "sections/section_group_repository_impl.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "sections/built_in_sections.h"
#include "sections/section_group_impl.h"
#include "sections/section_group_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {

SectionGroupMapper& SectionGroupRepositoryImpl::MapperAfterFlush() const {
  auto* mapper = dynamic_cast<SectionGroupMapper*>(
      &KestrinCore::MapperAfterFlush(*entityManager_, EntityType::SectionGroup));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

void SectionGroupRepositoryImpl::Add(SectionGroup* group) {
  if (group == nullptr) throw InvalidArgumentException();
  AddEntity(*entityManager_, *group, this, DomainEventKind::SectionGroupAdded);
}

void SectionGroupRepositoryImpl::Remove(SectionGroup* group) {
  if (group == nullptr) throw InvalidArgumentException();
  RemoveEntity(*entityManager_, *group, DomainEventKind::SectionGroupRemoved);
}

SectionGroup* SectionGroupRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<SectionGroup*>(entityManager_->FindEntity(id, EntityType::SectionGroup));
}

DestroyableList<SectionGroup*>* SectionGroupRepositoryImpl::GetChildren(const Uuid& parentId) {
  // Sections too: a group's children are listed together with the sections they hold.
  if (entityManager_->GetUnitOfWork()->HasChanges(EntityType::Section)) entityManager_->Flush();
  return MapperAfterFlush().SelectChildren(parentId);
}

int32_t SectionGroupRepositoryImpl::CountChildren(const Uuid& parentId) {
  return MapperAfterFlush().CountChildren(parentId);
}

bool SectionGroupRepositoryImpl::IsTitleUnique(const String& title, const Uuid& parentId) {
  return MapperAfterFlush().IsTitleFree(title, parentId);
}

String* SectionGroupRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& parentId) {
  SectionGroupMapper& mapper = MapperAfterFlush();
  return MakeUniqueTitleWith(
      title, [&](const String& candidate) { return mapper.IsTitleFree(candidate, parentId); });
}

void SectionGroupRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr) return;
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::SectionOrGroupChanged);
}

void CreateMissingDefaultSectionGroups(SectionGroupRepository& repository,
                                       const Uuid& notebookId) {
  struct SystemGroup {
    const Uuid& id;
    const Uuid& parentId;
    const char* title;
  };
  const SystemGroup groups[] = {
      {SystemRootSectionGroupId(), NullUuid(), BuiltInSections::SystemRootTitle},
      {UserRootSectionGroupId(), SystemRootSectionGroupId(), BuiltInSections::UserRootTitle},
      {DeletedItemsSectionGroupId(), SystemRootSectionGroupId(),
       BuiltInSections::DeletedItemsTitle},
      {TemplatesSectionGroupId(), SystemRootSectionGroupId(),
       BuiltInSections::TemplatesGroupTitle},
  };
  for (const SystemGroup& group : groups) {
    if (repository.Find(group.id) != nullptr) continue;
    repository.Add(new SectionGroupImpl(group.id, notebookId, group.parentId, Origin::BuiltIn,
                                        StringImpl(group.title), NullUuid()));
  }
}

}  // namespace KestrinCore

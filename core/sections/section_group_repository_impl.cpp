#include "sections/section_group_repository_impl.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/unique_title.h"
#include "sections/built_in_sections.h"
#include "sections/change_tracking.h"
#include "sections/section_group_impl.h"
#include "sections/section_group_mapper.h"

namespace KestrinCore {

SectionGroupMapper& SectionGroupRepositoryImpl::Mapper() const {
  auto* mapper = dynamic_cast<SectionGroupMapper*>(
      entityManager_->GetUnitOfWork()->GetMapper(EntityType::SectionGroup));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

void SectionGroupRepositoryImpl::Add(SectionGroup* group) {
  if (group == nullptr) throw InvalidArgumentException();
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(group)) {
    setter->SetPropertyChangedEventListener(this);
  }
  entityManager_->GetUnitOfWork()->RegisterNew(group);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionGroupAdded, group->GetId());
}

void SectionGroupRepositoryImpl::Remove(SectionGroup* group) {
  if (group == nullptr) throw InvalidArgumentException();
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(group)) {
    setter->SetPropertyChangedEventListener(nullptr);
  }
  entityManager_->GetUnitOfWork()->RegisterRemoved(group);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionGroupRemoved, group->GetId());
}

SectionGroup* SectionGroupRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<SectionGroup*>(entityManager_->FindEntity(id, EntityType::SectionGroup));
}

DestroyableList<SectionGroup*>* SectionGroupRepositoryImpl::GetChildren(const Uuid& parentId) {
  FlushPendingChanges(*entityManager_, {EntityType::SectionGroup, EntityType::Section});
  return Mapper().SelectChildren(parentId);
}

int32_t SectionGroupRepositoryImpl::CountChildren(const Uuid& parentId) {
  FlushPendingChanges(*entityManager_, {EntityType::SectionGroup});
  return Mapper().CountChildren(parentId);
}

bool SectionGroupRepositoryImpl::IsTitleUnique(const String& title, const Uuid& parentId) {
  FlushPendingChanges(*entityManager_, {EntityType::SectionGroup});
  return Mapper().IsTitleFree(title, parentId);
}

String* SectionGroupRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& parentId) {
  FlushPendingChanges(*entityManager_, {EntityType::SectionGroup});
  SectionGroupMapper& mapper = Mapper();
  return KestrinCore::MakeUniqueTitle(
      title, [&](const String& candidate) { return mapper.IsTitleFree(candidate, parentId); });
}

void SectionGroupRepositoryImpl::OnPropertyChanged(Entity* entity) {
  RegisterChangedEntity(*entityManager_, entity);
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

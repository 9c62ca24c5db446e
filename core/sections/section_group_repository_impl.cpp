/*
 * Connects callers to the unit of work and the section group mapper. Additions, removals and
 * property changes are registered through shared helper functions, whereas the listing, counting
 * and title queries run SQL and therefore flush pending changes first. Public methods turn
 * exceptions over to GuardInterfaceFailure in a function-level handler. At the end, a free
 * function fills a notebook with its built-in groups.
 */
#include "sections/section_group_repository_impl.h"

#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "sections/built_in_sections.h"
#include "sections/section_group_impl.h"
#include "sections/section_group_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {

SectionGroupMapper& SectionGroupRepositoryImpl::MapperAfterFlush() const {
  // The qualified name is needed: inside the class, the member of the same name hides the
  // namespace function.
  auto* mapper = dynamic_cast<SectionGroupMapper*>(
      &KestrinCore::MapperAfterFlush(*entityManager_, EntityType::SectionGroup));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

// The body's locals, interfaceScope included, are destroyed before the handler runs. The handlers
// of the non-void methods return no value, so GuardInterfaceFailure must not return normally.
void SectionGroupRepositoryImpl::Add(SectionGroup* group) try {
  const InterfaceScope interfaceScope;
  if (group == nullptr) throw InvalidArgumentException();
  AddEntity(*entityManager_, *group, this, DomainEventKind::SectionGroupAdded);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::Add");
}

void SectionGroupRepositoryImpl::Remove(SectionGroup* group) try {
  const InterfaceScope interfaceScope;
  if (group == nullptr) throw InvalidArgumentException();
  RemoveEntity(*entityManager_, *group, DomainEventKind::SectionGroupRemoved);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::Remove");
}

SectionGroup* SectionGroupRepositoryImpl::Find(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  // Null means no such group, and the group service as well as the default-group creation below
  // rely on that. The cast also gives null for an entity that is not a section group.
  return dynamic_cast<SectionGroup*>(entityManager_->FindEntity(id, EntityType::SectionGroup));
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::Find");
}

DestroyableList<SectionGroup*>* SectionGroupRepositoryImpl::GetChildren(const Uuid& parentId) try {
  const InterfaceScope interfaceScope;
  // Sections too: a group's children are listed together with the sections they hold.
  if (entityManager_->GetUnitOfWork()->HasChanges(EntityType::Section)) entityManager_->Flush();
  return MapperAfterFlush().SelectChildren(parentId);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::GetChildren");
}

int32_t SectionGroupRepositoryImpl::CountChildren(const Uuid& parentId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().CountChildren(parentId);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::CountChildren");
}

bool SectionGroupRepositoryImpl::IsTitleUnique(const String& title, const Uuid& parentId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().IsTitleFree(title, parentId);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::IsTitleUnique");
}

String* SectionGroupRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& parentId) try {
  const InterfaceScope interfaceScope;
  // Fetched once, so the flush happens before the search and each candidate then costs only a
  // query.
  SectionGroupMapper& mapper = MapperAfterFlush();
  // Candidates are tested without regard to case, so "work" is taken when a sibling is called
  // "Work".
  return MakeUniqueTitleWith(
      title, [&](const String& candidate) { return mapper.IsTitleFree(candidate, parentId); });
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::MakeUniqueTitle");
}

// Setters on a group arrive here through its identity; registering the group is what gets the edit
// written by a later flush. A null entity is ignored, not refused as in Add.
void SectionGroupRepositoryImpl::OnPropertyChanged(Entity* entity) try {
  const InterfaceScope interfaceScope;
  if (entity == nullptr) return;
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::SectionOrGroupChanged);
} catch (...) {
  GuardInterfaceFailure("SectionGroupRepository::OnPropertyChanged");
}

// Can be run repeatedly, since only missing groups are added. With just the templates group
// absent, three lookups succeed and one Add follows.
void CreateMissingDefaultSectionGroups(SectionGroupRepository* target, const Uuid& notebookId) {
  if (target == nullptr) return;
  SectionGroupRepository& repository = *target;
  struct SystemGroup {
    const Uuid& id;
    const Uuid& parentId;
    const char* title;
  };
  // Parents come first: the system root has the null parent and the other three name it as theirs,
  // so keep it at the top.
  const SystemGroup groups[] = {
      {SystemRootSectionGroupId(), NullUuid(), BuiltInSections::SystemRootTitle},
      {UserRootSectionGroupId(), SystemRootSectionGroupId(), BuiltInSections::UserRootTitle},
      {DeletedItemsSectionGroupId(), SystemRootSectionGroupId(),
       BuiltInSections::DeletedItemsTitle},
      {TemplatesSectionGroupId(), SystemRootSectionGroupId(), BuiltInSections::TemplatesGroupTitle},
  };
  for (const SystemGroup& group : groups) {
    // A group that exists is left as it is, even if its title differs from the built-in one.
    if (repository.Find(group.id) != nullptr) continue;
    repository.Add(new SectionGroupImpl(group.id, notebookId, group.parentId, Origin::BuiltIn,
                                        StringImpl(group.title), NullUuid()));
  }
}

}  // namespace KestrinCore

/*
 * Serves tag lookups, counts and changes by passing them to the entity manager and the tag mapper.
 * Queries get their mapper from QueryMapper, which has pending tag changes written first, while
 * Find asks the entity manager by id. Adding, removing and changing a tag go through shared steps
 * that also take the matching domain event kind. The entity manager is borrowed and must outlive
 * the repository's use of it.
 */
#include "tags/tag_repository_impl.h"

#include <Poco/Exception.h>

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/string.h"
#include "api/tag.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "storage/repository_steps.h"
#include "tags/tag_mapper.h"

namespace KestrinCore {

// Fetch the mapper anew for each query instead of keeping the reference, since the flush happens
// in this call. The reference cast throws if the mapper registered for tags is of another type.
TagMapper& TagRepositoryImpl::QueryMapper() {
  return dynamic_cast<TagMapper&>(MapperAfterFlush(*entityManager_, EntityType::Tag));
}

void TagRepositoryImpl::Add(Tag* tag) {
  GuardInterface("TagRepository::Add", [&] {
    if (tag == nullptr) throw Poco::NullPointerException("no tag to add");
    AddEntity(*entityManager_, *tag, this, DomainEventKind::TagAdded);
  });
}

void TagRepositoryImpl::Remove(Tag* tag) {
  GuardInterface("TagRepository::Remove", [&] {
    if (tag == nullptr) throw Poco::NullPointerException("no tag to remove");
    RemoveEntity(*entityManager_, *tag, DomainEventKind::TagRemoved);
  });
}

Tag* TagRepositoryImpl::Find(const Uuid& id) {
  return GuardInterface("TagRepository::Find", [&] {
    return dynamic_cast<Tag*>(entityManager_->FindEntity(id, EntityType::Tag));
  });
}

// Names are unique neither across parents nor by case here: the mapper returns the first match of
// possibly several, or null. FindAllByName gives the full set.
Tag* TagRepositoryImpl::FindByName(const String& name) {
  return GuardInterface("TagRepository::FindByName",
                        [&] { return QueryMapper().FindByName(name.c_str()); });
}

DestroyableList<Tag*>* TagRepositoryImpl::GetAll() {
  return GuardInterface("TagRepository::GetAll",
                        [&]() -> DestroyableList<Tag*>* { return QueryMapper().GetAll(); });
}

DestroyableList<Tag*>* TagRepositoryImpl::FindAllByName(const String& name) {
  return GuardInterface("TagRepository::FindAllByName", [&]() -> DestroyableList<Tag*>* {
    return QueryMapper().FindAllByName(name.c_str());
  });
}

DestroyableList<EntityValuePair<Tag*, uint32_t>>* TagRepositoryImpl::GetAllWithNoteCounts(
    int32_t order) {
  return GuardInterface("TagRepository::GetAllWithNoteCounts",
                        [&]() -> DestroyableList<EntityValuePair<Tag*, uint32_t>>* {
                          // The counts read note values, so pending notes must be written as well.
                          if (entityManager_->GetUnitOfWork()->HasChanges(EntityType::Note))
                            entityManager_->Flush();
                          // QueryMapper looks after tag changes only, which is why the note check
                          // has to come before it.
                          return QueryMapper().GetAllWithNoteCounts(order);
                        });
}

uint32_t TagRepositoryImpl::GetCount() {
  return GuardInterface("TagRepository::GetCount", [&] { return QueryMapper().GetCount(); });
}

// Counts direct children only, not deeper descendants.
uint32_t TagRepositoryImpl::GetChildCount(const Uuid& parentId) {
  return GuardInterface("TagRepository::GetChildCount",
                        [&] { return QueryMapper().GetChildCount(parentId); });
}

// Called by a tag's setters when this repository is its listener, as it is for tags the mapper
// loads. This is how a plain SetName ends up registered as a change to be saved.
void TagRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("TagRepository::OnPropertyChanged", [&] {
    if (entity != nullptr)
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::TagChanged);
  });
}

}  // namespace KestrinCore

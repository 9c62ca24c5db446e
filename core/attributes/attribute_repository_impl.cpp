/*
 * Offers attributes to callers by joining the entity manager, which tracks changes, with the
 * mapper, which queries rows. Adding, removing and property changes are registered with the entity
 * manager together with a domain event. Queries by anything but id go through QueryMapper, so that
 * pending changes are flushed before a statement reads the table. The interface methods do their
 * work inside GuardInterface.
 */
#include "attributes/attribute_repository_impl.h"

#include <Poco/Exception.h>

#include "api/attribute.h"
#include "api/entity_manager.h"
#include "attributes/attribute_mapper.h"
#include "base/boundary_guard.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

// The one order value that is told apart; GetVisibleSorted takes any other, such as 0 or 2, as
// sorting by title alone.
constexpr int32_t kByCategoryAndTitle = 1;

}  // namespace

void AttributeRepositoryImpl::Add(Attribute* attribute) {
  GuardInterface("AttributeRepository::Add", [&] {
    // Thrown inside the guard, so a null argument takes the same way out as a failure in storage.
    if (attribute == nullptr) throw Poco::NullPointerException("no attribute to add");
    // The repository passes itself along because it is also the listener for property changes, as
    // it is for attributes the mapper loads.
    AddEntity(*entityManager_, *attribute, this, DomainEventKind::AttributeAdded);
  });
}

void AttributeRepositoryImpl::Remove(Attribute* attribute) {
  GuardInterface("AttributeRepository::Remove", [&] {
    if (attribute == nullptr) throw Poco::NullPointerException("no attribute to remove");
    RemoveEntity(*entityManager_, *attribute, DomainEventKind::AttributeRemoved);
  });
}

// Looks up by id through the entity manager, without QueryMapper and its flush. An id that yields
// null stays null through the cast.
Attribute* AttributeRepositoryImpl::Find(const Uuid& id) {
  return GuardInterface("AttributeRepository::Find", [&] {
    return dynamic_cast<Attribute*>(entityManager_->FindEntity(id, EntityType::Attribute));
  });
}

// The mapper's queries see only what is in the table, so an attribute added but not yet written
// would be missed without the flush. Call this inside a guarded lambda, as it has no guard of its
// own.
AttributeMapper& AttributeRepositoryImpl::QueryMapper() {
  return dynamic_cast<AttributeMapper&>(MapperAfterFlush(*entityManager_, EntityType::Attribute));
}

Attribute* AttributeRepositoryImpl::FindByTitle(const String& title) {
  return GuardInterface("AttributeRepository::FindByTitle",
                        [&] { return QueryMapper().FindByTitle(title); });
}

Attribute* AttributeRepositoryImpl::FindByTypeAndTitle(int32_t attributeType, const String& title) {
  return GuardInterface("AttributeRepository::FindByTypeAndTitle",
                        [&] { return QueryMapper().FindByTypeAndTitle(attributeType, title); });
}

// The caller destroys the list, but the attributes in it are borrowed and must not be destroyed
// with it.
DestroyableList<Attribute*>* AttributeRepositoryImpl::GetAll() {
  return GuardInterface("AttributeRepository::GetAll", [&] { return QueryMapper().FindAll(); });
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetByOrigin(int32_t origin) {
  return GuardInterface("AttributeRepository::GetByOrigin",
                        [&] { return QueryMapper().FindByOrigin(origin); });
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetVisible() {
  return GuardInterface("AttributeRepository::GetVisible",
                        [&] { return QueryMapper().FindVisible(); });
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetVisibleSorted(int32_t order) {
  return GuardInterface("AttributeRepository::GetVisibleSorted", [&] {
    AttributeMapper& mapper = QueryMapper();
    return order == kByCategoryAndTitle ? mapper.FindVisibleByCategoryAndTitle()
                                        : mapper.FindVisibleByTitle();
  });
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetByCategory(const String& category) {
  return GuardInterface("AttributeRepository::GetByCategory",
                        [&] { return QueryMapper().FindByCategory(category); });
}

// Unlike the attribute lists, this one owns its elements: the texts go when the list is destroyed.
DestroyableList<String*>* AttributeRepositoryImpl::GetCategories() {
  return GuardInterface("AttributeRepository::GetCategories",
                        [&] { return QueryMapper().GetCategories(); });
}

int32_t AttributeRepositoryImpl::CountByOrigin(int32_t origin) {
  return GuardInterface("AttributeRepository::CountByOrigin",
                        [&] { return QueryMapper().CountByOrigin(origin); });
}

String* AttributeRepositoryImpl::MakeUniqueTitle(const String& title) {
  return GuardInterface("AttributeRepository::MakeUniqueTitle", [&] {
    // Fetched once, so the flush happens before the first candidate title and is not repeated for
    // each one tried.
    AttributeMapper& mapper = QueryMapper();
    return MakeUniqueTitleWith(title,
                               [&](const String& text) { return mapper.IsTitleUnique(text); });
  });
}

// A null entity is ignored here, whereas Add and Remove throw. The change is only registered; no
// statement is issued from this method itself.
void AttributeRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("AttributeRepository::OnPropertyChanged", [&] {
    if (entity != nullptr) {
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::AttributeChanged);
    }
  });
}

}  // namespace KestrinCore

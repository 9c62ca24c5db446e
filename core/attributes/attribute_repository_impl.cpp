#include "attributes/attribute_repository_impl.h"

#include <Poco/Exception.h>

#include "api/attribute.h"
#include "api/entity_manager.h"
#include "attributes/attribute_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

constexpr int32_t kByCategoryAndTitle = 1;

}  // namespace

void AttributeRepositoryImpl::Add(Attribute* attribute) {
  if (attribute == nullptr) throw Poco::NullPointerException("no attribute to add");
  AddEntity(*entityManager_, *attribute, this, DomainEventKind::AttributeAdded);
}

void AttributeRepositoryImpl::Remove(Attribute* attribute) {
  if (attribute == nullptr) throw Poco::NullPointerException("no attribute to remove");
  RemoveEntity(*entityManager_, *attribute, DomainEventKind::AttributeRemoved);
}

Attribute* AttributeRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Attribute*>(entityManager_->FindEntity(id, EntityType::Attribute));
}

AttributeMapper& AttributeRepositoryImpl::QueryMapper() {
  return dynamic_cast<AttributeMapper&>(MapperAfterFlush(*entityManager_, EntityType::Attribute));
}

Attribute* AttributeRepositoryImpl::FindByTitle(const String& title) {
  return QueryMapper().FindByTitle(title);
}

Attribute* AttributeRepositoryImpl::FindByTypeAndTitle(int32_t attributeType, const String& title) {
  return QueryMapper().FindByTypeAndTitle(attributeType, title);
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetAll() { return QueryMapper().FindAll(); }

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetByOrigin(int32_t origin) {
  return QueryMapper().FindByOrigin(origin);
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetVisible() {
  return QueryMapper().FindVisible();
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetVisibleSorted(int32_t order) {
  AttributeMapper& mapper = QueryMapper();
  return order == kByCategoryAndTitle ? mapper.FindVisibleByCategoryAndTitle()
                                      : mapper.FindVisibleByTitle();
}

DestroyableList<Attribute*>* AttributeRepositoryImpl::GetByCategory(const String& category) {
  return QueryMapper().FindByCategory(category);
}

DestroyableList<String*>* AttributeRepositoryImpl::GetCategories() {
  return QueryMapper().GetCategories();
}

int32_t AttributeRepositoryImpl::CountByOrigin(int32_t origin) {
  return QueryMapper().CountByOrigin(origin);
}

String* AttributeRepositoryImpl::MakeUniqueTitle(const String& title) {
  AttributeMapper& mapper = QueryMapper();
  return MakeUniqueTitleWith(title, [&](const String& text) { return mapper.IsTitleUnique(text); });
}

void AttributeRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity != nullptr) {
    RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::AttributeChanged);
  }
}

}  // namespace KestrinCore

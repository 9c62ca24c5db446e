#include "attributes/attribute_repository_impl.h"

#include <Poco/Exception.h>

#include "api/attribute.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "attributes/attribute_mapper.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "storage/domain_event_manager_impl.h"

namespace KestrinCore {
namespace {

constexpr int32_t kByCategoryAndTitle = 1;

void Raise(EntityManager* entityManager, DomainEventKind kind, const Entity& entity) {
  entityManager->GetDomainEvents()->Post(kind,
                                         new EntityDomainEventArgs(entity.GetId(), entityManager));
}

void SetListener(Attribute& attribute, PropertyChangedEventListener* listener) {
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(&attribute)) {
    setter->SetPropertyChangedEventListener(listener);
  }
}

}  // namespace

void AttributeRepositoryImpl::Add(Attribute* attribute) {
  if (attribute == nullptr) throw Poco::NullPointerException("no attribute to add");
  SetListener(*attribute, this);
  entityManager_->GetUnitOfWork()->RegisterNew(attribute);
  Raise(entityManager_, DomainEventKind::AttributeAdded, *attribute);
}

void AttributeRepositoryImpl::Remove(Attribute* attribute) {
  if (attribute == nullptr) throw Poco::NullPointerException("no attribute to remove");
  SetListener(*attribute, nullptr);
  entityManager_->GetUnitOfWork()->RegisterRemoved(attribute);
  Raise(entityManager_, DomainEventKind::AttributeRemoved, *attribute);
}

Attribute* AttributeRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Attribute*>(entityManager_->FindEntity(id, EntityType::Attribute));
}

AttributeMapper& AttributeRepositoryImpl::QueryMapper() {
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->HasChanges(EntityType::Attribute)) entityManager_->Flush();
  return dynamic_cast<AttributeMapper&>(*unitOfWork->GetMapper(EntityType::Attribute));
}

Attribute* AttributeRepositoryImpl::FindByTitle(const String& title) {
  return QueryMapper().FindByTitle(title);
}

Attribute* AttributeRepositoryImpl::FindByTypeAndTitle(int32_t attributeType,
                                                       const String& title) {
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
  DestroyingPtr<String> candidate(new StringImpl(title));
  while (!mapper.IsTitleUnique(*candidate)) candidate.reset(IncrementTitle(*candidate));
  return candidate.release();
}

void AttributeRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr) return;
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->GetEntityState(entity) == EntityState::New) return;
  unitOfWork->RegisterDirty(entity);
  Raise(entityManager_, DomainEventKind::AttributeChanged, *entity);
}

}  // namespace KestrinCore

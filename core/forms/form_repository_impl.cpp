#include "forms/form_repository_impl.h"

#include <Poco/Exception.h>

#include "api/entity_manager.h"
#include "api/form.h"
#include "api/object_deleter.h"
#include "api/unit_of_work.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "forms/form_mapper.h"
#include "storage/domain_event_manager_impl.h"

namespace KestrinCore {
namespace {

void Raise(EntityManager* entityManager, DomainEventKind kind, const Entity& entity) {
  entityManager->GetDomainEvents()->Post(kind,
                                         new EntityDomainEventArgs(entity.GetId(), entityManager));
}

void SetListener(Form& form, PropertyChangedEventListener* listener) {
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(&form)) {
    setter->SetPropertyChangedEventListener(listener);
  }
}

}  // namespace

void FormRepositoryImpl::Add(Form* form) {
  if (form == nullptr) throw Poco::NullPointerException("no form to add");
  SetListener(*form, this);
  entityManager_->GetUnitOfWork()->RegisterNew(form);
  Raise(entityManager_, DomainEventKind::FormAdded, *form);
}

void FormRepositoryImpl::Remove(Form* form) {
  if (form == nullptr) throw Poco::NullPointerException("no form to remove");
  SetListener(*form, nullptr);
  entityManager_->GetUnitOfWork()->RegisterRemoved(form);
  Raise(entityManager_, DomainEventKind::FormRemoved, *form);
}

Form* FormRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Form*>(entityManager_->FindEntity(id, EntityType::Form));
}

FormMapper& FormRepositoryImpl::QueryMapper() {
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->HasChanges(EntityType::Form)) entityManager_->Flush();
  return dynamic_cast<FormMapper&>(*unitOfWork->GetMapper(EntityType::Form));
}

Form* FormRepositoryImpl::FindByTitle(const String& title) {
  return QueryMapper().FindByTitle(title);
}

DestroyableList<Form*>* FormRepositoryImpl::GetAll() { return QueryMapper().FindAll(); }

DestroyableList<Form*>* FormRepositoryImpl::GetByOrigin(int32_t origin) {
  return QueryMapper().FindByOrigin(origin);
}

int32_t FormRepositoryImpl::CountByOrigin(int32_t origin) {
  return QueryMapper().CountByOrigin(origin);
}

String* FormRepositoryImpl::MakeUniqueTitle(const String& title) {
  FormMapper& mapper = QueryMapper();
  DestroyingPtr<String> candidate(new StringImpl(title));
  while (!mapper.IsTitleUnique(*candidate)) candidate.reset(IncrementTitle(*candidate));
  return candidate.release();
}

void FormRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr) return;
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  if (unitOfWork->GetEntityState(entity) == EntityState::New) return;
  unitOfWork->RegisterDirty(entity);
  Raise(entityManager_, DomainEventKind::FormChanged, *entity);
}

}  // namespace KestrinCore

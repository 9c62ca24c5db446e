/*
 * Connects the form repository's calls to the entity manager and the form mapper, with the public
 * calls here run inside GuardInterface under their own names. Adds, removes and changes go through
 * shared storage steps with a domain event kind; lookups by title or origin, lists and counts go
 * through QueryMapper. A form reports its own changes back through OnPropertyChanged.
 */
#include "forms/form_repository_impl.h"

#include <Poco/Exception.h>

#include "api/entity_manager.h"
#include "api/form.h"
#include "base/boundary_guard.h"
#include "forms/form_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {

void FormRepositoryImpl::Add(Form* form) {
  GuardInterface("FormRepository::Add", [&] {
    if (form == nullptr) throw Poco::NullPointerException("no form to add");
    // The repository passes itself along as the listener, so later changes to the form reach
    // OnPropertyChanged.
    AddEntity(*entityManager_, *form, this, DomainEventKind::FormAdded);
  });
}

void FormRepositoryImpl::Remove(Form* form) {
  GuardInterface("FormRepository::Remove", [&] {
    if (form == nullptr) throw Poco::NullPointerException("no form to remove");
    RemoveEntity(*entityManager_, *form, DomainEventKind::FormRemoved);
  });
}

Form* FormRepositoryImpl::Find(const Uuid& id) {
  return GuardInterface("FormRepository::Find", [&] {
    return dynamic_cast<Form*>(entityManager_->FindEntity(id, EntityType::Form));
  });
}

// Call it anew for each query: the flush happens here, and a kept mapper would miss later unsaved
// work.
FormMapper& FormRepositoryImpl::QueryMapper() {
  return dynamic_cast<FormMapper&>(MapperAfterFlush(*entityManager_, EntityType::Form));
}

Form* FormRepositoryImpl::FindByTitle(const String& title) {
  return GuardInterface("FormRepository::FindByTitle",
                        [&] { return QueryMapper().FindByTitle(title); });
}

DestroyableList<Form*>* FormRepositoryImpl::GetAll() {
  return GuardInterface("FormRepository::GetAll", [&] { return QueryMapper().FindAll(); });
}

DestroyableList<Form*>* FormRepositoryImpl::GetByOrigin(int32_t origin) {
  return GuardInterface("FormRepository::GetByOrigin",
                        [&] { return QueryMapper().FindByOrigin(origin); });
}

int32_t FormRepositoryImpl::CountByOrigin(int32_t origin) {
  return GuardInterface("FormRepository::CountByOrigin",
                        [&] { return QueryMapper().CountByOrigin(origin); });
}

String* FormRepositoryImpl::MakeUniqueTitle(const String& title) {
  return GuardInterface("FormRepository::MakeUniqueTitle", [&] {
    // One flush is enough, as trying titles writes nothing. With "Job" taken, "job" becomes "job
    // 2".
    FormMapper& mapper = QueryMapper();
    return MakeUniqueTitleWith(title,
                               [&](const String& text) { return mapper.IsTitleUnique(text); });
  });
}

void FormRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("FormRepository::OnPropertyChanged", [&] {
    if (entity != nullptr)
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::FormChanged);
  });
}

}  // namespace KestrinCore

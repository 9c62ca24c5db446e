// The notebook's forms: adds, removes, finds and lists them, and turns every change of a loaded
// form into a pending update and a domain event. Every query writes the pending form changes
// first; Find goes through the identity map and never writes.
#pragma once

#include "api/entity.h"
#include "api/form_repository.h"

namespace KestrinCore {

class EntityManager;
class FormMapper;

class FormRepositoryImpl : public FormRepository, public PropertyChangedEventListener {
 public:
  // Not owned.
  explicit FormRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // The unit of work owns the form from now on; raises "form added".
  void Add(Form* form) override;
  void Remove(Form* form) override;
  Form* Find(const Uuid& id) override;
  Form* FindByTitle(const String& title) override;
  DestroyableList<Form*>* GetAll() override;
  DestroyableList<Form*>* GetByOrigin(int32_t origin) override;
  int32_t CountByOrigin(int32_t origin) override;
  String* MakeUniqueTitle(const String& title) override;

  void OnPropertyChanged(Entity* entity) override;

 private:
  FormMapper& QueryMapper();

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

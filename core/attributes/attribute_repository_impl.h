// The notebook's attribute definitions: adds, removes, finds and lists them, and turns every
// change of a loaded attribute into a pending update and a domain event. Every query writes the
// pending attribute changes first, so that SQL sees them; Find goes through the identity map
// and never writes.
#pragma once

#include "api/attribute_repository.h"
#include "api/entity.h"

namespace KestrinCore {

class AttributeMapper;
class EntityManager;

class AttributeRepositoryImpl : public AttributeRepository, public PropertyChangedEventListener {
 public:
  // Not owned.
  explicit AttributeRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // The unit of work owns the attribute from now on; raises "attribute added".
  void Add(Attribute* attribute) override;
  // Raises "attribute removed"; later queries no longer list it.
  void Remove(Attribute* attribute) override;
  Attribute* Find(const Uuid& id) override;
  Attribute* FindByTitle(const String& title) override;
  Attribute* FindByTypeAndTitle(int32_t attributeType, const String& title) override;
  DestroyableList<Attribute*>* GetAll() override;
  DestroyableList<Attribute*>* GetByOrigin(int32_t origin) override;
  DestroyableList<Attribute*>* GetVisible() override;
  // Order 1 sorts by category, then title; any other by title.
  DestroyableList<Attribute*>* GetVisibleSorted(int32_t order) override;
  DestroyableList<Attribute*>* GetByCategory(const String& category) override;
  DestroyableList<String*>* GetCategories() override;
  int32_t CountByOrigin(int32_t origin) override;
  String* MakeUniqueTitle(const String& title) override;

  // A change of an attribute that is still new needs nothing: its insert writes it whole.
  void OnPropertyChanged(Entity* entity) override;

 private:
  // Writes the pending attribute changes, then gives the mapper.
  AttributeMapper& QueryMapper();

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

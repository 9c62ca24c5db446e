// The resource repository of one notebook: adds and removes resources through the unit of work,
// answers counts after writing pending changes, and turns the resources' notifications into
// domain events 27 to 30.
#pragma once

#include "api/resource.h"
#include "api/resource_repository.h"

namespace KestrinCore {

class ResourceMapper;

class ResourceRepositoryImpl : public ResourceRepository, public ResourceEventListener {
 public:
  // Not owned; the entity manager owns the repository.
  explicit ResourceRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  void Add(Resource* resource) override;
  void Remove(Resource* resource) override;
  void RemoveUnused() override;
  Resource* Find(const Uuid& id) override;
  int32_t Count() override;
  int32_t CountAttachmentValues() override;
  bool IsReferenced(const Resource* resource) override;
  Enumerator<const Uuid*>* GetResourceIds() override;

  void OnPropertyChanged(Entity* entity) override;
  void OnResourceDataChanged(Resource* resource) override;

 private:
  // After writing pending resource changes.
  ResourceMapper& FlushedMapper();

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

// Copies resources within a notebook or into another one, and reads stored bytes by id.
#pragma once

#include "api/resource_service.h"

namespace KestrinCore {

class EntityManager;
class Uuid;

class ResourceServiceImpl : public ResourceService {
 public:
  // Not owned; the entity manager owns the service.
  explicit ResourceServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  DestroyableCollection<Uuid*>* GetResourceIds(const Enumerable<Resource*>& resources) override;
  DestroyableCollection<Resource*>* GetResources(const Enumerable<Uuid*>& ids) override;
  // The copy keeps the name, extension, source and bytes, and stays a link when the source is
  // one; it gets a new id and the present time.
  Resource* CopyResource(const Resource& resource) override;
  DestroyableCollection<Resource*>* CopyResources(const Enumerable<Resource*>& resources) override;
  LargeObject* GetData(const Uuid& id) override;

 private:
  EntityManager* entityManager_;
};

}  // namespace KestrinCore

// The tag repository the entity manager hands out. Queries first write the pending tag changes,
// so SQL sees them.
#pragma once

#include "api/entity.h"
#include "api/tag_repository.h"

namespace KestrinCore {

class EntityManager;
class TagMapper;

class TagRepositoryImpl : public TagRepository, public PropertyChangedEventListener {
 public:
  // Not owned.
  explicit TagRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // The unit of work owns the tag from now on.
  void Add(Tag* tag) override;
  void Remove(Tag* tag) override;
  Tag* Find(const Uuid& id) override;
  Tag* FindByName(const String& name) override;
  DestroyableList<Tag*>* GetAll() override;
  DestroyableList<Tag*>* FindAllByName(const String& name) override;
  DestroyableList<EntityValuePair<Tag*, uint32_t>>* GetAllWithNoteCounts(int32_t order) override;
  uint32_t GetCount() override;
  uint32_t GetChildCount(const Uuid& parentId) override;

  void OnPropertyChanged(Entity* entity) override;

  // For the tag service, which reads below the interface.
  TagMapper& QueryMapper();

 private:
  EntityManager* entityManager_;
};

}  // namespace KestrinCore

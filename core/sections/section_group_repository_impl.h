// The section-group repository of one notebook: adds and removes groups through the unit of
// work, finds them, lists a group's children and keeps titles unique under one parent.
#pragma once

#include "api/entity.h"
#include "api/section_group_repository.h"

namespace KestrinCore {

class SectionGroupMapper;

class SectionGroupRepositoryImpl : public SectionGroupRepository,
                                   public PropertyChangedEventListener {
 public:
  // Not owned; the entity manager owns the repository.
  explicit SectionGroupRepositoryImpl(EntityManager* entityManager)
      : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // Events 31 and 34.
  void Add(SectionGroup* group) override;
  void Remove(SectionGroup* group) override;
  SectionGroup* Find(const Uuid& id) override;
  DestroyableList<SectionGroup*>* GetChildren(const Uuid& parentId) override;
  int32_t CountChildren(const Uuid& parentId) override;
  bool IsTitleUnique(const String& title, const Uuid& parentId) override;
  String* MakeUniqueTitle(const String& title, const Uuid& parentId) override;
  void OnPropertyChanged(Entity* entity) override;

 private:
  // Writes pending section-group changes first, so that the mapper's SQL sees them.
  SectionGroupMapper& MapperAfterFlush() const;

  EntityManager* entityManager_;
};

}  // namespace KestrinCore

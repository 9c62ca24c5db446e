// The section repository of one notebook: adds and removes sections through the unit of work,
// finds and lists them in their order, keeps titles unique within a group and places sections
// before or after each other. Queries write pending section changes first.
#pragma once

#include "api/entity.h"
#include "api/section_repository.h"

namespace KestrinCore {

class SectionMapper;

class SectionRepositoryImpl : public SectionRepository, public PropertyChangedEventListener {
 public:
  // Not owned; the entity manager owns the repository.
  explicit SectionRepositoryImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // Last in its group; event 35.
  void Add(Section* section) override;
  // Drops the clone links of the section's notes; looks at no lock. Event 38.
  void Remove(Section* section) override;
  Section* Find(const Uuid& id) override;
  Section* FindByTitle(const String& title) override;
  DestroyableList<Section*>* GetAll() override;
  DestroyableList<Section*>* GetSectionsOfGroup(const Uuid& sectionGroupId) override;
  uint32_t CountSectionsOfGroup(const Uuid& sectionGroupId) override;
  bool IsTitleUnique(const String& title, const Uuid& sectionGroupId) override;
  String* MakeUniqueTitle(const String& title, const Uuid& sectionGroupId) override;
  // The place is written with the section's next update, the others making room; event 37.
  void MoveAfter(Section* section, Section* sibling) override;
  void MoveBefore(Section* section, Section* sibling) override;
  uint32_t GetIndexInGroup(Section* section) override;
  uint32_t GetPosition(Section* section) override;
  uint32_t GetMaxPosition(const Uuid& sectionGroupId) override;
  void OnPropertyChanged(Entity* entity) override;

  // Writes pending section changes first, so that the mapper's SQL sees them.
  SectionMapper& MapperAfterFlush() const;

 private:
  EntityManager* entityManager_;
};

// Adds each of the two system sections that the repository does not find.
void CreateMissingDefaultSections(SectionRepository& repository);

}  // namespace KestrinCore

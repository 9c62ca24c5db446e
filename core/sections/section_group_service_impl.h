#pragma once

#include "api/section_group_service.h"

namespace KestrinCore {

class EntityManager;

class SectionGroupServiceImpl : public SectionGroupService {
 public:
  // Not owned.
  explicit SectionGroupServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  // Under a title that no sibling uses; nothing is made when the parent does not exist.
  SectionGroup* CreateSectionGroup(const Uuid& parentId, const String& title) override;

 private:
  EntityManager* entityManager_;
};

}  // namespace KestrinCore

#pragma once

namespace KestrinCore {

class SectionGroup;
class String;
class Uuid;

class SectionGroupService {
 public:
  // The new group, owned by the unit of work; null when no group has the parent id.
  virtual SectionGroup* CreateSectionGroup(const Uuid& parentId, const String& title) = 0;
  virtual ~SectionGroupService() = default;
};

}  // namespace KestrinCore

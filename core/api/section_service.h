/*
 * Operations on sections behind a pure interface, addressed partly by id and partly by object. The
 * entity types are just forward-declared, so including this header does not pull in their
 * definitions.
 */
#pragma once

#include <cstdint>

namespace KestrinCore {

class Section;
class SectionGroup;
class String;
class User;
class Uuid;
// The fixed underlying type lets this enum be passed by value without its enumerators.
enum class PerspectiveType : int32_t;

class SectionService {
 public:
  virtual Section* CreateSection(const Uuid& sectionGroupId, const String& title,
                                 PerspectiveType perspectiveType, const Uuid& afterSectionId) = 0;
  virtual bool IsSectionDeleted(const Uuid& sectionId) = 0;
  virtual void MoveSectionToGroup(Section* section, SectionGroup* sectionGroup) = 0;
  virtual void SortSectionsByTitle(const Uuid& sectionGroupId) = 0;
  virtual bool HasNotesLockedByOtherUsers(Section* section, User* user) = 0;
  virtual ~SectionService() = default;
};

}  // namespace KestrinCore

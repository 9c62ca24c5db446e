// The section operations of more than one step: creating a section with its default
// perspective, moving it into another group (the trash among them), sorting a group, and the
// questions whether a section is deleted or holds notes that other users have locked.
#pragma once

#include <functional>

#include "api/perspective.h"
#include "api/section_service.h"

namespace KestrinCore {

class EntityManager;
class Section;

class SectionServiceImpl : public SectionService {
 public:
  // The step that gives a new section its default perspective, read at each creation; a section
  // created while it is empty keeps none.
  using PerspectiveStep = std::function<void(Section&, PerspectiveType)>;

  // Neither is owned.
  SectionServiceImpl(EntityManager* entityManager, const PerspectiveStep& newSectionPerspective)
      : entityManager_(entityManager), newSectionPerspective_(newSectionPerspective) {}

  // Does not check the group: an unknown one fails the next flush on its foreign key. The
  // section belongs to the unit of work.
  Section* CreateSection(const Uuid& sectionGroupId, const String& title,
                         PerspectiveType perspectiveType, const Uuid& afterSectionId) override;
  bool IsSectionDeleted(const Uuid& sectionId) override;
  // Last in the target group, renamed when the title is taken there. The title is checked while
  // the section is still where it was, so a move into its own group renames it too.
  void MoveSectionToGroup(Section* section, SectionGroup* sectionGroup) override;
  // Event 33 with the group's id.
  void SortSectionsByTitle(const Uuid& sectionGroupId) override;
  bool HasNotesLockedByOtherUsers(Section* section, User* user) override;

 private:
  EntityManager* entityManager_;
  const PerspectiveStep& newSectionPerspective_;
};

}  // namespace KestrinCore

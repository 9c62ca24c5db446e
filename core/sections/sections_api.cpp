// The exported notebook, section-group and section functions. No exception leaves them.
#include "api/notebook.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "sections/built_in_sections.h"
#include "sections/notebook_impl.h"
#include "sections/section_group_impl.h"
#include "sections/section_impl.h"

using namespace KestrinCore;

extern "C" {

Notebook* CreateNotebook() {
  // The spelled-out return type makes the lambda yield the interface pointer, not NotebookImpl*.
  return Guard("CreateNotebook", nullptr, []() -> Notebook* { return new NotebookImpl(); });
}

Notebook* CreateNotebookForTest() {
  return Guard("CreateNotebookForTest", nullptr, []() -> Notebook* { return new NotebookImpl(); });
}

SectionGroup* CreateSectionGroup(const SectionGroup& parent, const String& title) {
  return Guard("CreateSectionGroup", nullptr, [&]() -> SectionGroup* {
    // The notebook id comes from the parent, so a group belongs to the same notebook as the group
    // above it. Nothing is registered here: the group is stored only after a repository's Add and
    // a flush.
    return new SectionGroupImpl(parent.GetNotebookId(), parent.GetId(), Origin::User, title);
  });
}

const Uuid& GetSystemRootSectionGroupId() { return SystemRootSectionGroupId(); }
const Uuid& GetUserRootSectionGroupId() { return UserRootSectionGroupId(); }
const Uuid& GetDeletedItemsSectionGroupId() { return DeletedItemsSectionGroupId(); }
const Uuid& GetTemplatesSectionGroupId() { return TemplatesSectionGroupId(); }
bool IsSystemSectionGroup(const Uuid& id) { return IsSystemSectionGroupId(id); }

Section* CreateSection(const Uuid& sectionGroupId, const String& title) {
  // Unlike the section service's method of the same name, this takes the title as given, without
  // asking whether the group already has it, and adds the section to no repository; the caller has
  // to do that.
  return Guard("CreateSection", nullptr,
               [&]() -> Section* { return new SectionImpl(sectionGroupId, Origin::User, title); });
}

const Uuid& GetDeletedNotesSectionId() { return DeletedNotesSectionId(); }
const Uuid& GetTemplatesSectionId() { return TemplatesSectionId(); }
bool IsSystemSection(const Uuid& id) { return IsSystemSectionId(id); }
}

// A section group: a node of the tree that files a notebook's sections. Four fixed system groups
// exist in every notebook: the System Root, and under it the User Root (the top of the user's
// own groups), Deleted Items and Templates.
#pragma once

#include "api/attribute.h"
#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class String;
class Uuid;

// Getters hand out the group's own objects, valid until the group replaces them. Implementations
// also provide HashCodeProvider and PropertyChangedEventListenerSetter.
class SectionGroup : public Entity {
 public:
  void Destroy() override = 0;
  ~SectionGroup() override = default;
  // A new group under a new random id with the same origin, title and template; the caller owns
  // it.
  virtual SectionGroup* CloneWithNewId(const Uuid& notebookId, const Uuid& parentId) const = 0;
  virtual const Uuid& GetNotebookId() const = 0;
  // The null id only for the System Root.
  virtual const Uuid& GetParentId() const = 0;
  virtual bool IsRoot() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  // The null id when the group names no default template.
  virtual const Uuid& GetDefaultNoteTemplateId() const = 0;
  virtual void SetDefaultNoteTemplateId(const Uuid& templateId) = 0;
};

}  // namespace KestrinCore

// The ids are the library's, never destroyed by callers.
extern "C" {

// A new user group under the parent, in the parent's notebook; the caller owns it until it is
// added to the section-group repository. Null when it could not be made.
KESTRIN_CORE_API KestrinCore::SectionGroup* CreateSectionGroup(
    const KestrinCore::SectionGroup& parent, const KestrinCore::String& title);
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemRootSectionGroupId();
KESTRIN_CORE_API const KestrinCore::Uuid& GetUserRootSectionGroupId();
KESTRIN_CORE_API const KestrinCore::Uuid& GetDeletedItemsSectionGroupId();
KESTRIN_CORE_API const KestrinCore::Uuid& GetTemplatesSectionGroupId();
// True for User Root, Deleted Items and Templates; false for the System Root and user groups.
KESTRIN_CORE_API bool IsSystemSectionGroup(const KestrinCore::Uuid& id);
}

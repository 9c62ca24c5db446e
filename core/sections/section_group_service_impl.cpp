/*
 * Creates a user's section group under an existing parent, taking the title from the repository's
 * uniqueness search and then adding the new group there.
 */
#include "sections/section_group_service_impl.h"

#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/string.h"
#include "base/boundary_guard.h"
#include "sections/section_group_impl.h"

namespace KestrinCore {

SectionGroup* SectionGroupServiceImpl::CreateSectionGroup(const Uuid& parentId,
                                                          const String& title) try {
  const InterfaceScope interfaceScope;
  SectionGroupRepository* repository = entityManager_->GetSectionGroupRepository();
  SectionGroup* parent = repository->Find(parentId);
  if (parent == nullptr) return nullptr;
  // Must precede Add, or the new group would compete with its own title. The string is destroyed
  // on return, which is harmless because the group clones it.
  const DestroyingPtr<String> uniqueTitle(repository->MakeUniqueTitle(title, parentId));
  auto* group =
      new SectionGroupImpl(parent->GetNotebookId(), parent->GetId(), Origin::User, *uniqueTitle);
  repository->Add(group);
  return group;
} catch (...) {
  GuardInterfaceFailure("SectionGroupService::CreateSectionGroup");
}

}  // namespace KestrinCore

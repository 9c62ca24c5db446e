#include "sections/section_group_service_impl.h"

#include "api/entity_manager.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "sections/section_group_impl.h"

namespace KestrinCore {

SectionGroup* SectionGroupServiceImpl::CreateSectionGroup(const Uuid& parentId,
                                                          const String& title) {
  SectionGroupRepository* repository = entityManager_->GetSectionGroupRepository();
  SectionGroup* parent = repository->Find(parentId);
  if (parent == nullptr) return nullptr;
  const DestroyingPtr<String> uniqueTitle(repository->MakeUniqueTitle(title, parentId));
  auto* group = new SectionGroupImpl(parent->GetNotebookId(), parent->GetId(), Origin::User,
                                     *uniqueTitle);
  repository->Add(group);
  return group;
}

}  // namespace KestrinCore

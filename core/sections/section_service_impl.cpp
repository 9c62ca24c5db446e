/*
 * Each operation is a function try block: an interface scope opens first, the body works on the
 * section repository, and the handler hands whatever was thrown to GuardInterfaceFailure with the
 * operation's name. Creating and moving change entities that the unit of work writes with a flush,
 * while sorting and the lock question run the mapper's SQL directly. That SQL sees only stored
 * rows, so both go through MapperAfterFlush.
 */
#include "sections/section_service_impl.h"

#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/string.h"
#include "api/user.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/string_impl.h"
#include "sections/built_in_sections.h"
#include "sections/section_impl.h"
#include "sections/section_mapper.h"
#include "sections/section_repository_impl.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

SectionRepositoryImpl& SectionsOf(EntityManager& entityManager) {
  // MapperAfterFlush exists only on the concrete class. The cast gives null for a null repository
  // as well as for one of another class, so one check covers both.
  auto* repository = dynamic_cast<SectionRepositoryImpl*>(entityManager.GetSectionRepository());
  if (repository == nullptr) throw InvalidOperationException();
  return *repository;
}

}  // namespace

Section* SectionServiceImpl::CreateSection(const Uuid& sectionGroupId, const String& title,
                                           PerspectiveType perspectiveType,
                                           const Uuid& afterSectionId) try {
  const InterfaceScope interfaceScope;
  SectionRepositoryImpl& repository = SectionsOf(*entityManager_);
  // Asked before Add, so the new section's own title is not yet among those compared. Beside
  // "Work", the title "work" becomes "work 2".
  const DestroyingPtr<String> uniqueTitle(repository.MakeUniqueTitle(title, sectionGroupId));
  auto* section = new SectionImpl(sectionGroupId, Origin::User, *uniqueTitle);
  repository.Add(section);
  if (newSectionPerspective_) newSectionPerspective_(*section, perspectiveType);
  // Add has already placed the section last, so a null id and an id that no section has both leave
  // it there.
  if (!afterSectionId.IsNull()) {
    if (Section* sibling = repository.Find(afterSectionId)) repository.MoveAfter(section, sibling);
  }
  return section;
} catch (...) {
  GuardInterfaceFailure("SectionService::CreateSection");
}

bool SectionServiceImpl::IsSectionDeleted(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  const Section* section = SectionsOf(*entityManager_).Find(sectionId);
  // An unknown id answers false. Only the section's own group is compared, so a section in a group
  // below the trash does not count as deleted.
  return section != nullptr && SameIds(section->GetSectionGroupId(), DeletedItemsSectionGroupId());
} catch (...) {
  GuardInterfaceFailure("SectionService::IsSectionDeleted");
}

void SectionServiceImpl::MoveSectionToGroup(Section* section, SectionGroup* sectionGroup) try {
  const InterfaceScope interfaceScope;
  if (section == nullptr || sectionGroup == nullptr) throw InvalidArgumentException();
  SectionRepositoryImpl& repository = SectionsOf(*entityManager_);
  auto* impl = dynamic_cast<SectionImpl*>(section);
  if (impl == nullptr) throw InvalidArgumentException();
  // The title and the highest place are both read before the first setter. These queries write
  // pending section changes, so asking between the setters would store a half-moved section and
  // count it in the target group.
  const DestroyingPtr<String> uniqueTitle(
      repository.MakeUniqueTitle(section->GetTitle(), sectionGroup->GetId()));
  const uint32_t maxPosition = repository.GetMaxPosition(sectionGroup->GetId());
  impl->SetSectionGroupId(sectionGroup->GetId());
  impl->SetPosition(maxPosition + 1);
  impl->SetTitle(*uniqueTitle);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
} catch (...) {
  GuardInterfaceFailure("SectionService::MoveSectionToGroup");
}

void SectionServiceImpl::SortSectionsByTitle(const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  SectionRepositoryImpl& repository = SectionsOf(*entityManager_);
  repository.MapperAfterFlush().SortByTitle(sectionGroupId);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionsSorted, sectionGroupId);
} catch (...) {
  GuardInterfaceFailure("SectionService::SortSectionsByTitle");
}

bool SectionServiceImpl::HasNotesLockedByOtherUsers(Section* section, User* user) try {
  const InterfaceScope interfaceScope;
  if (section == nullptr || user == nullptr) throw InvalidArgumentException();
  SectionRepositoryImpl& repository = SectionsOf(*entityManager_);
  return repository.MapperAfterFlush().HasNotesLockedByOtherUsers(section->GetId(), *user);
} catch (...) {
  GuardInterfaceFailure("SectionService::HasNotesLockedByOtherUsers");
}

}  // namespace KestrinCore

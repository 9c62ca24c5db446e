#include "sections/section_repository_impl.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "sections/built_in_sections.h"
#include "sections/section_impl.h"
#include "sections/section_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

SectionImpl& ImplOf(Section* section) {
  auto* impl = dynamic_cast<SectionImpl*>(section);
  if (impl == nullptr) throw InvalidArgumentException();
  return *impl;
}

}  // namespace

SectionMapper& SectionRepositoryImpl::MapperAfterFlush() const {
  auto* mapper = dynamic_cast<SectionMapper*>(
      &KestrinCore::MapperAfterFlush(*entityManager_, EntityType::Section));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

void SectionRepositoryImpl::Add(Section* section) try {
  const InterfaceScope interfaceScope;
  SectionImpl& impl = ImplOf(section);
  // Written first, sections added earlier in the transaction count for the last place.
  impl.SetPosition(MapperAfterFlush().SelectMaxPosition(section->GetSectionGroupId()) + 1);
  AddEntity(*entityManager_, *section, this, DomainEventKind::SectionAdded);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::Add");
}

void SectionRepositoryImpl::Remove(Section* section) try {
  const InterfaceScope interfaceScope;
  if (section == nullptr) throw InvalidArgumentException();
  if (NoteService* notes = entityManager_->GetNoteService()) {
    notes->UnlinkClonesInSection(section->GetId());
  }
  RemoveEntity(*entityManager_, *section, DomainEventKind::SectionRemoved);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::Remove");
}

Section* SectionRepositoryImpl::Find(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return dynamic_cast<Section*>(entityManager_->FindEntity(id, EntityType::Section));
} catch (...) {
  GuardInterfaceFailure("SectionRepository::Find");
}

Section* SectionRepositoryImpl::FindByTitle(const String& title) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().SelectByTitle(title);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::FindByTitle");
}

DestroyableList<Section*>* SectionRepositoryImpl::GetAll() try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().SelectAll();
} catch (...) {
  GuardInterfaceFailure("SectionRepository::GetAll");
}

DestroyableList<Section*>* SectionRepositoryImpl::GetSectionsOfGroup(
    const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().SelectSectionsOfGroup(sectionGroupId);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::GetSectionsOfGroup");
}

uint32_t SectionRepositoryImpl::CountSectionsOfGroup(const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().CountSectionsOfGroup(sectionGroupId);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::CountSectionsOfGroup");
}

bool SectionRepositoryImpl::IsTitleUnique(const String& title, const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().IsTitleFree(title, sectionGroupId);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::IsTitleUnique");
}

String* SectionRepositoryImpl::MakeUniqueTitle(const String& title,
                                               const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  SectionMapper& mapper = MapperAfterFlush();
  return MakeUniqueTitleWith(title, [&](const String& candidate) {
    return mapper.IsTitleFree(candidate, sectionGroupId);
  });
} catch (...) {
  GuardInterfaceFailure("SectionRepository::MakeUniqueTitle");
}

void SectionRepositoryImpl::MoveAfter(Section* section, Section* sibling) try {
  const InterfaceScope interfaceScope;
  ImplOf(section).SetPosition(MapperAfterFlush().SelectPosition(*sibling) + 1);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
} catch (...) {
  GuardInterfaceFailure("SectionRepository::MoveAfter");
}

void SectionRepositoryImpl::MoveBefore(Section* section, Section* sibling) try {
  const InterfaceScope interfaceScope;
  ImplOf(section).SetPosition(MapperAfterFlush().SelectPosition(*sibling));
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
} catch (...) {
  GuardInterfaceFailure("SectionRepository::MoveBefore");
}

uint32_t SectionRepositoryImpl::GetIndexInGroup(Section* section) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().CountSectionsBefore(*section);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::GetIndexInGroup");
}

uint32_t SectionRepositoryImpl::GetPosition(Section* section) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().SelectPosition(*section);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::GetPosition");
}

uint32_t SectionRepositoryImpl::GetMaxPosition(const Uuid& sectionGroupId) try {
  const InterfaceScope interfaceScope;
  return MapperAfterFlush().SelectMaxPosition(sectionGroupId);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::GetMaxPosition");
}

void SectionRepositoryImpl::OnPropertyChanged(Entity* entity) try {
  const InterfaceScope interfaceScope;
  if (entity == nullptr) return;
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::SectionOrGroupChanged);
} catch (...) {
  GuardInterfaceFailure("SectionRepository::OnPropertyChanged");
}

void CreateMissingDefaultSections(SectionRepository& repository) {
  struct SystemSection {
    const Uuid& id;
    const Uuid& groupId;
    const char* title;
  };
  const SystemSection sections[] = {
      {DeletedNotesSectionId(), DeletedItemsSectionGroupId(), BuiltInSections::DeletedNotesTitle},
      {TemplatesSectionId(), TemplatesSectionGroupId(), BuiltInSections::TemplatesSectionTitle},
  };
  for (const SystemSection& system : sections) {
    if (repository.Find(system.id) != nullptr) continue;
    const int64_t now = ToEpochDateTime(Now());
    repository.Add(new SectionImpl(
        system.id, system.groupId, Origin::BuiltIn, StringImpl(system.title), now, now,
        static_cast<int32_t>(BuiltInSections::NoColor), NullUuid(), NullUuid()));
  }
}

}  // namespace KestrinCore

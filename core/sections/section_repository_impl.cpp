#include "sections/section_repository_impl.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/unit_of_work.h"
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

SectionImpl& AsSectionImpl(Section* section) {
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

void SectionRepositoryImpl::Add(Section* section) {
  SectionImpl& impl = AsSectionImpl(section);
  // Written first, sections added earlier in the transaction count for the last place.
  impl.SetPosition(MapperAfterFlush().SelectMaxPosition(section->GetSectionGroupId()) + 1);
  AddEntity(*entityManager_, *section, this, DomainEventKind::SectionAdded);
}

void SectionRepositoryImpl::Remove(Section* section) {
  if (section == nullptr) throw InvalidArgumentException();
  if (NoteService* notes = entityManager_->GetNoteService()) {
    notes->UnlinkClonesInSection(section->GetId());
  }
  RemoveEntity(*entityManager_, *section, DomainEventKind::SectionRemoved);
}

Section* SectionRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Section*>(entityManager_->FindEntity(id, EntityType::Section));
}

Section* SectionRepositoryImpl::FindByTitle(const String& title) {
  return MapperAfterFlush().SelectByTitle(title);
}

DestroyableList<Section*>* SectionRepositoryImpl::GetAll() { return MapperAfterFlush().SelectAll(); }

DestroyableList<Section*>* SectionRepositoryImpl::GetSectionsOfGroup(const Uuid& sectionGroupId) {
  return MapperAfterFlush().SelectSectionsOfGroup(sectionGroupId);
}

uint32_t SectionRepositoryImpl::CountSectionsOfGroup(const Uuid& sectionGroupId) {
  return MapperAfterFlush().CountSectionsOfGroup(sectionGroupId);
}

bool SectionRepositoryImpl::IsTitleUnique(const String& title, const Uuid& sectionGroupId) {
  return MapperAfterFlush().IsTitleFree(title, sectionGroupId);
}

String* SectionRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& sectionGroupId) {
  SectionMapper& mapper = MapperAfterFlush();
  return MakeUniqueTitleWith(title, [&](const String& candidate) {
    return mapper.IsTitleFree(candidate, sectionGroupId);
  });
}

void SectionRepositoryImpl::MoveAfter(Section* section, Section* sibling) {
  AsSectionImpl(section).SetPosition(MapperAfterFlush().SelectPosition(*sibling) + 1);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
}

void SectionRepositoryImpl::MoveBefore(Section* section, Section* sibling) {
  AsSectionImpl(section).SetPosition(MapperAfterFlush().SelectPosition(*sibling));
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
}

uint32_t SectionRepositoryImpl::GetIndexInGroup(Section* section) {
  return MapperAfterFlush().CountSectionsBefore(*section);
}

uint32_t SectionRepositoryImpl::GetPosition(Section* section) {
  return MapperAfterFlush().SelectPosition(*section);
}

uint32_t SectionRepositoryImpl::GetMaxPosition(const Uuid& sectionGroupId) {
  return MapperAfterFlush().SelectMaxPosition(sectionGroupId);
}

void SectionRepositoryImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr) return;
  RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::SectionOrGroupChanged);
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
    repository.Add(new SectionImpl(system.id, system.groupId, Origin::BuiltIn,
                                   StringImpl(system.title), now, now,
                                   static_cast<int32_t>(BuiltInSections::NoColor), NullUuid(),
                                   NullUuid()));
  }
}

}  // namespace KestrinCore

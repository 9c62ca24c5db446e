#include "sections/section_repository_impl.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/unit_of_work.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/unique_title.h"
#include "sections/built_in_sections.h"
#include "sections/change_tracking.h"
#include "sections/section_impl.h"
#include "sections/section_mapper.h"

namespace KestrinCore {
namespace {

SectionImpl& AsSectionImpl(Section* section) {
  auto* impl = dynamic_cast<SectionImpl*>(section);
  if (impl == nullptr) throw InvalidArgumentException();
  return *impl;
}

}  // namespace

SectionMapper& SectionRepositoryImpl::Mapper() const {
  auto* mapper = dynamic_cast<SectionMapper*>(
      entityManager_->GetUnitOfWork()->GetMapper(EntityType::Section));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

void SectionRepositoryImpl::FlushSections() {
  FlushPendingChanges(*entityManager_, {EntityType::Section});
}

void SectionRepositoryImpl::Add(Section* section) {
  SectionImpl& impl = AsSectionImpl(section);
  FlushSections();
  impl.SetPosition(Mapper().SelectMaxPosition(section->GetSectionGroupId()) + 1);
  impl.SetPropertyChangedEventListener(this);
  entityManager_->GetUnitOfWork()->RegisterNew(section);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionAdded, section->GetId());
}

void SectionRepositoryImpl::Remove(Section* section) {
  if (section == nullptr) throw InvalidArgumentException();
  if (NoteService* notes = entityManager_->GetNoteService()) {
    notes->UnlinkClonesInSection(section->GetId());
  }
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(section)) {
    setter->SetPropertyChangedEventListener(nullptr);
  }
  entityManager_->GetUnitOfWork()->RegisterRemoved(section);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionRemoved, section->GetId());
}

Section* SectionRepositoryImpl::Find(const Uuid& id) {
  return dynamic_cast<Section*>(entityManager_->FindEntity(id, EntityType::Section));
}

Section* SectionRepositoryImpl::FindByTitle(const String& title) {
  FlushSections();
  return Mapper().SelectByTitle(title);
}

DestroyableList<Section*>* SectionRepositoryImpl::GetAll() {
  FlushSections();
  return Mapper().SelectAll();
}

DestroyableList<Section*>* SectionRepositoryImpl::GetSectionsOfGroup(const Uuid& sectionGroupId) {
  FlushSections();
  return Mapper().SelectSectionsOfGroup(sectionGroupId);
}

uint32_t SectionRepositoryImpl::CountSectionsOfGroup(const Uuid& sectionGroupId) {
  FlushSections();
  return Mapper().CountSectionsOfGroup(sectionGroupId);
}

bool SectionRepositoryImpl::IsTitleUnique(const String& title, const Uuid& sectionGroupId) {
  FlushSections();
  return Mapper().IsTitleFree(title, sectionGroupId);
}

String* SectionRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& sectionGroupId) {
  FlushSections();
  SectionMapper& mapper = Mapper();
  return KestrinCore::MakeUniqueTitle(title, [&](const String& candidate) {
    return mapper.IsTitleFree(candidate, sectionGroupId);
  });
}

void SectionRepositoryImpl::MoveAfter(Section* section, Section* sibling) {
  FlushSections();
  AsSectionImpl(section).SetPosition(Mapper().SelectPosition(*sibling) + 1);
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
}

void SectionRepositoryImpl::MoveBefore(Section* section, Section* sibling) {
  FlushSections();
  AsSectionImpl(section).SetPosition(Mapper().SelectPosition(*sibling));
  RaiseEntityEvent(*entityManager_, DomainEventKind::SectionMoved, section->GetId());
}

uint32_t SectionRepositoryImpl::GetIndexInGroup(Section* section) {
  FlushSections();
  return Mapper().CountSectionsBefore(*section);
}

uint32_t SectionRepositoryImpl::GetPosition(Section* section) {
  FlushSections();
  return Mapper().SelectPosition(*section);
}

uint32_t SectionRepositoryImpl::GetMaxPosition(const Uuid& sectionGroupId) {
  FlushSections();
  return Mapper().SelectMaxPosition(sectionGroupId);
}

void SectionRepositoryImpl::OnPropertyChanged(Entity* entity) {
  RegisterChangedEntity(*entityManager_, entity);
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

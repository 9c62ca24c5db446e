// What presenters, views and services keep instead of an entity manager: a borrowed session
// (null while the holder shows no notebook) whose repositories and services are asked for at
// each use, so the getters follow SetCoreSession at once. Everything they return stays the
// entity manager's. The getters after GetCoreSession need a session.
#pragma once

#include "api/attribute_repository.h"
#include "api/connection.h"
#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/form_repository.h"
#include "api/index_service.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/perspective_repository.h"
#include "api/revision_service.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/text_style_repository.h"
#include "sessions/core_session.h"

namespace Kestrin {

class CoreSessionAccessor {
 public:
  explicit CoreSessionAccessor(CoreSession* session = nullptr) : session_(session) {}

  void SetCoreSession(CoreSession* session) { session_ = session; }
  CoreSession* GetCoreSession() const { return session_; }

  KestrinCore::EntityManager* GetEntityManager() const { return session_->GetEntityManager(); }
  KestrinCore::Connection* GetConnection() const { return GetEntityManager()->GetConnection(); }
  KestrinCore::DomainEventManager* GetDomainEvents() const {
    return GetEntityManager()->GetDomainEvents();
  }
  KestrinCore::AttributeRepository* GetAttributeRepository() const {
    return GetEntityManager()->GetAttributeRepository();
  }
  KestrinCore::FormRepository* GetFormRepository() const {
    return GetEntityManager()->GetFormRepository();
  }
  KestrinCore::NoteRepository* GetNoteRepository() const {
    return GetEntityManager()->GetNoteRepository();
  }
  KestrinCore::PerspectiveRepository* GetPerspectiveRepository() const {
    return GetEntityManager()->GetPerspectiveRepository();
  }
  KestrinCore::SectionRepository* GetSectionRepository() const {
    return GetEntityManager()->GetSectionRepository();
  }
  KestrinCore::TagRepository* GetTagRepository() const {
    return GetEntityManager()->GetTagRepository();
  }
  KestrinCore::TextStyleRepository* GetTextStyleRepository() const {
    return GetEntityManager()->GetTextStyleRepository();
  }
  KestrinCore::IndexService* GetIndexService() const {
    return GetEntityManager()->GetIndexService();
  }
  // The caching note service.
  KestrinCore::NoteService* GetNoteService() const { return GetEntityManager()->GetNoteService(); }
  KestrinCore::RevisionService* GetRevisionService() const {
    return GetEntityManager()->GetRevisionService();
  }
  KestrinCore::SectionService* GetSectionService() const {
    return GetEntityManager()->GetSectionService();
  }
  KestrinCore::TagService* GetTagService() const { return GetEntityManager()->GetTagService(); }

 private:
  CoreSession* session_;
};

}  // namespace Kestrin

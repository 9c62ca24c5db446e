// What the subsystems hand the entity manager when it opens a notebook. Each subsystem offers
// one Register<Subsystem>(SubsystemRegistry&) that installs its mappers in the unit of work,
// fills its repository and service slots, and names its default-content steps and upgrade
// follow-ups. The entity manager, on top, calls them in its fixed order and owns everything
// registered; the note ports that subsystems above the notes' registration fill are declared by
// the folders that implement them, and whoever destroys the slots includes them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attribute_service.h"
#include "api/export_service.h"
#include "api/form_repository.h"
#include "api/formatting_rule_repository.h"
#include "api/import_service.h"
#include "api/index_service.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook_service.h"
#include "api/object_deleter.h"
#include "api/outline_service.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/revision_service.h"
#include "api/section_group_repository.h"
#include "api/section_group_service.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "storage/notebook_storage.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class DomainEventManagerImpl;
class EntityLimits;
class EntityManager;
class NoteCriteriaServices;
class NoteFilterQueries;
class NoteResultFactories;
class StoredNotesToIndex;
class Section;
class UnitOfWorkImpl;

// The repositories outlive the unit of work, which refers to their entities until it is cleared.
// A slot stays null while its subsystem is not part of the library.
struct RepositorySlots {
  DestroyingPtr<AttributeRepository> attributes;
  DestroyingPtr<FormRepository> forms;
  DestroyingPtr<FormattingRuleRepository> formattingRules;
  DestroyingPtr<NoteRepository> notes;
  DestroyingPtr<PerspectiveRepository> perspectives;
  DestroyingPtr<ResourceRepository> resources;
  DestroyingPtr<SectionGroupRepository> sectionGroups;
  DestroyingPtr<SectionRepository> sections;
  DestroyingPtr<TagRepository> tags;
  // Last, so it goes first.
  DestroyingPtr<TextStyleRepository> textStyles;
};

// The services go before the repositories and the unit of work they use.
struct ServiceSlots {
  std::unique_ptr<AttributeService> attributes;
  std::unique_ptr<ExportService> exports;
  std::unique_ptr<ImportService> imports;
  std::unique_ptr<IndexService> index;
  // The note service as its subsystem made it; the entity manager hands it out behind a cache.
  std::unique_ptr<NoteService> notes;
  std::unique_ptr<NotebookService> notebook;
  std::unique_ptr<OutlineService> outlines;
  std::unique_ptr<ResourceService> resources;
  std::unique_ptr<RevisionService> revisions;
  std::unique_ptr<SectionGroupService> sectionGroups;
  std::unique_ptr<SectionService> sections;
  std::unique_ptr<TagService> tags;
  DestroyingPtr<TextStyleService> textStyles;
  // Filled by the criteria subsystem, which registers after the notes: read it when querying,
  // not when registering.
  std::unique_ptr<NoteFilterQueries> noteFilterQueries;
  // Filled by the notes subsystem for the index service, which reads it when rebuilding.
  std::unique_ptr<StoredNotesToIndex> notesToIndex;
  // Filled by the search subsystem, last of all; read it when querying, like the one above.
  std::unique_ptr<NoteResultFactories> noteResults;
  // Filled by the criteria subsystem too, for the note service's formatting and matching.
  std::unique_ptr<NoteCriteriaServices> noteCriteria;
  // Gives a new section its default perspective of the type. Filled by the perspectives
  // subsystem, which registers after the sections: read it when creating a section. Without it
  // a new section keeps no default perspective.
  std::function<void(Section&, PerspectiveType)> newSectionPerspective;
};

class SubsystemRegistry {
 public:
  using Step = std::function<void()>;

  SubsystemRegistry(Poco::Data::Session& session, UnitOfWorkImpl& unitOfWork,
                    EntityManager& entityManager, DomainEventManagerImpl& domainEvents,
                    const EntityLimits& limits, RepositorySlots& repositories,
                    ServiceSlots& services)
      : session_(session),
        unitOfWork_(unitOfWork),
        entityManager_(entityManager),
        domainEvents_(domainEvents),
        limits_(limits),
        repositories_(repositories),
        services_(services) {}

  Poco::Data::Session& GetSession() const { return session_; }
  UnitOfWorkImpl& GetUnitOfWork() const { return unitOfWork_; }
  EntityManager& GetEntityManager() const { return entityManager_; }
  DomainEventManagerImpl& GetDomainEvents() const { return domainEvents_; }
  const EntityLimits& GetLimits() const { return limits_; }
  RepositorySlots& Repositories() const { return repositories_; }
  ServiceSlots& Services() const { return services_; }

  // A built-in content step under its fixed name ("CreateMissingAttributes" ...); the entity
  // manager runs the named steps in its own fixed order. A second registration replaces the
  // first.
  void SetDefaultContent(const std::string& name, Step step) {
    defaultContent_[name] = std::move(step);
  }
  // Null when no subsystem registered a step of that name.
  const Step* FindDefaultContent(const std::string& name) const {
    auto found = defaultContent_.find(name);
    return found == defaultContent_.end() ? nullptr : &found->second;
  }

  // Work an upgrade asks for after the schema is current; steps run in registration order.
  void AddFollowUp(SchemaFollowUp followUp, Step step) {
    followUps_[followUp].push_back(std::move(step));
  }
  const std::vector<Step>* FindFollowUps(SchemaFollowUp followUp) const {
    auto found = followUps_.find(followUp);
    return found == followUps_.end() ? nullptr : &found->second;
  }

 private:
  Poco::Data::Session& session_;
  UnitOfWorkImpl& unitOfWork_;
  EntityManager& entityManager_;
  DomainEventManagerImpl& domainEvents_;
  const EntityLimits& limits_;
  RepositorySlots& repositories_;
  ServiceSlots& services_;
  std::map<std::string, Step> defaultContent_;
  std::map<SchemaFollowUp, std::vector<Step>> followUps_;
};

}  // namespace KestrinCore

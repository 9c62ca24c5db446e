#pragma once

#include <map>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attribute_service.h"
#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/export_service.h"
#include "api/fallible.h"
#include "api/form_repository.h"
#include "api/formatting_rule_repository.h"
#include "api/import_service.h"
#include "api/index_service.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook_service.h"
#include "api/object_deleter.h"
#include "api/outline_service.h"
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
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/note_criteria_services.h"
#include "notes/cached_note_service.h"
#include "notes/note_locks_cache.h"
#include "notes/outline_impl.h"
#include "search/indexed_note_values.h"
#include "search/note_filter_queries.h"
#include "search/note_result_factories.h"
#include "storage/domain_event_manager_impl.h"
#include "storage/entity_id_setter.h"
#include "storage/entity_limits_impl.h"
#include "storage/notebook_storage.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

// One call of the built-in content that opening a notebook creates when it is missing. A call
// whose subsystem this build does not hold is listed without a function.
struct DefaultContentCall {
  const char* name;
  std::function<void()> run;
};

class EntityManagerImpl : public EntityManager,
                          public EntityIdSetter,
                          public PropertyChangedEventListener,
                          public UnitOfWorkEventListener {
 public:
  static constexpr int64_t kNoteLockCacheExpiryMs = 1000;

  // Checks the file, creates or upgrades its schema, creates the missing built-in content and
  // commits once. Raises InvalidDatabaseException, the two file-format exceptions, or
  // CommitFailedException with the first commit's code.
  EntityManagerImpl(std::unique_ptr<NotebookStorage> storage, EntityManagerProfile profile);
  EntityManagerImpl(const EntityManagerImpl&) = delete;
  EntityManagerImpl& operator=(const EntityManagerImpl&) = delete;
  ~EntityManagerImpl() override;

  void Destroy() override { delete this; }
  const EntityLimits* GetLimits() const override { return &limits_; }
  bool IsFileFormatSupported() override;
  bool IsFileFormatUnsupported() override;
  FileFormatState GetFileFormatState() override;
  bool Reconnect() override;
  bool ReattachReturnedFile() override;
  bool RefreshIfChangedElsewhere() override;
  ErrorCode Flush() override;
  void BeginTransaction() override;
  ErrorCode Commit() override;
  void Rollback() override;
  bool IsTransaction() const override;
  void ClearCache() override;
  Entity* FindEntity(const Uuid& id, EntityType type) override;
  DomainEventManager* GetDomainEvents() override { return &domainEvents_; }
  Connection* GetConnection() override { return storage_->GetConnection(); }
  UnitOfWork* GetUnitOfWork() override { return unitOfWork_.get(); }
  const Uuid* GetNotebookId() const override { return notebookId_.get(); }
  Notebook* GetNotebook() override;
  Outline* GetOutline(const Uuid& sectionId) override;
  AttributeService* GetAttributeService() override { return services_.attributes.get(); }
  ExportService* GetExportService() override { return services_.exports.get(); }
  ImportService* GetImportService() override { return services_.imports.get(); }
  IndexService* GetIndexService() override { return services_.index.get(); }
  NotebookService* GetNotebookService() override { return services_.notebook.get(); }
  NoteService* GetNoteService() override { return cachedNoteService_.get(); }
  OutlineService* GetOutlineService() override { return services_.outlines.get(); }
  ResourceService* GetResourceService() override { return services_.resources.get(); }
  RevisionService* GetRevisionService() override { return services_.revisions.get(); }
  SectionGroupService* GetSectionGroupService() override { return services_.sectionGroups.get(); }
  SectionService* GetSectionService() override { return services_.sections.get(); }
  TagService* GetTagService() override { return services_.tags.get(); }
  TextStyleService* GetTextStyleService() override { return services_.textStyles.get(); }
  AttributeRepository* GetAttributeRepository() override { return repositories_.attributes.get(); }
  FormRepository* GetFormRepository() override { return repositories_.forms.get(); }
  FormattingRuleRepository* GetFormattingRuleRepository() override {
    return repositories_.formattingRules.get();
  }
  NoteRepository* GetNoteRepository() override { return repositories_.notes.get(); }
  PerspectiveRepository* GetPerspectiveRepository() override {
    return repositories_.perspectives.get();
  }
  ResourceRepository* GetResourceRepository() override { return repositories_.resources.get(); }
  SectionGroupRepository* GetSectionGroupRepository() override {
    return repositories_.sectionGroups.get();
  }
  SectionRepository* GetSectionRepository() override { return repositories_.sections.get(); }
  TagRepository* GetTagRepository() override { return repositories_.tags.get(); }
  TextStyleRepository* GetTextStyleRepository() override { return repositories_.textStyles.get(); }
  const String& GetLastErrorText() const override;
  void AbandonTransaction() override;

  void SetNotebookId(const Uuid& id) override;
  void ChangeOutlineId(const Uuid& oldId, const Uuid& newId) override;
  void OnPropertyChanged(Entity* entity) override;
  void OnUnitOfWorkEvent(UnitOfWorkEvent event) override;

  // The calls that opening a new or upgraded notebook makes, in their order, each with its
  // function when this build provides it.
  std::vector<DefaultContentCall> DefaultContentCalls(SchemaOutcome outcome);
  UnitOfWorkImpl* GetUnitOfWorkImpl() { return unitOfWork_.get(); }
  DomainEventManagerImpl* GetDomainEventManagerImpl() { return &domainEvents_; }
  // Null over a storage without a session.
  SubsystemRegistry* GetRegistry() { return registry_.get(); }
  NotebookStorage* GetStorage() { return storage_.get(); }

 private:
  void RegisterSubsystems();
  // The import, export and re-keying services work across subsystems, so they are made here.
  void InstallCopyServices();
  void RandomizeIds(Notebook& notebook);
  void CreateDefaultContent(SchemaOutcome outcome);
  void RunFollowUps(const SchemaUpdate& update);
  // Discards the changes and events, marks the transaction with the first failure and gives up
  // the current scope; answers the transaction's code.
  ErrorCode Fail(ErrorCode code, const std::string& text);
  ErrorCode EndOfTransactionResult();

  template <class T>
  using Owned = DestroyingPtr<T>;

  // Members are destroyed in reverse order: the registry, the services (text style first), the
  // lock cache, the domain events, the unit of work, the repositories (text style first), the
  // connection last. A slot stays null while its subsystem is not part of this build.
  EntityLimitsImpl limits_;
  std::unique_ptr<NotebookStorage> storage_;
  ErrorCode state_ = ErrorCode::Success;
  std::unique_ptr<StringImpl> lastErrorText_;
  std::unique_ptr<PocoUuid> notebookId_;
  RepositorySlots repositories_;
  std::unique_ptr<UnitOfWorkImpl> unitOfWork_;
  DomainEventManagerImpl domainEvents_;
  std::unique_ptr<NoteLocksCache> noteLocksCache_;
  ServiceSlots services_;
  std::unique_ptr<CachedNoteService> cachedNoteService_;
  // One outline per section id, made at the first request.
  std::map<std::string, std::unique_ptr<OutlineImpl>> outlines_;
  // What the subsystems registered when the notebook opened; null over a storage without a
  // session, where no subsystem can work.
  std::unique_ptr<SubsystemRegistry> registry_;
  uint32_t dataVersion_ = 0;
};

// Builds an entity manager over the storage and answers it, or the code of the failure to open:
// 10 for an invalid database, 8 and 9 for a too old or too new file, the first commit's code.
// The storage is destroyed on failure; other exceptions pass.
Fallible<EntityManager>* CreateEntityManager(std::unique_ptr<NotebookStorage> storage,
                                             EntityManagerProfile profile);

}  // namespace KestrinCore

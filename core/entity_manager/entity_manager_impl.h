#pragma once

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
#include "notes/cached_note_service.h"
#include "storage/domain_event_manager_impl.h"
#include "entity_manager/entity_limits_impl.h"
#include "notes/note_locks_cache.h"
#include "storage/notebook_storage.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

// How the notebook randomizer changes ids of loaded objects.
class EntityIdSetter {
 public:
  virtual ~EntityIdSetter() = default;
  virtual void SetNotebookId(const Uuid& id) = 0;
  // Moves a cached outline to the new section id; nothing when none is cached.
  virtual void ChangeOutlineId(const Uuid& oldId, const Uuid& newId) = 0;
};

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
  AttributeService* GetAttributeService() override { return attributeService_.get(); }
  ExportService* GetExportService() override { return exportService_.get(); }
  ImportService* GetImportService() override { return importService_.get(); }
  IndexService* GetIndexService() override { return indexService_.get(); }
  NotebookService* GetNotebookService() override { return notebookService_.get(); }
  NoteService* GetNoteService() override { return cachedNoteService_.get(); }
  OutlineService* GetOutlineService() override { return outlineService_.get(); }
  ResourceService* GetResourceService() override { return resourceService_.get(); }
  RevisionService* GetRevisionService() override { return revisionService_.get(); }
  SectionGroupService* GetSectionGroupService() override { return sectionGroupService_.get(); }
  SectionService* GetSectionService() override { return sectionService_.get(); }
  TagService* GetTagService() override { return tagService_.get(); }
  TextStyleService* GetTextStyleService() override { return textStyleService_.get(); }
  AttributeRepository* GetAttributeRepository() override { return attributeRepository_.get(); }
  FormRepository* GetFormRepository() override { return formRepository_.get(); }
  FormattingRuleRepository* GetFormattingRuleRepository() override {
    return formattingRuleRepository_.get();
  }
  NoteRepository* GetNoteRepository() override { return noteRepository_.get(); }
  PerspectiveRepository* GetPerspectiveRepository() override {
    return perspectiveRepository_.get();
  }
  ResourceRepository* GetResourceRepository() override { return resourceRepository_.get(); }
  SectionGroupRepository* GetSectionGroupRepository() override {
    return sectionGroupRepository_.get();
  }
  SectionRepository* GetSectionRepository() override { return sectionRepository_.get(); }
  TagRepository* GetTagRepository() override { return tagRepository_.get(); }
  TextStyleRepository* GetTextStyleRepository() override { return textStyleRepository_.get(); }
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
  NoteLocksCache* GetNoteLocksCache() { return noteLocksCache_.get(); }
  NotebookStorage* GetStorage() { return storage_.get(); }

 private:
  void CreateDefaultContent(SchemaOutcome outcome);
  void RunFollowUps(const SchemaUpdate& update);
  // Discards the changes and events, marks the transaction with the first failure and gives up
  // the current scope; answers the transaction's code.
  ErrorCode Fail(ErrorCode code, const std::string& text);
  ErrorCode EndOfTransactionResult();

  template <class T>
  using Owned = DestroyingPtr<T>;

  // Members are destroyed in reverse order: services (text style first), the lock cache, the
  // domain events, the unit of work, the repositories (text style first), the connection last.
  // A repository or service stays null while its subsystem is not part of this build.
  EntityLimitsImpl limits_;
  std::unique_ptr<NotebookStorage> storage_;
  ErrorCode state_ = ErrorCode::Success;
  std::unique_ptr<StringImpl> lastErrorText_;
  std::unique_ptr<PocoUuid> notebookId_;
  Owned<AttributeRepository> attributeRepository_;
  Owned<FormRepository> formRepository_;
  Owned<FormattingRuleRepository> formattingRuleRepository_;
  Owned<NoteRepository> noteRepository_;
  Owned<PerspectiveRepository> perspectiveRepository_;
  Owned<ResourceRepository> resourceRepository_;
  Owned<SectionGroupRepository> sectionGroupRepository_;
  Owned<SectionRepository> sectionRepository_;
  Owned<TagRepository> tagRepository_;
  Owned<TextStyleRepository> textStyleRepository_;
  std::unique_ptr<UnitOfWorkImpl> unitOfWork_;
  DomainEventManagerImpl domainEvents_;
  std::unique_ptr<NoteLocksCache> noteLocksCache_;
  std::unique_ptr<AttributeService> attributeService_;
  std::unique_ptr<CachedNoteService> cachedNoteService_;
  std::unique_ptr<ExportService> exportService_;
  std::unique_ptr<ImportService> importService_;
  std::unique_ptr<IndexService> indexService_;
  std::unique_ptr<NoteService> noteService_;
  std::unique_ptr<NotebookService> notebookService_;
  std::unique_ptr<OutlineService> outlineService_;
  std::unique_ptr<ResourceService> resourceService_;
  std::unique_ptr<RevisionService> revisionService_;
  std::unique_ptr<SectionGroupService> sectionGroupService_;
  std::unique_ptr<SectionService> sectionService_;
  std::unique_ptr<TagService> tagService_;
  Owned<TextStyleService> textStyleService_;
  uint32_t dataVersion_ = 0;
};

// Builds an entity manager over the storage and answers it, or the code of the failure to open:
// 10 for an invalid database, 8 and 9 for a too old or too new file, the first commit's code.
// The storage is destroyed on failure; other exceptions pass.
Fallible<EntityManager>* CreateEntityManager(std::unique_ptr<NotebookStorage> storage,
                                             EntityManagerProfile profile);

}  // namespace KestrinCore

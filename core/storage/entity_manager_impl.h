#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "storage/domain_event_manager_impl.h"
#include "storage/entity_limits_impl.h"
#include "storage/note_locks_cache.h"
#include "storage/notebook_storage.h"
#include "storage/poco_uuid.h"
#include "storage/string_impl.h"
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
  AttributeService* GetAttributeService() override { return nullptr; }
  ExportService* GetExportService() override { return nullptr; }
  ImportService* GetImportService() override { return nullptr; }
  IndexService* GetIndexService() override { return nullptr; }
  NotebookService* GetNotebookService() override { return nullptr; }
  NoteService* GetNoteService() override { return nullptr; }
  OutlineService* GetOutlineService() override { return nullptr; }
  ResourceService* GetResourceService() override { return nullptr; }
  RevisionService* GetRevisionService() override { return nullptr; }
  SectionGroupService* GetSectionGroupService() override { return nullptr; }
  SectionService* GetSectionService() override { return nullptr; }
  TagService* GetTagService() override { return nullptr; }
  TextStyleService* GetTextStyleService() override { return nullptr; }
  AttributeRepository* GetAttributeRepository() override { return nullptr; }
  FormRepository* GetFormRepository() override { return nullptr; }
  FormattingRuleRepository* GetFormattingRuleRepository() override { return nullptr; }
  NoteRepository* GetNoteRepository() override { return nullptr; }
  PerspectiveRepository* GetPerspectiveRepository() override { return nullptr; }
  ResourceRepository* GetResourceRepository() override { return nullptr; }
  SectionGroupRepository* GetSectionGroupRepository() override { return nullptr; }
  SectionRepository* GetSectionRepository() override { return nullptr; }
  TagRepository* GetTagRepository() override { return nullptr; }
  TextStyleRepository* GetTextStyleRepository() override { return nullptr; }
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

  EntityLimitsImpl limits_;
  std::unique_ptr<NotebookStorage> storage_;
  ErrorCode state_ = ErrorCode::Success;
  std::unique_ptr<StringImpl> lastErrorText_;
  std::unique_ptr<PocoUuid> notebookId_;
  std::unique_ptr<UnitOfWorkImpl> unitOfWork_;
  DomainEventManagerImpl domainEvents_;
  std::unique_ptr<NoteLocksCache> noteLocksCache_;
  uint32_t dataVersion_ = 0;
};

// Builds an entity manager over the storage and answers it, or the code of the failure to open:
// 10 for an invalid database, 8 and 9 for a too old or too new file, the first commit's code.
// The storage is destroyed on failure; other exceptions pass.
Fallible<EntityManager>* CreateEntityManager(std::unique_ptr<NotebookStorage> storage,
                                             EntityManagerProfile profile);

}  // namespace KestrinCore

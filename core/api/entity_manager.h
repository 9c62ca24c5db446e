// The entity manager of one open notebook: it owns the notebook's connection, unit of work,
// domain events, repositories and services, and runs the notebook's nested transactions. What
// its getters return stays the entity manager's; a getter answers null for a repository or
// service that this build of the library does not provide.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/entity.h"
#include "api/error_code.h"

namespace KestrinCore {

class AttributeRepository;
class AttributeService;
class Connection;
class DomainEventManager;
class EntityLimits;
class ExportService;
class FormRepository;
class FormattingRuleRepository;
class ImportService;
class IndexService;
class Notebook;
class NotebookService;
class NoteRepository;
class NoteService;
class Outline;
class OutlineService;
class PerspectiveRepository;
class ResourceRepository;
class ResourceService;
class RevisionService;
class SectionGroupRepository;
class SectionGroupService;
class SectionRepository;
class SectionService;
class String;
class TagRepository;
class TagService;
class TextStyleRepository;
class TextStyleService;
class UnitOfWork;
class Uuid;

// File-format states: the file's major version is supported, newer, or unreadable (an I/O error
// or a lost connection).
enum class FileFormatState : int32_t { Supported = 0, Unsupported = 1, Unreadable = 2 };

class EntityManager : public Destroyable {
 public:
  void Destroy() override = 0;
  ~EntityManager() override = default;
  virtual const EntityLimits* GetLimits() const = 0;
  virtual bool IsFileFormatSupported() = 0;
  virtual bool IsFileFormatUnsupported() = 0;
  virtual FileFormatState GetFileFormatState() = 0;
  // True at once unless the file is unreadable; else reopens, false when that fails.
  virtual bool Reconnect() = 0;
  // True when the notebook's file, moved away or deleted while open, is back at its path as
  // another file (a copy put back) holding the notebook as last written here: the notebook is
  // written there from now on. False otherwise, inside a transaction too.
  virtual bool ReattachReturnedFile() { return false; }
  // True when another connection has written to the file since the last check.
  virtual bool RefreshIfChangedElsewhere() = 0;
  // Writes the pending changes now: a transaction of its own, nested in the caller's.
  virtual ErrorCode Flush() = 0;
  virtual void BeginTransaction() = 0;
  // Never raises. Inside a transaction that already failed it answers the first failure's code;
  // GetLastErrorText tells why. Only the outermost commit delivers the domain events, before
  // the final database commit.
  virtual ErrorCode Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool IsTransaction() const = 0;
  // Destroys every cached entity.
  virtual void ClearCache() = 0;
  // Null for the null id and for an entity that cannot be read.
  virtual Entity* FindEntity(const Uuid& id, EntityType type) = 0;
  virtual DomainEventManager* GetDomainEvents() = 0;
  virtual Connection* GetConnection() = 0;
  virtual UnitOfWork* GetUnitOfWork() = 0;
  // Null until the notebook entity is known.
  virtual const Uuid* GetNotebookId() const = 0;
  virtual Notebook* GetNotebook() = 0;
  virtual Outline* GetOutline(const Uuid& sectionId) = 0;
  virtual AttributeService* GetAttributeService() = 0;
  virtual ExportService* GetExportService() = 0;
  virtual ImportService* GetImportService() = 0;
  virtual IndexService* GetIndexService() = 0;
  virtual NotebookService* GetNotebookService() = 0;
  // The caching note service.
  virtual NoteService* GetNoteService() = 0;
  virtual OutlineService* GetOutlineService() = 0;
  virtual ResourceService* GetResourceService() = 0;
  virtual RevisionService* GetRevisionService() = 0;
  virtual SectionGroupService* GetSectionGroupService() = 0;
  virtual SectionService* GetSectionService() = 0;
  virtual TagService* GetTagService() = 0;
  virtual TextStyleService* GetTextStyleService() = 0;
  virtual AttributeRepository* GetAttributeRepository() = 0;
  virtual FormRepository* GetFormRepository() = 0;
  virtual FormattingRuleRepository* GetFormattingRuleRepository() = 0;
  virtual NoteRepository* GetNoteRepository() = 0;
  virtual PerspectiveRepository* GetPerspectiveRepository() = 0;
  virtual ResourceRepository* GetResourceRepository() = 0;
  virtual SectionGroupRepository* GetSectionGroupRepository() = 0;
  virtual SectionRepository* GetSectionRepository() = 0;
  virtual TagRepository* GetTagRepository() = 0;
  virtual TextStyleRepository* GetTextStyleRepository() = 0;
  // The first failure's text of the transaction, or the empty string.
  virtual const String& GetLastErrorText() const = 0;
  // Gives up the current scope: the outermost one rolls back, an inner one marks the whole
  // transaction as failed with TransactionAbandoned.
  virtual void AbandonTransaction() = 0;
};

}  // namespace KestrinCore

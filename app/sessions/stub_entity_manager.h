// For tests: an entity manager that holds nothing and answers every call neutrally (no
// transaction, a supported file, no services, no repositories); a test overrides what it watches.
#pragma once

#include "api/core_values.h"
#include "api/entity_manager.h"

namespace Kestrin {

// Keeps no state: no call changes what a later call answers. Code under test that goes through a
// service or repository needs a subclass overriding that getter, since the null returned here
// cannot be dereferenced.
class StubEntityManager : public KestrinCore::EntityManager {
 public:
  // Frees nothing, so a stub can be a local variable or a member; one made with new still has to
  // be deleted by its owner.
  void Destroy() override {}
  void BeginTransaction() override {}
  // Reports success although nothing is written; a test of a failing commit overrides this.
  KestrinCore::ErrorCode Commit() override { return KestrinCore::ErrorCode::Success; }
  void AbandonTransaction() override {}
  // Stays false even between BeginTransaction and Commit. A test that watches nesting has to
  // override this along with the calls that open and close a transaction.
  bool IsTransaction() const override { return false; }
  // A reference cannot be null, so the neutral answer here is the empty text.
  const KestrinCore::String& GetLastErrorText() const override { return *GetEmptyString(); }
  const KestrinCore::EntityLimits* GetLimits() const override { return nullptr; }
  bool IsFileFormatSupported() override { return false; }
  bool IsFileFormatUnsupported() override { return false; }
  KestrinCore::FileFormatState GetFileFormatState() override {
    return KestrinCore::FileFormatState::Supported;
  }
  bool Reconnect() override { return false; }
  // Tells callers that nothing changed elsewhere, so they take the path without a reload.
  bool RefreshIfChangedElsewhere() override { return false; }
  KestrinCore::ErrorCode Flush() override { return KestrinCore::ErrorCode::Success; }
  void Rollback() override {}
  void ClearCache() override {}
  // The same answer for each id and type, as a lookup in an empty notebook would give.
  KestrinCore::Entity* FindEntity(const KestrinCore::Uuid&, KestrinCore::EntityType) override {
    return nullptr;
  }
  // Code that registers a listener through the manager needs an override here.
  KestrinCore::DomainEventManager* GetDomainEvents() override { return nullptr; }
  KestrinCore::Connection* GetConnection() override { return nullptr; }
  KestrinCore::UnitOfWork* GetUnitOfWork() override { return nullptr; }
  // A pointer, so the missing notebook shows as null and not as the null id.
  const KestrinCore::Uuid* GetNotebookId() const override { return nullptr; }
  KestrinCore::Notebook* GetNotebook() override { return nullptr; }
  KestrinCore::Outline* GetOutline(const KestrinCore::Uuid&) override { return nullptr; }
  // The services from here on are null. GetTagLineage, for example, calls through GetTagService at
  // once, so a test that reaches it must supply one.
  KestrinCore::AttributeService* GetAttributeService() override { return nullptr; }
  KestrinCore::ExportService* GetExportService() override { return nullptr; }
  KestrinCore::ImportService* GetImportService() override { return nullptr; }
  KestrinCore::IndexService* GetIndexService() override { return nullptr; }
  KestrinCore::NotebookService* GetNotebookService() override { return nullptr; }
  KestrinCore::NoteService* GetNoteService() override { return nullptr; }
  KestrinCore::OutlineService* GetOutlineService() override { return nullptr; }
  KestrinCore::ResourceService* GetResourceService() override { return nullptr; }
  KestrinCore::RevisionService* GetRevisionService() override { return nullptr; }
  KestrinCore::SectionGroupService* GetSectionGroupService() override { return nullptr; }
  KestrinCore::SectionService* GetSectionService() override { return nullptr; }
  KestrinCore::TagService* GetTagService() override { return nullptr; }
  KestrinCore::TextStyleService* GetTextStyleService() override { return nullptr; }
  // A null repository is not an empty one: GetAllTagPaths, for example, calls GetAll on the tag
  // repository without a test for null.
  KestrinCore::AttributeRepository* GetAttributeRepository() override { return nullptr; }
  KestrinCore::FormRepository* GetFormRepository() override { return nullptr; }
  KestrinCore::FormattingRuleRepository* GetFormattingRuleRepository() override { return nullptr; }
  KestrinCore::NoteRepository* GetNoteRepository() override { return nullptr; }
  KestrinCore::PerspectiveRepository* GetPerspectiveRepository() override { return nullptr; }
  KestrinCore::ResourceRepository* GetResourceRepository() override { return nullptr; }
  KestrinCore::SectionGroupRepository* GetSectionGroupRepository() override { return nullptr; }
  KestrinCore::SectionRepository* GetSectionRepository() override { return nullptr; }
  KestrinCore::TagRepository* GetTagRepository() override { return nullptr; }
  KestrinCore::TextStyleRepository* GetTextStyleRepository() override { return nullptr; }
};

}  // namespace Kestrin

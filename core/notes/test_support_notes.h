// A real notebook file for note mapper tests, with fakes at the edges the mapper reaches: the
// entity manager's outlines, the note repository (which listens to loaded notes) and the
// attribute repository.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/test_support_services.h"
#include "criteria/note_criteria_services.h"
#include "notes/note_impl.h"
#include "notes/note_mapper.h"
#include "search/indexed_note_values.h"
#include "search/note_filter_queries.h"
#include "search/note_result_factories.h"
#include "storage/domain_event_manager_impl.h"
#include "storage/entity_limits_impl.h"
#include "storage/subsystem_registry.h"
#include "storage/test_support_mappers.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore::Testing {

class FakeAttribute : public Attribute {
 public:
  FakeAttribute(const Uuid& id, ValueType valueType) : id_(id), valueType_(valueType) {}
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Attribute; }
  const Uuid& GetId() const override { return id_; }
  bool Equals(const Attribute& other) const override { return &other == this; }
  Attribute* CloneWithNewId() const override { return new FakeAttribute(PocoUuid(), valueType_); }
  Origin GetOrigin() const override { return Origin::User; }
  AttributeType GetType() const override { return AttributeType::Text; }
  ValueType GetValueType() const override { return valueType_; }
  bool IsVisible() const override { return true; }
  bool IsEditable() const override { return true; }
  const String& GetTitle() const override { return title_; }
  void SetTitle(const String&) override {}
  const String& GetCategory() const override { return title_; }
  void SetCategory(const String&) override {}
  const Value& GetDefaultValue() const override;
  void SetDefaultValue(const Value&) override {}

 private:
  PocoUuid id_;
  ValueType valueType_;
  StringImpl title_;
};

class FakeAttributeRepository : public AttributeRepository {
 public:
  void Destroy() override {}
  EntityManager* GetEntityManager() const override { return nullptr; }
  void Add(Attribute*) override {}
  void Remove(Attribute*) override {}
  Attribute* Find(const Uuid& id) override;
  Attribute* FindByTitle(const String&) override { return nullptr; }
  Attribute* FindByTypeAndTitle(int32_t, const String&) override { return nullptr; }
  DestroyableList<Attribute*>* GetAll() override { return nullptr; }
  DestroyableList<Attribute*>* GetByOrigin(int32_t) override { return nullptr; }
  DestroyableList<Attribute*>* GetVisible() override { return nullptr; }
  DestroyableList<Attribute*>* GetVisibleSorted(int32_t) override { return nullptr; }
  DestroyableList<Attribute*>* GetByCategory(const String&) override { return nullptr; }
  DestroyableList<String*>* GetCategories() override { return nullptr; }
  int32_t CountByOrigin(int32_t) override { return 0; }
  String* MakeUniqueTitle(const String&) override { return nullptr; }

  // Knows the attribute from now on.
  void Define(const Uuid& id, ValueType valueType);
  void Forget(const Uuid& id) { attributes_.erase(UuidToStdString(id)); }

 private:
  std::map<std::string, std::unique_ptr<FakeAttribute>> attributes_;
};

// Answers every question with nothing: null, false, 0 or success. Tests override what they use.
using StubNoteService = InertNoteService;

class NotebookFixture;

// The id text of test note n: "0e000000-0000-4000-8000-" and n in twelve digits.
std::string NoteId(int n);

// Finds notes through the mapper and registers changed notes, as the real repository does;
// every other query is the inert one.
class FakeNoteRepository : public InertNoteRepository, public NoteEventListener {
 public:
  explicit FakeNoteRepository(NotebookFixture& fixture) : fixture_(fixture) {}
  void Add(Note* note) override;
  void Remove(Note* note) override;
  Note* Find(const Uuid& id) override;
  int32_t GetLevelForNote(const Uuid& noteId) override;
  uint64_t GetStoredPosition(const Uuid& noteId) override;
  uint64_t GetFirstChildPosition(const Uuid& parentId, const Uuid& sectionId) override;
  uint64_t GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) override;

  void OnPropertyChanged(Entity*) override {}
  void OnNotePropertyChanged(Note& note, const Uuid&) override;
  void OnCloneAdded(Note&, Note&) override {}

 private:
  NotebookFixture& fixture_;
};

// Creates notes at their places as the real outline does; it writes the pending changes first,
// as the real repository does before it reads positions.
class FakeOutline : public Outline {
 public:
  FakeOutline(EntityManager* entityManager, const Uuid& sectionId)
      : entityManager_(entityManager), sectionId_(sectionId), root_(this) {}
  EntityManager* GetEntityManager() override { return entityManager_; }
  const Uuid& GetSectionId() const override { return sectionId_; }
  Note* GetRoot() override { return &root_; }
  Note* AddTopLevelNote() override { return AddLastChild(&root_); }
  Note* AddFirstChild(Note* parent) override;
  Note* AddLastChild(Note* parent) override;
  Note* AddBefore(Note* sibling) override;
  Note* AddAfter(Note* sibling) override;
  void MoveBefore(Note*, Note*) override {}
  void MoveAfter(Note*, Note*) override {}
  void MoveToFirstChild(Note*, Note*) override {}
  void MoveToLastChild(Note*, Note*) override {}

 private:
  // A new note under the parent, registered as new, that wants the position.
  Note* Add(const Uuid& parentId, uint64_t position);
  uint64_t PositionOf(const Note& note);

  EntityManager* entityManager_;
  PocoUuid sectionId_;
  RootNoteImpl root_;
};

// Only the outlines, the unit of work and the two repositories are there.
class FakeEntityManager : public EntityManager {
 public:
  FakeEntityManager(UnitOfWork* unitOfWork, NoteRepository* notes, AttributeRepository* attributes)
      : unitOfWork_(unitOfWork), notes_(notes), attributes_(attributes) {}
  void Destroy() override {}
  const EntityLimits* GetLimits() const override { return nullptr; }
  bool IsFileFormatSupported() override { return true; }
  bool IsFileFormatUnsupported() override { return false; }
  FileFormatState GetFileFormatState() override { return FileFormatState::Supported; }
  bool Reconnect() override { return true; }
  bool RefreshIfChangedElsewhere() override { return false; }
  ErrorCode Flush() override { return ErrorCode::Success; }
  void BeginTransaction() override {}
  ErrorCode Commit() override { return ErrorCode::Success; }
  void Rollback() override {}
  bool IsTransaction() const override { return false; }
  void ClearCache() override {}
  Entity* FindEntity(const Uuid&, EntityType) override { return nullptr; }
  DomainEventManager* GetDomainEvents() override { return nullptr; }
  Connection* GetConnection() override { return nullptr; }
  UnitOfWork* GetUnitOfWork() override { return unitOfWork_; }
  const Uuid* GetNotebookId() const override { return nullptr; }
  Notebook* GetNotebook() override { return nullptr; }
  Outline* GetOutline(const Uuid& sectionId) override;
  AttributeService* GetAttributeService() override { return nullptr; }
  ExportService* GetExportService() override { return nullptr; }
  ImportService* GetImportService() override { return nullptr; }
  IndexService* GetIndexService() override { return nullptr; }
  NotebookService* GetNotebookService() override { return nullptr; }
  NoteService* GetNoteService() override { return noteService_; }
  OutlineService* GetOutlineService() override { return nullptr; }
  ResourceService* GetResourceService() override { return nullptr; }
  RevisionService* GetRevisionService() override { return nullptr; }
  SectionGroupService* GetSectionGroupService() override { return nullptr; }
  SectionService* GetSectionService() override { return nullptr; }
  TagService* GetTagService() override { return nullptr; }
  TextStyleService* GetTextStyleService() override { return nullptr; }
  AttributeRepository* GetAttributeRepository() override { return attributes_; }
  FormRepository* GetFormRepository() override { return nullptr; }
  FormattingRuleRepository* GetFormattingRuleRepository() override { return nullptr; }
  NoteRepository* GetNoteRepository() override { return notes_; }
  PerspectiveRepository* GetPerspectiveRepository() override { return nullptr; }
  ResourceRepository* GetResourceRepository() override { return nullptr; }
  SectionGroupRepository* GetSectionGroupRepository() override { return nullptr; }
  SectionRepository* GetSectionRepository() override { return nullptr; }
  TagRepository* GetTagRepository() override { return nullptr; }
  TextStyleRepository* GetTextStyleRepository() override { return nullptr; }
  const String& GetLastErrorText() const override { return text_; }
  void AbandonTransaction() override {}

  // Not owned; null by default.
  void SetNoteService(NoteService* service) { noteService_ = service; }

 private:
  NoteService* noteService_ = nullptr;
  UnitOfWork* unitOfWork_;
  NoteRepository* notes_;
  AttributeRepository* attributes_;
  std::map<std::string, std::unique_ptr<FakeOutline>> outlines_;
  StringImpl text_;
};

// A notebook file with its schema, one notebook, one section group and two sections, and a
// note mapper over it; encrypted when a password is given. Reopen closes the session and every
// loaded note and opens the file again.
class NotebookFixture {
 public:
  explicit NotebookFixture(std::string password = "");
  ~NotebookFixture();

  void Reopen();
  // A new note registered as new with the unit of work, at the top level or under the parent.
  NoteImpl* AddNote(const Uuid& sectionId, const Uuid& parentId, uint64_t wantedPosition);
  // Writes every pending change.
  void Commit() { unitOfWork_->Commit(); }
  // A note row written directly, without values.
  void InsertNoteRow(const std::string& id, const Uuid& sectionId, const std::string& parentId,
                     uint64_t position);
  // The attribute table row that value rows of the attribute need.
  void DefineAttribute(const Uuid& id, ValueType valueType);

  Poco::Data::Session& Session() { return *session_; }
  const std::string& FileName() const { return fileName_; }
  NoteMapper& Mapper() { return *mapper_; }
  UnitOfWorkImpl& UnitOfWork() { return *unitOfWork_; }
  FakeEntityManager& EntityManager() { return *entityManager_; }
  FakeAttributeRepository& Attributes() { return attributes_; }

  const PocoUuid sectionId{"5ec00000-0000-4000-8000-000000000001"};
  const PocoUuid otherSectionId{"5ec00000-0000-4000-8000-000000000002"};

 private:
  std::unique_ptr<Poco::Data::Session> OpenSession();
  void Open();
  void Close();

  TemporaryFolder folder_;
  std::string fileName_;
  std::string password_;
  FakeAttributeRepository attributes_;
  std::unique_ptr<Poco::Data::Session> session_;
  std::unique_ptr<SessionTransaction> transaction_;
  std::unique_ptr<UnitOfWorkImpl> unitOfWork_;
  std::unique_ptr<FakeNoteRepository> notes_;
  std::unique_ptr<FakeEntityManager> entityManager_;
  DomainEventManagerImpl domainEvents_;
  EntityLimitsImpl limits_ = EntityLimitsForProfile(0);
  std::unique_ptr<RepositorySlots> repositories_;
  std::unique_ptr<ServiceSlots> services_;
  NoteMapper* mapper_ = nullptr;
  std::map<std::string, ValueType> definedAttributes_;
};

}  // namespace KestrinCore::Testing

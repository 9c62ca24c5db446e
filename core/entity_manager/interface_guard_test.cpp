// The boundary of the interfaces a program holds: with the tables of the notes, the section
// groups and the resources gone under a notebook opened through the factory, each operation
// that reads them raises the library's own exception, and the core log names the operation once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/import_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook_service.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_group_service.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/test_support_log.h"
#include "base/user_impl.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "sql/format_sql.h"
#include "storage/entity_id_maps.h"
#include "storage/mapped_entity_resolver.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::OpenNotebook;
using Testing::SessionOf;

// One fixed id for the inserted rows, the outline and the repository look-up, so that all three
// mean the same section.
const std::string kSection = "5ec00000-0000-4000-8000-00000000000a";

// Gives ImportEntities a real listener to call, one that adds nothing to the log that the test
// counts.
class SilentImport : public ImportListener {
 public:
  void NotesCopied(int32_t) override {}
  void NotesProcessed(int32_t) override {}
  void ImportFinished() override {}
};

// Prepares a notebook whose objects were loaded while its tables were whole, then drops three of
// the tables. The cases can therefore pass valid notes and a valid section, and fail only when an
// operation goes to the database.
class InterfaceGuardTest : public ::testing::Test {
 protected:
  InterfaceGuardTest() : manager(OpenNotebook(folder.File("guarded.knb"))) {
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
    Outline& outline = *manager->GetOutline(PocoUuid(kSection));
    parent = outline.AddTopLevelNote();
    child = outline.AddLastChild(parent);
    CommitOrFail(*manager);
    // Fetched before the drops, so the cases hold a section without having to read one.
    section = manager->GetSectionRepository()->Find(PocoUuid(kSection));
    // With foreign keys enforced, SQLite deletes a table's rows before dropping it, which could
    // cascade into the other tables or make the drop fail.
    Testing::Execute(SessionOf(*manager), "PRAGMA foreign_keys = OFF");
    for (const char* table : {"{note}", "{section_group}", "{resource}"}) {
      Testing::Execute(SessionOf(*manager),
                       ExpandTablePlaceholders(std::string("DROP TABLE ") + table));
    }
  }

  // Declared before the manager because the manager's file path comes from it, and so destroyed
  // after the manager.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  // The fixture never deletes these three; they are used only while the manager lives.
  Note* parent = nullptr;
  Note* child = nullptr;
  Section* section = nullptr;
};

TEST_F(InterfaceGuardTest, EveryOperationRaisesTheLibrarysExceptionAndLogsItsNameOnce) {
  ASSERT_NE(section, nullptr);
  const PocoUuid parentId(parent->GetId());
  UserImpl user(PocoUuid("05e00000-0000-4000-8000-000000000001"), StringImpl("someone"),
                StringImpl("elsewhere"));
  // Holds a heap copy of the id under the destroying policy, so the test has no delete of its own.
  VectorList<Uuid*, DestroyReleasePolicy> ids;
  ids.Add(new PocoUuid(parentId));
  // Left empty, so the resolver has no entry for the id it is asked about. That case fails on the
  // missing entry and does not depend on the dropped tables.
  EntityIdMaps maps;
  MappedEntityResolver strict(&maps, 0);
  SilentImport listener;
  // An intact notebook on the receiving side, so the failure of ImportEntities comes from reading
  // the damaged source.
  DestroyingPtr<EntityManager> target(OpenNotebook(folder.File("target.knb")));

  // The operation is the exact name expected at the start of the log line, so renaming it in the
  // library means changing it here too.
  struct Case {
    const char* operation;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"NoteRepository::CountTopLevelNotes",
       [&] { manager->GetNoteRepository()->CountTopLevelNotes(); }},
      {"NoteRepository::GetTreePath",
       [&] { DestroyingPtr<String>(manager->GetNoteRepository()->GetTreePath(parentId)); }},
      {"NoteRepository::CountChildNotes",
       [&] { manager->GetNoteRepository()->CountChildNotes(parentId); }},
      {"NoteService::IsFormUsed", [&] { manager->GetNoteService()->IsFormUsed(parentId); }},
      {"Outline::AddTopLevelNote",
       [&] { manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote(); }},
      {"OutlineService::GetNoteLineage",
       [&] { DestroyingPtr<String>(manager->GetOutlineService()->GetNoteLineage(child)); }},
      {"SectionRepository::Remove", [&] { manager->GetSectionRepository()->Remove(section); }},
      {"SectionService::HasNotesLockedByOtherUsers",
       [&] { manager->GetSectionService()->HasNotesLockedByOtherUsers(section, &user); }},
      {"SectionGroupRepository::CountChildren",
       [&] { manager->GetSectionGroupRepository()->CountChildren(section->GetSectionGroupId()); }},
      {"SectionGroupService::CreateSectionGroup",
       [&] {
         // The section is used again after the case that tries to remove it, so a failed Remove
         // has to leave the object alive.
         manager->GetSectionGroupService()->CreateSectionGroup(section->GetSectionGroupId(),
                                                               StringImpl("Group"));
       }},
      {"NotebookService::RandomizeNotebook",
       [&] { manager->GetNotebookService()->RandomizeNotebook(manager->GetNotebook()); }},
      {"RevisionService::StartRecording", [&] { manager->GetRevisionService()->StartRecording(); }},
      {"ResourceRepository::Count", [&] { manager->GetResourceRepository()->Count(); }},
      {"ResourceService::GetResources",
       [&] {
         DestroyingPtr<DestroyableCollection<Resource*>>(
             manager->GetResourceService()->GetResources(ids));
       }},
      {"ImportService::ImportEntities",
       [&] { target->GetImportService()->ImportEntities(manager.get(), &listener); }},
      {"EntityResolver::ResolveCloneGroupId", [&] { strict.ResolveCloneGroupId(parentId); }},
  };
  // All cases run on the same manager, so each failure must also leave it usable for the next one.
  // The checks are EXPECTs, which lets the remaining operations run after one has failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Made anew for each case and before the call, so the counts start from zero and take in
    // nothing logged while the notebooks were opened.
    Testing::RecordedLog log;
    EXPECT_THROW(c.call(), KestrinCoreException);
    int naming = 0;
    for (const std::string& text : log.texts) {
      // The name must stand at the very start: "NoteRepository::CountChildNotes exception: "
      // followed by the reason counts, the same words further into a line do not.
      if (text.find(std::string(c.operation) + " exception: ") == 0) ++naming;
    }
    EXPECT_EQ(naming, 1);
    // An operation may call others that have a guard too. Were an inner one to log as well, the
    // naming count would still be 1 but the total 2, so both are checked.
    EXPECT_EQ(log.texts.size(), 1u);
  }
}

}  // namespace
}  // namespace KestrinCore

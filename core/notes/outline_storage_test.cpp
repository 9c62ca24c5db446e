// Outlines, the note repository and the built-in note templates of a notebook opened through
// the entity manager factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/attribute_value_map.h"
#include "api/exceptions.h"
#include "api/form.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/system_attributes.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/default_note_templates.h"
#include "notes/note_mapper.h"
#include "notes/outline_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::DomainEventCounter;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::SessionOf;

using Testing::kSection;

// Fixture for tests on a real notebook file. Each test gets a file of its own with the section
// kSection added, makes notes through that section's outline, and checks them through the
// repository or by SQL on the same session. None of the helpers commits, so each test decides when
// its pending notes are written.
class OutlineStorageTest : public ::testing::Test {
 protected:
  OutlineStorageTest() : manager(OpenNotebook(folder.File("outline.knb"))) {
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
  }
  Outline& SectionOutline() { return *manager->GetOutline(PocoUuid(kSection)); }
  NoteRepository& Notes() { return *manager->GetNoteRepository(); }
  // Appends the note last under the parent, or last at the top level when the parent is null. The
  // note and its title stay pending until the test commits or something flushes.
  Note* Add(const std::string& title, Note* parent = nullptr) {
    Outline& outline = SectionOutline();
    Note* note = parent ? outline.AddLastChild(parent) : outline.AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    return note;
  }
  // "title:depth" in tree order, through the repository.
  std::vector<std::string> Tree(const std::string& sectionId = kSection) {
    // The null second id asks for the section's whole tree, so top-level notes come out at depth
    // 0.
    DestroyingPtr<Enumerator<const TreeItem*>> items(
        Notes().GetTreeItems(PocoUuid(sectionId), NullUuid()));
    std::vector<std::string> walked;
    while (items->MoveNext()) {
      // The title comes from the note object and the depth from the tree item, so one comparison
      // covers both the notes and the tree query.
      Note* note = Notes().Find(items->GetCurrent()->GetId());
      walked.push_back(std::string(note->GetTitle().c_str()) + ":" +
                       std::to_string(items->GetCurrent()->GetDepth()));
    }
    return walked;
  }
  // Reads "title id" straight from the tables in path order, so only written templates show. The
  // joins are inner ones: a template without a title value yields no line.
  std::vector<std::string> TemplateRows() {
    return QueryColumn(SessionOf(*manager),
                       "SELECT av.text_value || ' ' || n.id FROM tree t JOIN note n ON n.id = "
                       "t.id JOIN attribute_value av ON av.note_id = n.id AND av.attribute_id = '" +
                           UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)) +
                           "' WHERE t.section_id = '" + UuidToStdString(GetTemplatesSectionId()) +
                           "' ORDER BY t.path");
  }

  // Must stay declared before manager, whose initializer asks it for the file path. Destruction
  // runs the other way, so the manager goes before the folder that holds its file.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
};

TEST_F(OutlineStorageTest, NotesGoWhereTheOutlinePutsThem) {
  Note* a = Add("A");
  Note* b = Add("B");
  Add("A2", a);
  // A2 is already there, so A1 has to land in front of it although it is made later.
  SectionOutline().AddFirstChild(a)->SetTitle(StringImpl("A1"));
  SectionOutline().AddAfter(a)->SetTitle(StringImpl("after A"));
  SectionOutline().AddBefore(a)->SetTitle(StringImpl("before A"));
  CommitOrFail(*manager);
  EXPECT_EQ(Tree(),
            (std::vector<std::string>{"before A:0", "A:0", "A1:1", "A2:1", "after A:0", "B:0"}));
  // B leaves the top level and goes behind A2: its depth turns from 0 to 1, and "after A" becomes
  // the last top-level note.
  SectionOutline().MoveToLastChild(b, a);
  CommitOrFail(*manager);
  EXPECT_EQ(Tree(),
            (std::vector<std::string>{"before A:0", "A:0", "A1:1", "A2:1", "B:1", "after A:0"}));
  EXPECT_EQ(UuidToStdString(b->GetOutline()->GetSectionId()), kSection);
  EXPECT_EQ(Notes().GetLevelForNote(b->GetId()), 1);
}

TEST_F(OutlineStorageTest, ANoteIsNeverMovedUnderItsOwnBranch) {
  Note* a = Add("A");
  Note* child = Add("child", a);
  Note* grandchild = Add("grandchild", child);
  CommitOrFail(*manager);
  // Each of these as the new parent would put A in its own chain of parents. Under grandchild the
  // chain would run A, grandchild, child, A and never reach the top level.
  for (Note* target : {a, child, grandchild}) {
    EXPECT_THROW(SectionOutline().MoveToLastChild(a, target), std::exception);
    EXPECT_THROW(SectionOutline().MoveToFirstChild(a, target), std::exception);
  }
  // The new parent is implied here: a place before grandchild is a place under child, which lies
  // in A's branch.
  EXPECT_THROW(SectionOutline().MoveBefore(a, grandchild), std::exception);
  // The note's own parent setter refuses the same, before anything changes.
  for (Note* parent : {a, child, grandchild}) {
    EXPECT_THROW(a->SetParent(*parent), InvalidArgumentException);
  }
  // Committing after the refusals shows that none of them left a pending change behind.
  CommitOrFail(*manager);
  EXPECT_EQ(Tree(), (std::vector<std::string>{"A:0", "child:1", "grandchild:2"}));
}

TEST_F(OutlineStorageTest, QueriesSeePendingNotesAndPathsFollowPositions) {
  Note* a = Add("A");
  // No commit comes before this count, so the query itself has to take the pending note into
  // account.
  EXPECT_EQ(Notes().CountNotesInSection(PocoUuid(kSection)), 1u);
  EXPECT_EQ(Notes().CountChildNotes(a->GetId()), 0u);
  Add("child", a);
  EXPECT_EQ(Notes().CountChildNotes(a->GetId()), 1u);
  EXPECT_TRUE(Notes().HasNestedNotes(PocoUuid(kSection)));
  // Changes the row past the note object, so the path below has to come from the row. A's row must
  // be in the table by now, which the queries above have brought about.
  Testing::Execute(SessionOf(*manager), "UPDATE note SET position = 12 WHERE id = '" +
                                            UuidToStdString(a->GetId()) + "'");
  DestroyingPtr<String> path(Notes().GetTreePath(a->GetId()));
  // The position is padded with dots to ten characters. A dot sorts before the digits, so paths
  // compare as text in number order: ".........9" comes before "........12".
  EXPECT_STREQ(path->c_str(), "........12");
  // Every note: the two here and the four built-in templates.
  DestroyingPtr<Enumerator<Note*>> all(Notes().GetAllNotes());
  std::vector<Note*> found;
  while (all->MoveNext()) found.push_back(all->GetCurrent());
  EXPECT_EQ(found.size(), 6u);
  // Pointers are compared, so the enumerator has to yield the A that is already loaded, not a
  // second object for the same row.
  EXPECT_NE(std::find(found.begin(), found.end(), a), found.end());
}

TEST_F(OutlineStorageTest, ANewNoteRaisesOnlyItsAddition) {
  DomainEventCounter events(*manager, {DomainEventKind::NoteAdded, DomainEventKind::NoteChanged,
                                       DomainEventKind::NoteTreePositionChanged});
  Note* note = Add("first");
  // The title is set twice before the first commit, which still has to count as one addition and
  // no change.
  note->SetTitle(StringImpl("renamed"));
  CommitOrFail(*manager);
  EXPECT_EQ(events.Count(DomainEventKind::NoteAdded), 1);
  EXPECT_EQ(events.Count(DomainEventKind::NoteChanged), 0);
  EXPECT_EQ(events.Count(DomainEventKind::NoteTreePositionChanged), 0);
  // Zeroes the counts so that the second commit is judged alone; the note is stored by then, and
  // the same kind of edit now counts as a change.
  events.Reset();
  note->SetTitle(StringImpl("written"));
  CommitOrFail(*manager);
  EXPECT_EQ(events.Count(DomainEventKind::NoteChanged), 1);
  EXPECT_EQ(events.Count(DomainEventKind::NoteAdded), 0);
}

TEST_F(OutlineStorageTest, ClonesTakeEveryChangeButKeepTheirCreatedAndLegacyId) {
  Note* source = Add("source");
  Note* clone = Add("clone");
  CommitOrFail(*manager);
  source->AddClone(*clone);
  CommitOrFail(*manager);
  EXPECT_STREQ(clone->GetTitle().c_str(), "source");
  const DestroyingPtr<Value> created(CreateDateTimeValue(1000));
  // Set on the clone alone: the value must not spread to the source, nor be replaced when the
  // source changes next.
  clone->GetAttributeValueMap().SetSystemValue(*created, SystemAttribute::Created);
  // A kept value goes to a member that has none, never over one it has.
  const DestroyingPtr<Value> seven(CreateNumberValue(7));
  clone->GetAttributeValueMap().SetSystemValue(*seven, SystemAttribute::LegacyId);
  // The two members now hold 7 and 8. Were this value shared as the title is, one number would
  // replace the other at the commit.
  const DestroyingPtr<Value> eight(CreateNumberValue(8));
  source->GetAttributeValueMap().SetSystemValue(*eight, SystemAttribute::LegacyId);
  CommitOrFail(*manager);

  source->SetTitle(StringImpl("changed"));
  CommitOrFail(*manager);
  EXPECT_STREQ(clone->GetTitle().c_str(), "changed");
  EXPECT_EQ(clone->GetCreated(), 1000);
  EXPECT_NE(source->GetCreated(), 1000);
  const AttributeValueMap& kept = clone->GetAttributeValueMap();
  EXPECT_TRUE(kept.GetSystemValue(SystemAttribute::LegacyId)->Equals(*seven));
  EXPECT_TRUE(
      source->GetAttributeValueMap().GetSystemValue(SystemAttribute::LegacyId)->Equals(*eight));
  // Moving one member moves only that one.
  SectionOutline().MoveBefore(clone, source);
  CommitOrFail(*manager);
  // Both notes have the same title, so this shows only that both are still at the top level. The
  // stored positions tell which one moved.
  EXPECT_EQ(Tree(), (std::vector<std::string>{"changed:0", "changed:0"}));
  EXPECT_LT(Notes().GetStoredPosition(clone->GetId()), Notes().GetStoredPosition(source->GetId()));
}

TEST_F(OutlineStorageTest, TheBuiltInTemplatesAreMadeOnceInTheirOrder) {
  // Read before the test makes anything: opening the notebook has already created and written the
  // templates.
  const std::vector<std::string> made = TemplateRows();
  std::vector<std::string> expected;
  // The number is the index of the template's id, not its place: "Note" comes first in the section
  // but has index 2.
  for (auto [title, index] :
       {std::pair{"Note", 2}, {"Bookmark", 0}, {"External Document", 1}, {"Task", 3}}) {
    expected.push_back(std::string(title) + " " + UuidToStdString(GetSystemTemplateId(index)));
  }
  EXPECT_EQ(made, expected);

  auto& templates = dynamic_cast<OutlineImpl&>(*manager->GetOutline(GetTemplatesSectionId()));
  // All four templates exist, so this call must add nothing.
  CreateMissingDefaultNoteTemplates(templates);
  CommitOrFail(*manager);
  EXPECT_EQ(TemplateRows(), expected);

  // A template whose row went is made again, with its id, as the last one.
  manager->ClearCache();
  // The row is deleted by SQL, past the unit of work. The cache is cleared first because a
  // template still held in memory could pass for an existing one.
  Testing::Execute(SessionOf(*manager),
                   "DELETE FROM note WHERE id = '" + UuidToStdString(GetSystemTemplateId(0)) + "'");
  CreateMissingDefaultNoteTemplates(templates);
  CommitOrFail(*manager);
  // expected[1] is "Bookmark", the deleted template with id index 0. It goes from second place to
  // last, and the other three keep their order.
  EXPECT_EQ(TemplateRows(),
            (std::vector<std::string>{expected[0], expected[2], expected[3], expected[1]}));

  Note* task = Notes().Find(GetSystemTemplateId(3));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(UuidToStdString(task->GetFormId()), UuidToStdString(GetSystemFormId(1)));
  EXPECT_EQ(UuidToStdString(task->GetPrimaryAttributeId()),
            UuidToStdString(GetSystemAttributeId(SystemAttribute::NoteContent)));
  // A template from before "Recurring" existed gets its empty value.
  task->GetAttributeValueMap().RemoveSystemValue(SystemAttribute::Recurring);
  AddMissingDefaultNoteTemplateValues(templates);
  // Presence and emptiness are checked apart: the note must have the value, and that value must be
  // null.
  EXPECT_TRUE(task->HasSystemValue(SystemAttribute::Recurring));
  EXPECT_TRUE(task->GetAttributeValueMap().GetSystemValue(SystemAttribute::Recurring)->IsNull());
}

// Appends read no sibling while only they change the note rows; anything else that moves,
// removes or promotes rows in the same transaction, or the end of one, must show in the next
// append's place: one after the largest top-level position, as the rows have it.
TEST_F(OutlineStorageTest, AppendsFollowRowsThatChangedBesideThem) {
  Poco::Data::Session& session = SessionOf(*manager);
  // Looks at the rows only, so a note that is still pending does not count.
  const auto lastTopLevel = [&] {
    const std::vector<std::string> last = QueryColumn(
        session, "SELECT MAX(position) FROM note WHERE parent_id IS NULL AND section_id = '" +
                     kSection + "'");
    return std::stoull(last.at(0));
  };
  // The flush writes the note within the open transaction, so the position read next is the one in
  // its row.
  const auto appendedAt = [&] {
    Note* note = Add("appended");
    manager->Flush();
    return Notes().GetStoredPosition(note->GetId());
  };
  manager->BeginTransaction();
  Add("A");
  Note* parent = Add("B");
  for (int i = 0; i < 4; ++i) Add("child", parent);
  const std::string parentId = UuidToStdString(parent->GetId());
  appendedAt();

  struct Case {
    const char* what;
    std::string sql;
  };
  // The cases run in this order on the same rows, each starting from what the one before it and
  // its append left.
  const Case cases[] = {
      {"a sibling moved to the end",
       "UPDATE note SET position = 900000 WHERE parent_id IS NULL AND position = 1024"},
      {"children promoted by their parent's deletion",
       "DELETE FROM note WHERE id = '" + parentId + "'"},
      {"the last sibling deleted",
       "DELETE FROM note WHERE id = (SELECT id FROM note WHERE parent_id IS NULL ORDER BY "
       "position DESC LIMIT 1)"},
  };
  for (const Case& change : cases) {
    Testing::Execute(session, change.sql);
    // Read after the change and before the append. With the last note at 900000, for example, the
    // append has to land at 900000 plus one step.
    const uint64_t last = lastTopLevel();
    EXPECT_EQ(appendedAt(), last + NoteMapper::kPositionStep) << change.what;
  }
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);

  const uint64_t committed = lastTopLevel();
  manager->BeginTransaction();
  // These two appends move the next place on by two steps, and the rollback has to take that back.
  // Otherwise the append after it would land three steps past committed instead of one.
  appendedAt();
  appendedAt();
  manager->Rollback();
  CommitOrFail(*manager);
  manager->BeginTransaction();
  EXPECT_EQ(appendedAt(), committed + NoteMapper::kPositionStep) << "after a rollback";
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
}

TEST_F(OutlineStorageTest, AppendedNotesWaitForTheCommitAndKeepTheirOrder) {
  // Counts on the session, past the repository, whose own queries take pending notes into account
  // and would spoil the check.
  const auto rowsInSection = [&] {
    return QueryColumn(SessionOf(*manager),
                       "SELECT COUNT(*) FROM note WHERE section_id = '" + kSection + "'")
        .at(0);
  };
  manager->BeginTransaction();
  Note* a = Add("A");
  Add("A1", a);
  Note* b = Add("B");
  Add("B1", b);
  // Made after B and B1, yet it belongs behind A1, so the order of appends has to be kept for each
  // parent apart.
  Add("A2", a);
  // Appends under parents made here ask for no stored position, so nothing is written early.
  EXPECT_EQ(rowsInSection(), "0");
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Tree(), (std::vector<std::string>{"A:0", "A1:1", "A2:1", "B:0", "B1:1"}));

  // Between appends under a stored parent: a removed append, a note placed before the first
  // child, a write of the pending notes and a rollback.
  manager->BeginTransaction();
  Notes().Remove(Add("removed", a));
  Add("A3", a);
  // A0 goes in front of A1, but the append after it must still land behind A3, not behind A0.
  SectionOutline().AddFirstChild(a)->SetTitle(StringImpl("A0"));
  Add("A4", a);
  // Writes the pending notes in the middle of the transaction, so A5 has to continue behind A4 as
  // a stored row.
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  Add("A5", a);
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  manager->BeginTransaction();
  // Takes the place behind A5 only until the rollback; A6 then has to follow A5 directly.
  Add("rolled back", a);
  manager->Rollback();
  manager->BeginTransaction();
  Add("A6", a);
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Tree(), (std::vector<std::string>{"A:0", "A0:1", "A1:1", "A2:1", "A3:1", "A4:1", "A5:1",
                                              "A6:1", "B:0", "B1:1"}));
}

}  // namespace
}  // namespace KestrinCore

/*
 * Checks how notes travel between memory and the note and attribute_value tables. Most tests
 * change notes through the fixture, call Commit so that the mapper writes them, and then compare
 * the raw rows with what the note objects report. Wanted positions are only hints: the stored
 * position is chosen at the commit, which is why the expected numbers differ from the ones passed
 * in. Ids are copied into PocoUuid objects early, so a row can still be queried after its note was
 * removed or the notebook reopened.
 */
#include "notes/note_mapper.h"

#include <string>
#include <vector>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include "api/user.h"
#include "base/user_impl.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "value_types/json_forms.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::QueryColumn;
using Testing::QueryText;

class NoteMapperTest : public ::testing::Test {
 protected:
  std::string Row(const Uuid& id) {
    return QueryText(fixture.Session(),
                     "SELECT section_id || '|' || coalesce(parent_id, '<null>') || '|' || "
                     "position FROM note WHERE id = '" +
                         UuidToStdString(id) + "'");
  }
  // Goes through Find, so a note already in memory comes back as the same object; the mapper's own
  // Load is a different call. The cast passes a null result through.
  Note* Load(const Uuid& id) { return dynamic_cast<Note*>(fixture.Mapper().Find(id)); }
  std::string Section() { return fixture.sectionId.ToStdString(); }

  NotebookFixture fixture;
};

TEST_F(NoteMapperTest, NewNotesReachTheirRowsAtTheNextCommit) {
  NoteImpl* first = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  // The quote, the braces and the percent sign would each break the title if it were written into
  // SQL text or into a FormatSql pattern instead of being bound.
  first->SetTitle(StringImpl("it's {note} 100% done"));
  const PocoUuid firstId(first->GetId());
  EXPECT_EQ(Row(firstId), "<none>");
  fixture.Commit();
  EXPECT_EQ(Row(firstId), Section() + "|<null>|1024");

  // The last position is 1024 here, so the wanted 1025 lies past the end and the new note gets
  // 1024 + 1024 = 2048. The child is the first under its own parent and starts again at 1024.
  const uint64_t last = fixture.Mapper().GetMaxChildPosition(NullUuid(), fixture.sectionId);
  NoteImpl* second = fixture.AddNote(fixture.sectionId, NullUuid(), last + 1);
  NoteImpl* child = fixture.AddNote(fixture.sectionId, firstId, 0);
  const PocoUuid secondId(second->GetId());
  const PocoUuid childId(child->GetId());
  fixture.Commit();
  EXPECT_EQ(Row(secondId), Section() + "|<null>|2048");
  EXPECT_EQ(Row(childId), Section() + "|" + firstId.ToStdString() + "|1024");

  // From here on the notes have to come from their rows, so the checks cover reading as well as
  // writing.
  fixture.Reopen();
  Note* loaded = Load(firstId);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetTitle().c_str(), "it's {note} 100% done");
  EXPECT_EQ(loaded->GetPosition(), 1024u);
  Note* loadedChild = Load(childId);
  ASSERT_NE(loadedChild, nullptr);
  // Compares pointers: the parent reached through the child must be the very object that Find
  // returned, not a second copy. A top-level note has a root object as its parent, not null.
  EXPECT_EQ(loadedChild->GetParent(), loaded);
  EXPECT_TRUE(loaded->GetParent()->IsRoot());
  EXPECT_EQ(loaded->GetOutline()->GetSectionId().IsNull(), false);
}

TEST_F(NoteMapperTest, ANoteWhoseParentIsGoneIsWrittenAtTheTopLevel) {
  NoteImpl* sibling = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  fixture.Commit();
  // A default-constructed PocoUuid is a fresh id, so this parent has no row. The note is written
  // with a null parent and placed after its new sibling: 1024 + 1024 = 2048.
  NoteImpl* orphan = fixture.AddNote(fixture.sectionId, PocoUuid(), 5000);
  const PocoUuid id(orphan->GetId());
  fixture.Commit();
  EXPECT_EQ(Row(id), Section() + "|<null>|2048");
  // Covers the update path with the parent still absent. Wanting 0 puts the note before the
  // sibling at 1024, halfway to zero, which is 512. The sibling keeps its number.
  orphan->SetNewPosition(0);
  fixture.Commit();
  EXPECT_EQ(Row(id), Section() + "|<null>|512");
  EXPECT_EQ(sibling->GetPosition(), 1024u);
}

TEST_F(NoteMapperTest, InsertWithoutAWantedPositionWritesNothing) {
  NoteImpl note(PocoUuid(), fixture.EntityManager().GetOutline(fixture.sectionId), NullUuid());
  // Takes the wanted position away, so the insert has nothing to place the note by. Both counts
  // below must be 0: the exception has to come before the note row and before any value row.
  note.TakeNewPosition();
  EXPECT_THROW(fixture.Mapper().InsertNoteRow(note), Poco::NullValueException);
  EXPECT_EQ(Testing::QueryInteger(fixture.Session(), "SELECT count(*) FROM note"), 0);
  EXPECT_EQ(Testing::QueryInteger(fixture.Session(), "SELECT count(*) FROM attribute_value"), 0);
}

TEST_F(NoteMapperTest, UpdatesRewriteValuesAndMoveRows) {
  NoteImpl* note = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  note->SetTitle(StringImpl("before"));
  note->SetComment(StringImpl("gone later"));
  const PocoUuid id(note->GetId());
  fixture.Commit();
  // Shares the section with the note under test, so that its unchanged row shows that a move
  // touches no neighbour.
  NoteImpl* other = fixture.AddNote(fixture.sectionId, NullUuid(), 5000);
  fixture.Commit();
  const std::string otherRow = Row(other->GetId());

  // Counts the writes of note rows.
  Testing::Execute(fixture.Session(), "CREATE TEMP TABLE note_writes(id TEXT)");
  // The trigger fires for each updated row even when the new column values equal the old ones, so
  // a needless rewrite would be counted too.
  Testing::Execute(fixture.Session(),
                   "CREATE TEMP TRIGGER note_written AFTER UPDATE ON note BEGIN INSERT INTO "
                   "note_writes VALUES(new.id); END");
  auto* loaded = dynamic_cast<NoteImpl*>(Load(id));
  loaded->SetTitle(StringImpl("after"));
  loaded->GetAttributeValueMap().RemoveSystemValue(SystemAttribute::Comment);
  fixture.Commit();
  EXPECT_EQ(Row(id), Section() + "|<null>|1024");
  // Only values changed: the note's own row is not written again.
  EXPECT_EQ(QueryText(fixture.Session(), "SELECT count(*) FROM note_writes"), "0");
  // One text proves two things: the old title was replaced rather than kept beside the new one,
  // and the removed comment lost its row.
  EXPECT_EQ(QueryColumn(fixture.Session(),
                        "SELECT text_value FROM attribute_value WHERE note_id "
                        "= '" +
                            id.ToStdString() + "' AND text_value IS NOT NULL"),
            std::vector<std::string>{"after"});

  // Into the other section's top level: the section and the position change with the row.
  loaded->SetOutline(fixture.EntityManager().GetOutline(fixture.otherSectionId));
  // The other section is empty, so a wanted 0 gives the first position, 1024. The write count of 1
  // below shows that section and position went out in one update.
  loaded->SetNewPosition(0);
  fixture.Commit();
  EXPECT_EQ(Row(id), fixture.otherSectionId.ToStdString() + "|<null>|1024");
  EXPECT_EQ(Row(other->GetId()), otherRow);
  EXPECT_EQ(QueryText(fixture.Session(), "SELECT count(*) FROM note_writes"), "1");
}

TEST_F(NoteMapperTest, MovingWithinTheParentCountsTheOwnRow) {
  // One commit each: the order in which one commit inserts new notes is not fixed.
  NoteImpl* a = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  fixture.Commit();
  NoteImpl* b = fixture.AddNote(fixture.sectionId, NullUuid(), 1025);
  fixture.Commit();
  // The move below relies on b standing after a, so the test stops here if it does not.
  ASSERT_EQ(b->GetPosition(), 2048u);
  // Before a again: wanted is a's position.
  b->SetNewPosition(a->GetPosition());
  fixture.Commit();
  EXPECT_EQ(b->GetPosition(), 512u);
}

TEST_F(NoteMapperTest, DeletingAParentLeavesItsChildrenAtTheTop) {
  NoteImpl* parent = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  const PocoUuid parentId(parent->GetId());
  NoteImpl* child = fixture.AddNote(fixture.sectionId, parentId, 0);
  const PocoUuid childId(child->GetId());
  fixture.Commit();
  // Only the parent is registered. The child's row must still lose its parent id while keeping its
  // section and its position 1024.
  fixture.UnitOfWork().RegisterRemoved(parent);
  fixture.Commit();
  EXPECT_EQ(Row(parentId), "<none>");
  EXPECT_EQ(Row(childId), Section() + "|<null>|1024");
  EXPECT_EQ(Testing::QueryInteger(fixture.Session(),
                                  "SELECT count(*) FROM attribute_value WHERE note_id = '" +
                                      parentId.ToStdString() + "'"),
            0);
}

TEST_F(NoteMapperTest, LoadRefusesRowsWithPendingChangesAndFindUsesTheIdentityMap) {
  NoteImpl* note = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  const PocoUuid id(note->GetId());
  fixture.Commit();
  EXPECT_EQ(Load(id), note);
  fixture.UnitOfWork().RegisterRemoved(note);
  // The row is still in the table, as nothing was committed after RegisterRemoved. Returning it
  // would bring back a note that is about to be deleted.
  EXPECT_EQ(fixture.Mapper().Load(id), nullptr);
  EXPECT_EQ(fixture.Mapper().Find(PocoUuid()), nullptr);
}

TEST_F(NoteMapperTest, ChangeNoteIdKeepsValuesAndChildren) {
  NoteImpl* parent = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  parent->SetTitle(StringImpl("kept"));
  const PocoUuid oldId(parent->GetId());
  NoteImpl* child = fixture.AddNote(fixture.sectionId, oldId, 0);
  const PocoUuid childId(child->GetId());
  fixture.Commit();
  fixture.Reopen();
  const PocoUuid newId;
  // ChangeNoteId is called directly and not through a commit of the unit of work, so the test
  // opens and closes the transaction itself.
  Testing::Execute(fixture.Session(), "BEGIN");
  fixture.Mapper().ChangeNoteId(oldId, newId);
  Testing::Execute(fixture.Session(), "COMMIT");
  EXPECT_EQ(Row(childId), Section() + "|" + newId.ToStdString() + "|1024");
  Note* renamed = Load(newId);
  ASSERT_NE(renamed, nullptr);
  EXPECT_STREQ(renamed->GetTitle().c_str(), "kept");
  EXPECT_EQ(Load(oldId), nullptr);
}

TEST_F(NoteMapperTest, LookupsOfFirstNotesClonesUsersAndCounts) {
  NoteMapper& mapper = fixture.Mapper();
  EXPECT_EQ(mapper.FindFirstTopLevelNote(fixture.sectionId), nullptr);
  NoteImpl* later = fixture.AddNote(fixture.sectionId, NullUuid(), 5000);
  // Committed on its own so that this note is alone and gets 1024; the next one, wanting 0, then
  // gets 512.
  fixture.Commit();
  NoteImpl* first = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  NoteImpl* alone = fixture.AddNote(fixture.otherSectionId, NullUuid(), 0);
  const PocoUuid group;
  later->SetCloneGroupId(group);
  first->SetCloneGroupId(group);
  alone->SetCloneGroupId(PocoUuid());
  fixture.Commit();
  EXPECT_EQ(later->GetPosition(), 1024u);
  EXPECT_EQ(first->GetPosition(), 512u);
  EXPECT_EQ(mapper.FindFirstTopLevelNote(fixture.sectionId), first);
  EXPECT_EQ(mapper.CountTopLevelNotes(), 3u);

  // GetClones leaves out the note it is asked about, so a group of two gives one id.
  // GetCloneGroupNoteIds includes it, so a group of one still gives one id.
  DestroyingPtr<VectorList<Uuid*, DestroyReleasePolicy>> clones(mapper.GetClones(first->GetId()));
  ASSERT_EQ(clones->GetCount(), 1);
  EXPECT_TRUE(PocoValueOf(*clones->Get(0)) == PocoValueOf(later->GetId()));
  EXPECT_EQ(mapper.GetCloneGroupNoteIds(alone->GetId()),
            std::vector<std::string>{UuidToStdString(alone->GetId())});
  EXPECT_EQ(mapper.GetNotesWithUnsharedCloneGroup(),
            std::vector<std::string>{UuidToStdString(alone->GetId())});
  alone->SetCloneGroupId(NullUuid());
  fixture.Commit();
  using IdList = VectorList<Uuid*, DestroyReleasePolicy>;
  // Without a clone group the result is an empty list, not null, and the caller still has to
  // destroy it.
  EXPECT_EQ(DestroyingPtr<IdList>(mapper.GetClones(alone->GetId()))->GetCount(), 0);

  EXPECT_EQ(mapper.GetNoteUser(first->GetId()), nullptr);
  const PocoUuid userId;
  Testing::Execute(fixture.Session(), "INSERT INTO user_note VALUES ('" + userId.ToStdString() +
                                          "', '{\"un\":\"ann\",\"mn\":\"box\"}', '" +
                                          UuidToStdString(first->GetId()) + "', 0)");
  DestroyingPtr<User> user(mapper.GetNoteUser(first->GetId()));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(PocoValueOf(user->GetId()) == userId.GetPocoUuid());
  // This user has a fresh id and no user_note row, so the row of "ann" counts as another user's.
  DestroyingPtr<User> someoneElse(CreateUserFromJson(PocoUuid(), "{\"un\":\"bob\",\"mn\":\"x\"}"));
  SetCollection<Uuid*, NoReleasePolicy>* others = mapper.GetNotesOfOtherUsers(*someoneElse);
  ASSERT_EQ(others->GetCount(), 1);
  // NoReleasePolicy means the set does not free its elements: the ids have to be destroyed one by
  // one, before the set that leads to them.
  for (Uuid* id : others->Items()) id->Destroy();
  others->Destroy();
  SetCollection<Uuid*, NoReleasePolicy>* none = mapper.GetNotesOfOtherUsers(*user);
  EXPECT_EQ(none->GetCount(), 0);
  none->Destroy();
}

}  // namespace
}  // namespace KestrinCore

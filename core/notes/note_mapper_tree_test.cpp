/*
 * Checks the mapper's questions about the note tree against small trees written straight into the
 * tables. Add and Title insert rows without creating note objects, so positions are exactly as
 * given and broken trees can be built too. Each test then calls the mapper and compares levels,
 * paths, places or titles, in two cases also with SQL queries of its own. Bad input is expected to
 * give a plain result, such as 0, an empty path or an empty object, rather than an error.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "api/large_object.h"
#include "api/object_deleter.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::NotebookFixture;
using Testing::NoteId;
using Testing::QueryText;

class NoteTreeQueriesTest : public ::testing::Test {
 protected:
  // Note n in the section under parent p (0: top level) at the position.
  void Add(int n, int parent, uint64_t position, const Uuid* section = nullptr) {
    // The position is stored as passed, without the spacing that a commit applies to new notes.
    fixture.InsertNoteRow(NoteId(n), section ? *section : fixture.sectionId,
                          parent == 0 ? "" : NoteId(parent), position);
  }
  // The title goes into the text column of attribute_value, which is where GetAncestorTitlePath
  // reads it from.
  void Title(int n, const std::string& title) {
    fixture.Mapper().InsertValueRow(UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)),
                                    NoteId(n), title, {}, {}, {}, {});
  }
  NoteMapper& Mapper() { return fixture.Mapper(); }
  static PocoUuid Id(int n) { return PocoUuid(NoteId(n)); }

  NotebookFixture fixture;
};

TEST_F(NoteTreeQueriesTest, LevelsPathsAndPlacesFollowTheTree) {
  // A(1024) holding A1(1024) with A1a(1), A2(2048); B(2048).
  Add(1, 0, 1024);
  Add(2, 1, 1024);
  Add(3, 1, 2048);
  Add(4, 0, 2048);
  Add(5, 2, 1);
  struct Case {
    int note;
    int32_t level;
    std::string path;
    uint32_t place;
  };
  // Each level adds ten characters, the position padded on the left with dots: note 5 has 1024,
  // 1024 and 1. A dot sorts before the digits and a parent's path is a prefix of its child's, so
  // text order is tree order. The place counts the paths up to the note's own, hence 4 for note 3.
  // Note 99 has level 0 because the walk starts from the id itself, row or not.
  const Case cases[] = {
      {1, 0, "......1024", 1},
      {2, 1, "......1024......1024", 2},
      {5, 2, "......1024......1024.........1", 3},
      {3, 1, "......1024......2048", 4},
      {4, 0, "......2048", 5},
      {99, 0, "", 0},  // no row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mapper().GetLevelForNote(Id(c.note)), c.level) << c.note;
    EXPECT_EQ(Mapper().GetTreePath(Id(c.note)), c.path) << c.note;
    EXPECT_EQ(Mapper().GetNoteTreePosition(Id(c.note), fixture.sectionId), c.place) << c.note;
    // The view builds its paths separately from GetTreePath. The two must agree, since places are
    // counted by the view's paths.
    if (!c.path.empty()) {
      EXPECT_EQ(
          QueryText(fixture.Session(), "SELECT path FROM tree WHERE id = '" + NoteId(c.note) + "'"),
          c.path);
    }
  }
  // Note 1 exists, but places are counted only among the rows of the section asked for, and that
  // one is empty.
  EXPECT_EQ(Mapper().GetNoteTreePosition(Id(1), fixture.otherSectionId), 0u);
  EXPECT_EQ(Mapper().GetMaxDepth(), 2u);
}

TEST_F(NoteTreeQueriesTest, ALevelThreeNoteHasAThirtyCharacterPath) {
  Add(1, 0, 5);
  Add(2, 1, 7);
  Add(3, 2, 1024);
  EXPECT_EQ(Mapper().GetTreePath(Id(3)), ".........5.........7......1024");
}

TEST_F(NoteTreeQueriesTest, MaxDepthOfFlatAndEmptyNotebooksIsZero) {
  // MAX over no rows is null, which the mapper turns into 0.
  EXPECT_EQ(Mapper().GetMaxDepth(), 0u);
  Add(1, 0, 1);
  Add(2, 0, 2, &fixture.otherSectionId);
  EXPECT_EQ(Mapper().GetMaxDepth(), 0u);
  // The deepest note is now in the other section: the depth is taken over the whole notebook.
  Add(3, 2, 1, &fixture.otherSectionId);
  EXPECT_EQ(Mapper().GetMaxDepth(), 1u);
}

TEST_F(NoteTreeQueriesTest, AncestorTitlesRunFromTheTopDownToTheParent) {
  Add(1, 0, 1);
  Add(2, 1, 1);
  Add(3, 2, 1);
  Title(1, "Projects");
  Title(2, "Work");
  Title(3, "Task");
  // The walk climbs from the note and puts each ancestor in front: first "Work", then "Projects"
  // before it. The note's own title is never part of the path.
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(3), "\\"), "Projects\\Work");
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(2), "\\"), "Projects");
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(1), "\\"), "");
  // The separator is the caller's text, quotes and all.
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(3), "' / "), "Projects' / Work");
  // An ancestor without a title row ends the walk before the top: no path at all.
  Add(4, 3, 1);
  // Note 4 has no title, so the join finds no row for it and the walk stops at note 5. Only a walk
  // that reached a note without a parent gives a path.
  Add(5, 4, 1);
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(5), "\\"), "");
}

TEST_F(NoteTreeQueriesTest, AParentCycleEndsEveryWalk) {
  // 1 -> 2 -> 3 -> 1, and 4 under 3: none of them reaches the top.
  Execute(fixture.Session(), "BEGIN");
  // Row 1 names note 3 as its parent before row 3 exists. Adding all four rows in one transaction
  // makes every parent present by the COMMIT.
  Add(1, 3, 1);
  Add(2, 1, 1);
  Add(3, 2, 1);
  Add(4, 3, 1);
  Execute(fixture.Session(), "COMMIT");
  // All four notes get titles, so the title walk is ended by its depth limit and not by a missing
  // title.
  for (int n : {1, 4}) {
    Title(n, "t" + std::to_string(n));
  }
  Title(2, "t2");
  Title(3, "t3");
  const int32_t level = Mapper().GetLevelForNote(Id(4));
  EXPECT_GT(level, 0);
  EXPECT_LE(level, NoteMapper::kMaxTreeWalkDepth);
  // The walk keeps one ten-character piece for each depth from 0 to kMaxTreeWalkDepth, which makes
  // one piece more than the limit.
  EXPECT_LE(Mapper().GetTreePath(Id(4)).size(), 10u * (NoteMapper::kMaxTreeWalkDepth + 1));
  EXPECT_EQ(Mapper().GetAncestorTitlePath(Id(4), "\\"), "");
  // The view starts at top-level notes, and none of these is one, so it holds no rows: both the
  // place and the depth are 0.
  EXPECT_EQ(Mapper().GetNoteTreePosition(Id(4), fixture.sectionId), 0u);
  EXPECT_EQ(Mapper().GetMaxDepth(), 0u);
}

TEST_F(NoteTreeQueriesTest, ChildAndNestingChecks) {
  EXPECT_TRUE(Mapper().HasOnlyTopLevelNotes(fixture.sectionId));
  Add(1, 0, 1);
  EXPECT_TRUE(Mapper().HasOnlyTopLevelNotes(fixture.sectionId));
  EXPECT_FALSE(Mapper().HasChildNotes(Id(1)));
  Add(2, 1, 1);
  EXPECT_FALSE(Mapper().HasOnlyTopLevelNotes(fixture.sectionId));
  EXPECT_TRUE(Mapper().HasOnlyTopLevelNotes(fixture.otherSectionId));
  EXPECT_TRUE(Mapper().HasChildNotes(Id(1)));
  EXPECT_FALSE(Mapper().HasChildNotes(Id(2)));
}

TEST_F(NoteTreeQueriesTest, ResourceDataFollowsTheValueToItsBytes) {
  const PocoUuid attachment("a0000000-0000-4000-8000-000000000001");
  fixture.DefineAttribute(attachment, ValueType::Resource);
  Add(1, 0, 1);
  Add(2, 0, 2);
  // The data contains zero bytes, so a copy that treated it as a C string would come out short.
  // The comparison below passes the length 4 for the same reason.
  Execute(fixture.Session(), "INSERT INTO resource_data (sha1, data) VALUES ('s1', x'00ff0041')");
  Execute(fixture.Session(),
          "INSERT INTO resource (id, data_size, data_sha1, created, updated, name, extension, "
          "source_url) VALUES ('e0000000-0000-4000-8000-000000000001', 4, 's1', 0, 0, 'n', 'bin', "
          "'')");
  Mapper().InsertValueRow(attachment.ToStdString(), NoteId(1), {}, {}, {},
                          std::string("e0000000-0000-4000-8000-000000000001"), {});
  DestroyingPtr<LargeObject> data(Mapper().GetNoteResourceData(Id(1), attachment));
  ASSERT_EQ(data->GetSize(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->GetData()), 4),
            std::string("\x00\xff\x00\x41", 4));
  DestroyingPtr<LargeObject> none(Mapper().GetNoteResourceData(Id(2), attachment));
  // A note without the value gives an object of size 0, not null, and the caller owns it as well.
  EXPECT_EQ(none->GetSize(), 0u);
}

TEST_F(NoteTreeQueriesTest, RemovingCloneValuesOfASectionLeavesOtherSections) {
  const std::string group = UuidToStdString(GetSystemAttributeId(SystemAttribute::CloneGroup));
  Add(1, 0, 1);
  Add(2, 0, 2);
  Add(3, 0, 1, &fixture.otherSectionId);
  for (int n : {1, 2, 3}) {
    Mapper().InsertValueRow(group, NoteId(n), std::string("c1000000-0000-4000-8000-000000000001"),
                            {}, {}, {}, {});
  }
  // A value of another attribute in the cleared section. It must be the one row that note 1 has
  // left.
  Title(1, "kept");
  Mapper().RemoveCloneGroupValuesInSection(fixture.sectionId);
  EXPECT_EQ(QueryText(fixture.Session(),
                      "SELECT group_concat(note_id) FROM attribute_value WHERE attribute_id = '" +
                          group + "'"),
            NoteId(3));
  EXPECT_EQ(QueryText(fixture.Session(),
                      "SELECT count(*) FROM attribute_value WHERE note_id = '" + NoteId(1) + "'"),
            "1");
}

}  // namespace
}  // namespace KestrinCore

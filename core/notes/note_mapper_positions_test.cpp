/*
 * Runs the sibling position code of NoteMapper against a notebook database and checks both the
 * returned positions and the rows left in the table. The tests put note rows at chosen positions
 * through the fixture, call the mapper, then read the table back with plain SQL, so a wrong answer
 * and an unwanted move both show. Ids come from a running counter, and tests that name ids after
 * clearing the table reset it first. Two tests also bound the cost: one by the work SQLite does,
 * the other by the number of rows moved.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/Utility.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::NoteId;
using Testing::QueryColumn;

// Gives each test a notebook of its own and a counter for note ids. The helpers write and read the
// note table directly, so the expected state does not depend on the mapper being tested.
class SiblingPositionsTest : public ::testing::Test {
 protected:
  // Top-level notes of the section with ids 1, 2, ... at the positions.
  void AddSiblings(const std::vector<uint64_t>& positions, const std::string& parentId = "") {
    // Ids follow the order of the list, not the order of the positions, and the counter runs on
    // over several calls.
    for (uint64_t position : positions) {
      fixture.InsertNoteRow(NoteId(++lastId), fixture.sectionId, parentId, position);
    }
  }
  // Positions come back as text, which is why expected values are written as strings; the sorting
  // is still done by SQL on the stored column.
  std::vector<std::string> TopLevelPositions() {
    return QueryColumn(fixture.Session(),
                       "SELECT position FROM note WHERE parent_id IS NULL AND section_id = '" +
                           fixture.sectionId.ToStdString() + "' ORDER BY position");
  }
  // The mapper reads a parent with a null id as the top level, and passing the root selects that
  // case.
  Note& Root() { return *fixture.EntityManager().GetOutline(fixture.sectionId)->GetRoot(); }

  NotebookFixture fixture;
  // Raised before use, so the first note added gets NoteId(101).
  int lastId = 100;
};

// The call only picks a place and makes room for it; no note is added, so the position it returns
// does not appear in siblingsAfter.
TEST_F(SiblingPositionsTest, ComputeInsertPositionPlacesBeforeOrBetweenSiblings) {
  struct Case {
    std::vector<uint64_t> siblings;
    uint64_t wanted;
    uint64_t expected;
    std::vector<std::string> siblingsAfter;  // empty: unchanged
  };
  // Wanting the taken 4096 gives 3072, a step of 1024 below it. Wanting 3000 gives 2012, halfway
  // from 1024, as a whole step down would fall below the middle. In the bounded case SpreadRoomAt
  // divides 100000 - 1024 by 8 + 2 and gets a gap of 9897: the new place is 1024 + 9897 = 10921,
  // the first sibling moves to 20818 and the eighth to 90097.
  const Case cases[] = {
      {{}, 0, 1024, {}},
      {{1024}, 1025, 2048, {}},
      {{1024, 4096}, 4096, 3072, {}},
      {{1024, 3000}, 3000, 2012, {}},
      // No whole number between 1024 and 1025: the siblings from 1025 to the group's end take
      // whole steps.
      {{1024, 1025, 1026}, 1025, 2048, {"1024", "3072", "4096"}},
      {{1, 2}, 1, 1024, {"2048", "3072"}},
      // A sibling past the first eight bounds them: the eight are spread below it.
      {{1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 100000},
       1025,
       10921,
       {"1024", "20818", "30715", "40612", "50509", "60406", "70303", "80200", "90097", "100000"}},
      {{1024, 8192}, 5000, 2048, {}},
      {{1024, 2048}, 1500, 1536, {}},
  };
  for (const Case& c : cases) {
    Testing::Execute(fixture.Session(), "DELETE FROM note");
    AddSiblings(c.siblings);
    // Taken before the call, so a case with no siblingsAfter proves that no row was moved.
    std::vector<std::string> before = TopLevelPositions();
    EXPECT_EQ(fixture.Mapper().ComputeInsertPosition(fixture.sectionId, Root(), c.wanted),
              c.expected)
        << "wanted " << c.wanted;
    EXPECT_EQ(TopLevelPositions(), c.siblingsAfter.empty() ? before : c.siblingsAfter)
        << "wanted " << c.wanted;
  }
}

TEST_F(SiblingPositionsTest, PositionsBeyond32BitsKeepTheirOrder) {
  // Cut to 32 bits this would be 5, the position of the first sibling, so any narrowing on the way
  // would make the two collide.
  const uint64_t high = (uint64_t{1} << 32) + 5;
  AddSiblings({5, high});
  EXPECT_EQ(fixture.Mapper().GetMaxChildPosition(NullUuid(), fixture.sectionId), high);
  EXPECT_EQ(fixture.Mapper().GetStoredPosition(PocoUuid(NoteId(102))), high);
  EXPECT_EQ(fixture.Mapper().ComputeInsertPosition(fixture.sectionId, Root(), high), high - 1024);
  EXPECT_EQ(fixture.Mapper().GetPositionBefore(fixture.sectionId, Root(), high),
            std::optional<uint64_t>(5));

  // AddNote is given the wanted place, not the final one. high + 1 lies past the last sibling and
  // ends a whole step after it; high is taken by note 102, so that note ends a step below.
  NoteImpl* last = fixture.AddNote(fixture.sectionId, NullUuid(), high + 1);
  NoteImpl* between = fixture.AddNote(fixture.sectionId, NullUuid(), high);
  fixture.Commit();
  EXPECT_EQ(last->GetPosition(), high + 1024);
  EXPECT_EQ(between->GetPosition(), high - 1024);
  EXPECT_EQ(QueryColumn(fixture.Session(), "SELECT id FROM note ORDER BY position"),
            (std::vector<std::string>{NoteId(101), UuidToStdString(between->GetId()), NoteId(102),
                                      UuidToStdString(last->GetId())}));
}

TEST_F(SiblingPositionsTest, QueriesSeeOnlyTheSiblings) {
  AddSiblings({1024, 2048, 3072});
  // 5 and 9000 lie outside 1024 to 3072 on both sides, so a query that let the other section in
  // would get both the minimum and the maximum wrong.
  fixture.InsertNoteRow(NoteId(200), fixture.otherSectionId, "", 5);
  fixture.InsertNoteRow(NoteId(201), fixture.otherSectionId, "", 9000);
  const std::string parent = NoteId(101);
  // These children become notes 104 to 106. Their positions are below 1024, so they would also
  // show up in a top-level minimum that ignored the parent.
  AddSiblings({10, 20, 30}, parent);
  NoteMapper& mapper = fixture.Mapper();
  EXPECT_EQ(mapper.GetMinChildPosition(NullUuid(), fixture.sectionId), 1024u);
  EXPECT_EQ(mapper.GetMaxChildPosition(NullUuid(), fixture.sectionId), 3072u);
  // Note 102 has no children and note 999 has no row: both cases answer 0 rather than fail.
  EXPECT_EQ(mapper.GetMinChildPosition(PocoUuid(NoteId(102)), fixture.sectionId), 0u);
  EXPECT_EQ(mapper.GetMaxChildPosition(PocoUuid(NoteId(102)), fixture.sectionId), 0u);
  EXPECT_EQ(mapper.GetStoredPosition(PocoUuid(NoteId(999))), 0u);

  auto* parentNote = dynamic_cast<Note*>(mapper.Find(PocoUuid(parent)));
  ASSERT_NE(parentNote, nullptr);
  struct Case {
    uint64_t position;
    std::optional<uint64_t> atOrAfter;
    std::optional<uint64_t> before;
  };
  // An equal position counts as at or after, never as before: 20 finds 20 and 10, while 21 finds
  // 30 and 20. Past either end the answer is empty, not 0.
  const Case cases[] = {{20, 20, 10}, {21, 30, 20}, {31, std::nullopt, 30}, {10, 10, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(mapper.GetPositionAtOrAfter(fixture.sectionId, *parentNote, c.position), c.atOrAfter)
        << c.position;
    EXPECT_EQ(mapper.GetPositionBefore(fixture.sectionId, *parentNote, c.position), c.before)
        << c.position;
  }
}

// The rows the connection's statements stepped over since the last call.
int64_t StepsSinceLast(sqlite3* db) {
  // The counter is of virtual machine operations, which grow with the rows visited. The last
  // argument of 1 resets it as it is read, so each call opens a new measurement.
  int64_t steps = 0;
  // Walks the statements still prepared on the connection; one already finalized no longer adds to
  // the sum.
  for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement != nullptr;
       statement = sqlite3_next_stmt(db, statement))
    steps += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
  return steps;
}

// With flat sections, ReadsTopLevelBySection counts 3 notes in the section and then 4 at the top
// level, where its limit stops it, and picks the section index. In the deep section the first
// count fills its limit of 16 while the top level has only 3, so it picks the other one.
TEST_F(SiblingPositionsTest, TopLevelIsReadThroughTheSmallerIndex) {
  // Many top-level notes in another section, or many children in this one: either way the
  // section's few top-level notes are found without a walk over the many, and answer as before.
  constexpr int kMany = 2000;
  struct Case {
    const char* what;
    bool manyInOtherSection;
  };
  for (const Case& c : {Case{"flat sections", true}, Case{"a deep section", false}}) {
    Testing::Execute(fixture.Session(), "DELETE FROM note");
    // The deep case hangs its many notes under NoteId(101), which must be the first of the three
    // siblings again.
    lastId = 100;
    AddSiblings({1024, 2048, 3072});
    // One transaction around the inserts spares a commit for each row.
    Testing::Execute(fixture.Session(), "BEGIN");
    for (int i = 0; i < kMany; ++i) {
      if (c.manyInOtherSection) {
        fixture.InsertNoteRow(NoteId(++lastId), fixture.otherSectionId, "", 1024 * (i + 1));
      } else {
        fixture.InsertNoteRow(NoteId(++lastId), fixture.sectionId, NoteId(101), 10 * (i + 1));
      }
    }
    Testing::Execute(fixture.Session(), "COMMIT");
    NoteMapper& mapper = fixture.Mapper();
    sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(fixture.Session());
    // Throws away what the setup cost, so the next reading covers the mapper calls alone.
    StepsSinceLast(db);
    EXPECT_EQ(mapper.GetPositionAtOrAfter(fixture.sectionId, Root(), 2049),
              std::optional<uint64_t>(3072))
        << c.what;
    EXPECT_EQ(mapper.GetPositionBefore(fixture.sectionId, Root(), 2049),
              std::optional<uint64_t>(2048))
        << c.what;
    // Halfway between the neighbours 2048 and 3072.
    EXPECT_EQ(mapper.ComputeInsertPosition(fixture.sectionId, Root(), 2049), 2560u) << c.what;
    EXPECT_EQ(mapper.GetMaxChildPosition(NullUuid(), fixture.sectionId), 3072u) << c.what;
    // Walking the many rows would take at least one operation for each, so a total below kMany for
    // all four calls rules that out.
    EXPECT_LT(StepsSinceLast(db), kMany) << c.what;
    // A crowded place, read the same way.
    AddSiblings({1025, 1026});
    StepsSinceLast(db);
    // Nothing fits between 1024 and 1025. The four siblings from 1025 on are fewer than the first
    // run of eight, so they reach the group's end and take whole steps from 3072 to 6144.
    EXPECT_EQ(mapper.ComputeInsertPosition(fixture.sectionId, Root(), 1025), 2048u) << c.what;
    EXPECT_LT(StepsSinceLast(db), kMany) << c.what;
    EXPECT_EQ(TopLevelPositions(),
              (std::vector<std::string>{"1024", "3072", "4096", "5120", "6144"}))
        << c.what;
  }
}

TEST_F(SiblingPositionsTest, NotesMadeAtOnePlaceMoveAFewSiblingsNowAndThen) {
  // A person making notes one after another, each after the same note or after the one just
  // made, among many siblings: the order stays right, and a crowded place moves a few rows
  // rather than every later sibling.
  constexpr int kSiblings = 2000;
  // Each note halves the gap it goes into, and a gap of 1024 is used up after ten, so 300 notes
  // force room to be made many times.
  constexpr int kMade = 300;
  struct Case {
    const char* what;
    bool afterTheLastMade;
  };
  for (const Case& c : {Case{"after the same note", false}, Case{"after the one made", true}}) {
    Testing::Execute(fixture.Session(), "DELETE FROM note");
    lastId = 100;
    Testing::Execute(fixture.Session(), "BEGIN");
    for (int i = 0; i < kSiblings; ++i) {
      fixture.InsertNoteRow(NoteId(++lastId), fixture.sectionId, "", 1024 * (i + 1));
    }
    Testing::Execute(fixture.Session(), "COMMIT");
    // The ids in the order the outline shows them.
    std::vector<std::string> order;
    for (int i = 0; i < kSiblings; ++i) order.push_back(NoteId(101 + i));
    // The id settles ties only to keep the result stable; the count of distinct positions further
    // down makes sure there are none.
    const std::string orderedIds = "SELECT id FROM note ORDER BY position, id";
    const std::string positions = "SELECT id || ':' || position FROM note ORDER BY id";
    size_t at = 10;  // the note the next one is made after
    int moved = 0;
    int mostMovedAtOnce = 0;
    for (int made = 0; made < kMade; ++made) {
      const std::vector<std::string> before = QueryColumn(fixture.Session(), positions);
      // Read again each round, because making room for an earlier note may have moved this one.
      const uint64_t after = fixture.Mapper().GetStoredPosition(PocoUuid(order[at]));
      const uint64_t place =
          fixture.Mapper().ComputeInsertPosition(fixture.sectionId, Root(), after + 1);
      // Read before the new note is inserted, so both lists hold the same ids in the same order
      // and each differing line is one moved row.
      std::vector<std::string> now = QueryColumn(fixture.Session(), positions);
      int movedNow = 0;
      for (size_t row = 0; row < before.size(); ++row) movedNow += before[row] != now[row];
      moved += movedNow;
      mostMovedAtOnce = std::max(mostMovedAtOnce, movedNow);
      const std::string id = NoteId(++lastId);
      fixture.InsertNoteRow(id, fixture.sectionId, "", place);
      // The expected order is kept by hand: the new note goes directly behind the one at index at,
      // ahead of those made there earlier.
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at) + 1, id);
      // Moves on to the note just made; otherwise at stays and the next note goes behind the same
      // one again.
      if (c.afterTheLastMade) ++at;
    }
    EXPECT_EQ(QueryColumn(fixture.Session(), orderedIds), order) << c.what;
    EXPECT_EQ(QueryColumn(fixture.Session(), "SELECT COUNT(DISTINCT position) FROM note"),
              (std::vector<std::string>{std::to_string(kSiblings + kMade)}))
        << c.what;
    // Never all the later siblings; at most the notes made there, a few rows a note on average.
    EXPECT_LE(mostMovedAtOnce, kMade) << c.what;
    // Fewer than ten moved rows for each note made, where moving every later sibling would cost
    // nearly 2000 each time there is no room.
    EXPECT_LT(moved, 10 * kMade) << c.what;
  }
}

// "Alpha " and "alpha" are equal once trimmed and compared without case, so their old positions
// 2048 and 3072 decide. The note without a title row sorts first, since SQLite puts nulls before
// text. The sort then numbers the children 1 to 5 instead of leaving steps between them.
TEST_F(SiblingPositionsTest, SortChildrenByTitleIgnoresCaseAndTrailingBlanks) {
  struct Child {
    const char* title;  // null: no title row
    uint64_t position;
  };
  const Child children[] = {{"beta", 1024},
                            {"Alpha ", 2048},
                            {"alpha", 3072},
                            {nullptr, 4096},
                            {"it's {note} 100%", 5120}};
  const std::string parent = NoteId(1);
  fixture.InsertNoteRow(parent, fixture.sectionId, "", 1);
  const std::string title = UuidToStdString(GetSystemAttributeId(SystemAttribute::Title));
  for (const Child& child : children) {
    const std::string id = NoteId(++lastId);
    fixture.InsertNoteRow(id, fixture.sectionId, parent, child.position);
    // Without a title row the note is still sorted, because the LEFT JOIN keeps it with a null
    // title.
    if (child.title) {
      Poco::Data::Session& session = fixture.Session();
      std::string text = child.title;
      session << "INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES (?, ?, ?)",
          Poco::Data::Keywords::bind(title), Poco::Data::Keywords::bind(id),
          Poco::Data::Keywords::bind(text), Poco::Data::Keywords::now;
    }
  }
  fixture.Mapper().SortChildrenByTitle(fixture.sectionId, PocoUuid(parent));
  // Joins title and new position into one string, so a single comparison checks the order and the
  // numbering together.
  EXPECT_EQ(QueryColumn(fixture.Session(),
                        "SELECT coalesce(av.text_value, '<untitled>') || '@' || n.position FROM "
                        "note n LEFT JOIN attribute_value av ON av.note_id = n.id WHERE "
                        "n.parent_id = '" +
                            parent + "' ORDER BY n.position"),
            (std::vector<std::string>{"<untitled>@1", "Alpha @2", "alpha@3", "beta@4",
                                      "it's {note} 100%@5"}));
}

}  // namespace
}  // namespace KestrinCore

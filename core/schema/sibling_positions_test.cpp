/*
 * Checks the renumbering of sibling notes and the filling of perspective_attribute against a real
 * database file built from the schema statements. The first test needs no database and compares
 * the generated SQL text; the others share a fixture that opens a session, inserts rows, makes one
 * call and reads the rows back. Expected values follow from the spacing of 1024: the freed slot is
 * position + 1024 and the first moved sibling lands at position + 2048.
 */
#include "schema/sibling_positions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/schema_statements.h"

namespace KestrinCore {
namespace {

using namespace Testing;

const char* const kSection = "11111111-1111-4111-8111-111111111111";
const char* const kOtherSection = "22222222-2222-4222-8222-222222222222";
const char* const kParent = "33333333-3333-4333-8333-333333333333";

// The unary plus before section_id is part of the expected text: it leaves the result alone but
// keeps SQLite from using an index on that column, so the parent index is chosen.
TEST(SiblingPositionsTest, ConditionNamesTheSectionOnlyForTopLevelNotes) {
  EXPECT_EQ(GetSectionAndParentWhereClausePart(PocoUuid(kSection), NullUuid()),
            "parent_id IS NULL AND +section_id = :siblings");
  EXPECT_EQ(SiblingGroupIdText(PocoUuid(kSection), NullUuid()), kSection);
  EXPECT_EQ(GetSectionAndParentWhereClausePart(PocoUuid(kSection), PocoUuid(kParent)),
            "parent_id = :siblings");
  EXPECT_EQ(SiblingGroupIdText(PocoUuid(kSection), PocoUuid(kParent)), kParent);
}

class RebalanceTest : public testing::Test {
 protected:
  void SetUp() override {
    session_ = OpenPlainSession(folder_.File("positions.knb"));
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session_, statement);
    // Sections are left out of the fixture; the keys to them are not what is tested here.
    Execute(*session_, "PRAGMA foreign_keys = OFF");
  }
  // The INSERT lists no columns, so the values must follow the column order of NoteTableSchema:
  // id, section_id, parent_id, position. A null parent becomes SQL NULL, which puts the note at
  // the top level.
  void AddNote(const std::string& id, const char* section, const char* parent, uint64_t position) {
    Execute(*session_, "INSERT INTO note VALUES('" + id + "', '" + section + "', " +
                           (parent ? "'" + std::string(parent) + "'" : "NULL") + ", " +
                           std::to_string(position) + ")");
  }
  // Sorted by id, so a fixed subscript finds a note wherever it was moved: with notes a to e, [4]
  // is e.
  std::vector<std::string> Positions() {
    return QueryColumn(*session_, "SELECT id || '=' || position FROM note ORDER BY id");
  }

  TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
};

// From position 11, b goes to 11 + 2048 = 2059 and c to 11 + 3072 = 3083, while 1035 stays free
// between a and b.
TEST_F(RebalanceTest, MovesTheSiblingsFromThePositionOn) {
  AddNote("a", kSection, nullptr, 10);
  AddNote("b", kSection, nullptr, 11);
  AddNote("c", kSection, nullptr, 12);
  AddNote("d", kOtherSection, nullptr, 11);  // another group
  AddNote("e", kSection, kParent, 11);       // children of a note in the same section
  EXPECT_EQ(RebalanceNotesAtAndAfterPosition(*session_, PocoUuid(kSection), NullUuid(), 11), 1035u);
  EXPECT_EQ(Positions(), (std::vector<std::string>{"a=10", "b=2059", "c=3083", "d=11", "e=11"}));

  EXPECT_EQ(RebalanceNotesAtAndAfterPosition(*session_, PocoUuid(kSection), PocoUuid(kParent), 0),
            1024u);
  EXPECT_EQ(Positions()[4], "e=2048");
  // An empty group changes nothing; the temporary table is gone after each call.
  EXPECT_EQ(RebalanceNotesAtAndAfterPosition(*session_, PocoUuid(kOtherSection), NullUuid(), 500),
            1524u);
  EXPECT_EQ(Positions()[3], "d=11");
}

// A temporary table lives as long as its connection, so one left behind meets the next call on the
// session. Its stale row must not affect the result either.
TEST_F(RebalanceTest, ATableLeftByAFailedCallDoesNotBlockTheNext) {
  AddNote("a", kSection, nullptr, 10);
  Execute(*session_, "CREATE TEMP TABLE update_position(note_id, new_position)");
  Execute(*session_, "INSERT INTO update_position VALUES('stale', 1)");
  EXPECT_EQ(RebalanceNotesAtAndAfterPosition(*session_, PocoUuid(kSection), NullUuid(), 0), 1024u);
  EXPECT_EQ(Positions(), (std::vector<std::string>{"a=2048"}));
}

// The position is 4294967301; cut to 32 bits it would be 5.
TEST_F(RebalanceTest, LargePositionsAreNotCutTo32Bits) {
  const uint64_t large = (uint64_t{1} << 32) + 5;
  AddNote("a", kSection, nullptr, large);
  EXPECT_EQ(RebalanceNotesAtAndAfterPosition(*session_, PocoUuid(kSection), NullUuid(), large),
            large + 1024);
  EXPECT_EQ(Positions(), (std::vector<std::string>{"a=" + std::to_string(large + 2048)}));
}

// c comes first with 1; a and b tie at 5, so either may take 3072. Each group starts again at
// 2048, as e and f show.
TEST_F(RebalanceTest, EveryGroupEndsWithDistinctPositions) {
  AddNote("a", kSection, nullptr, 5);
  AddNote("b", kSection, nullptr, 5);
  AddNote("c", kSection, nullptr, 1);
  AddNote("d", kSection, kParent, 7);
  AddNote("e", kSection, kParent, 3);
  AddNote("f", kOtherSection, nullptr, 99);
  RebalanceNotePositions(*session_);
  const std::vector<std::string> positions = Positions();
  EXPECT_EQ(positions[2], "c=2048");
  EXPECT_TRUE((positions[0] == "a=3072" && positions[1] == "b=4096") ||
              (positions[0] == "a=4096" && positions[1] == "b=3072"));
  EXPECT_EQ(positions[3], "d=3072");
  EXPECT_EQ(positions[4], "e=2048");
  EXPECT_EQ(positions[5], "f=2048");
}

// p1 has two sort keys and the one at position 0 wins; p2 sorts by the title, which is not
// repeated; p3 has no keys. The row of p4 has spec_type 1 and does not count as a sort key.
TEST_F(RebalanceTest, PerspectivesShowTheTitleAndTheirFirstSortKey) {
  const std::string title = "e001a001-22a6-4ebd-abf4-08892c479f58";
  Execute(*session_, "DROP TABLE perspective_attribute");
  Execute(*session_, "CREATE TABLE perspective_attribute(perspective_id, attribute_id, position)");
  Execute(*session_,
          "INSERT INTO perspective(id, position, visibility) VALUES ('p1', 0, 0), ('p2', 1, 0), "
          "('p3', 2, 0), ('p4', 3, 0);"
          "INSERT INTO order_spec VALUES ('p1', 'tags', 7, 0, 0, 0), ('p1', 'other', 8, 0, 0, 1), "
          "('p2', '" +
              title + "', 8, 0, 0, 0), ('p4', 'grouped', 8, 0, 1, 0)");
  AssignAttributesToPerspectives(*session_);
  EXPECT_EQ(
      QueryColumn(*session_, "SELECT perspective_id || ' ' || (CASE attribute_id WHEN '" + title +
                                 "' THEN 'title' ELSE attribute_id END) || ' ' || position FROM "
                                 "perspective_attribute ORDER BY perspective_id, position"),
      (std::vector<std::string>{"p1 title 0", "p1 tags 1", "p2 title 0", "p3 title 0",
                                "p4 title 0"}));
}

}  // namespace
}  // namespace KestrinCore

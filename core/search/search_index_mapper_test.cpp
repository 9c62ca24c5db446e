/*
 * These tests drive SearchIndexMapper against a real SQLite file and judge it by what the database
 * then holds: the stored columns, the full-text hits, the count of changed rows and the full-text
 * index's own segment list. Each test gets a fresh fixture, whose session is shared by the mapper
 * and the helper queries, so a query sees what the mapper has just written. The single-row path
 * goes through Save, the rebuild path through BeginReplacingAll, AddRow and EndReplacingAll in
 * that order. Hits are checked beside columns because the full-text index could otherwise drift
 * from the content table unnoticed.
 */
#include "search/search_index_mapper.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/database_schema.h"
#include "search/search_fields.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;

class SearchIndexMapperTest : public testing::Test {
 protected:
  SearchIndexMapperTest()
      : session_(Testing::OpenPlainSession(folder_.File("n.knb"))), mapper_(*session_) {
    CreateDatabaseSchemaForTest(*session_);
    // The tests save rows for note ids that were never put into the note table, which an enforced
    // foreign key would refuse.
    Testing::Execute(*session_, "PRAGMA foreign_keys = OFF");
  }

  std::string Column(const std::string& column) {
    return QueryText(*session_, "SELECT " + column + " FROM search_note_data WHERE note_id = '" +
                                    UuidToStdString(id_) + "'");
  }
  // total_changes() also counts rows written by triggers, so an equal count before and after a
  // Save shows that neither the table nor the full-text index was written.
  int64_t Changes() { return QueryInteger(*session_, "SELECT total_changes()"); }
  // The expression lands inside a single-quoted SQL literal, so it may hold double quotes for a
  // phrase but no single quote.
  std::vector<std::string> Hits(const std::string& match) {
    return QueryColumn(*session_, ExpandTablePlaceholders("SELECT note_id FROM {search_note} "
                                                          "WHERE {search_note} MATCH '" +
                                                          match + "'"));
  }

  // A segment of the full-text index, as the engine's structure record lists it.
  struct Segment {
    int64_t level = 0;
    int64_t id = 0;
    int64_t firstPage = 0;
    int64_t lastPage = 0;
    bool merging = false;
    // Compares the level and the merge flag as well as the pages, so a segment that was moved or
    // taken as a merge's input no longer equals its earlier copy.
    bool operator==(const Segment&) const = default;
  };
  // Every segment, read from the structure record: a 4-byte cookie, then varints (the levels,
  // the segments, the write counter, then per level the segments in a merge under way, its
  // segments and for each its id, first and last page).
  std::vector<Segment> Segments() {
    const std::string hex = QueryText(
        *session_,
        ExpandTablePlaceholders("SELECT hex(block) FROM {search_note}_data WHERE id = 10"));
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    size_t at = 4;
    // Seven bits a byte, highest first, while the top bit is set; a ninth byte gives all eight of
    // its bits. The bytes 81 00 give 1, then 1 * 128 + 0 = 128.
    const auto varint = [&] {
      int64_t value = 0;
      for (int i = 0; i < 9 && at < bytes.size(); ++i) {
        const uint8_t byte = bytes[at++];
        if (i == 8) return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) break;
      }
      return value;
    };
    const int64_t levels = varint();
    // The segment total and the write counter are read only to move past them; without both calls
    // the level fields would be read from the wrong place.
    varint();
    varint();
    std::vector<Segment> segments;
    for (int64_t level = 0; level < levels; ++level) {
      const int64_t merging = varint();
      const int64_t count = varint();
      for (int64_t i = 0; i < count; ++i) {
        // A level lists the inputs of its running merge first: with merging 2 and count 5,
        // segments 0 and 1 are flagged.
        Segment segment{.level = level, .merging = i < merging};
        segment.id = varint();
        segment.firstPage = varint();
        segment.lastPage = varint();
        segments.push_back(segment);
      }
    }
    return segments;
  }

  // Text and Attachments stay null, so a test that wants them compared or written has to set them.
  static IndexRow Row() {
    IndexRow row;
    row.Title = "  Café\r\n\r\n  menu  ";
    row.Tags = "Home,Projects/Work";
    row.Has = "att tag";
    row.FileName = "plan.pdf";
    return row;
  }

  // Members are built in this order and destroyed in reverse: the session needs the folder for its
  // file, and the mapper keeps a reference to the session.
  Testing::TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
  SearchIndexMapper mapper_;
  PocoUuid id_;
};

TEST_F(SearchIndexMapperTest, StoresNormalizedTextsAndTheAlwaysTrueToken) {
  mapper_.Save(id_, Row());
  EXPECT_EQ(Column("title"), "Cafe\nmenu");
  EXPECT_EQ(Column("tags"), std::string("Home,Projects") + SlashSubstitute + "Work");
  EXPECT_EQ(Column("text"), "");
  EXPECT_EQ(Column("attachments"), "");
  EXPECT_EQ(Column("alwaystrue"), AlwaysTrueToken);
  const std::vector<std::string> id = {UuidToStdString(id_)};
  EXPECT_EQ(Hits("title:cafe"), id);
  // The query must spell the nested tag with the same substitute that was stored in place of the
  // slash.
  EXPECT_EQ(Hits(std::string("tags:\"Projects") + SlashSubstitute + "Work\""), id);
  EXPECT_EQ(Hits(std::string(AlwaysTrueColumn) + ":" + AlwaysTrueToken), id);
}

TEST_F(SearchIndexMapperTest, WritesOnlyWhatChanged) {
  IndexRow row = Row();
  row.Text = std::string("first\n  second ");
  mapper_.Save(id_, row);
  const int64_t afterInsert = Changes();
  mapper_.Save(id_, row);
  EXPECT_EQ(Changes(), afterInsert);

  // A text that was not computed is neither compared nor overwritten.
  IndexRow withoutText = Row();
  // The other columns equal the stored ones and the null Text is skipped, so no update is due.
  mapper_.Save(id_, withoutText);
  EXPECT_EQ(Changes(), afterInsert);
  EXPECT_EQ(Column("text"), "first\nsecond");

  withoutText.Comment = "new";
  withoutText.Attachments = std::string("Résumé");
  mapper_.Save(id_, withoutText);
  // Only growth is checked, since the triggers' own writes add to the count.
  EXPECT_GT(Changes(), afterInsert);
  EXPECT_EQ(Column("comment"), "new");
  EXPECT_EQ(Column("text"), "first\nsecond");
  EXPECT_EQ(Column("attachments"), "Resume");
  EXPECT_EQ(Hits("attachments:resume"), std::vector<std::string>{UuidToStdString(id_)});
  EXPECT_EQ(Hits("comment:new"), std::vector<std::string>{UuidToStdString(id_)});
  EXPECT_EQ(Column("alwaystrue"), AlwaysTrueToken);

  mapper_.DeleteAll();
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM search_note_data"), 0);
  EXPECT_TRUE(Hits("comment:new").empty());
}

// A trigger of the file under any name is dropped for the rebuild and made again after it.
TEST_F(SearchIndexMapperTest, ReplacingAllRestoresTriggersOfAnyName) {
  // The name holds both kinds of quote, so it survives the drop only if it is quoted as an
  // identifier.
  Testing::Execute(*session_,
                   "CREATE TABLE seen(n); CREATE TRIGGER \"it's \"\"odd\"\"\" AFTER INSERT ON "
                   "search_note_data BEGIN INSERT INTO seen VALUES (1); END;");
  const std::string count =
      "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'search_note_data'";
  // Taken from the schema rather than written as a number, so it includes the schema's triggers
  // and the one just added.
  const int64_t triggers = QueryInteger(*session_, count);
  mapper_.BeginReplacingAll();
  EXPECT_EQ(QueryInteger(*session_, count), 0);
  mapper_.AddRow(id_, Row());
  mapper_.EndReplacingAll();
  EXPECT_EQ(QueryInteger(*session_, count), triggers);
  EXPECT_EQ(
      QueryInteger(*session_, "SELECT count(*) FROM sqlite_master WHERE name = 'it''s \"odd\"'"),
      1);
}

// A rebuild sets the full-text table's hash size for itself only: the settings the file held
// before are those it holds after, and the rows it wrote are found.
TEST_F(SearchIndexMapperTest, ReplacingAllLeavesTheFullTextSettingsAsTheyWere) {
  // Sorted by key and joined into one string, so that a setting added, lost or changed shows as a
  // difference.
  const std::string settings = ExpandTablePlaceholders(
      "SELECT group_concat(k || '=' || v, ' ') FROM "
      "(SELECT k, v FROM {search_note}_config ORDER BY k)");
  for (const bool ownSize : {false, true}) {
    SCOPED_TRACE(ownSize ? "a hash size of its own" : "no hash size");
    if (ownSize) {
      Testing::Execute(*session_,
                       ExpandTablePlaceholders("INSERT INTO {search_note}({search_note}, "
                                               "rank) VALUES('hashsize', 2097152)"));
    }
    const std::string before = QueryText(*session_, settings);
    // Checks the setup itself: a size left behind by the first pass, or not stored in the second,
    // would make the comparison below prove nothing.
    EXPECT_EQ(before.find("hashsize") != std::string::npos, ownSize);
    mapper_.BeginReplacingAll();
    mapper_.AddRow(id_, Row());
    mapper_.EndReplacingAll();
    EXPECT_EQ(QueryText(*session_, settings), before);
    EXPECT_EQ(Hits("title:menu"), std::vector<std::string>{UuidToStdString(id_)});
  }
}

// The notes saved one by one after a rebuild write and merge small segments of their own: the
// rebuilt segment is never copied into a merge on a save's path, and every note is found.
TEST_F(SearchIndexMapperTest, SavesAfterARebuildNeverMergeTheRebuiltSegment) {
  const auto words = [](int n) {
    // One word unique to n and one shared by many rows: 199 gives "item199" and, as 199 % 97, "5".
    return "item" + std::to_string(n) + " common words of a paragraph " + std::to_string(n % 97);
  };
  mapper_.BeginReplacingAll();
  for (int n = 0; n < 3000; ++n) {
    IndexRow row;
    row.Title = "Rebuilt " + std::to_string(n);
    row.Text = words(n);
    mapper_.AddRow(PocoUuid(), row);
  }
  mapper_.EndReplacingAll();
  const std::vector<Segment> rebuilt = Segments();
  ASSERT_EQ(rebuilt.size(), 1u);
  // The rebuilt segment has to span many pages, or copying it in a merge would hardly matter.
  ASSERT_GT(rebuilt[0].lastPage - rebuilt[0].firstPage, 20);
  for (int n = 0; n < 200; ++n) {
    IndexRow row;
    row.Title = "Saved " + std::to_string(n);
    row.Text = words(n);
    mapper_.Save(PocoUuid(), row);
    // Read after each save, as a merge could start at one and be finished some saves later.
    const std::vector<Segment> segments = Segments();
    const bool kept = std::find(segments.begin(), segments.end(), rebuilt[0]) != segments.end();
    ASSERT_TRUE(kept) << "save " << n << " merged the rebuilt segment";
  }
  // Number 199 was written once by the rebuild and once by the saves; "item1990" is a different
  // token and does not count.
  EXPECT_EQ(Hits("item199").size(), 2u);
  EXPECT_EQ(Hits("title:rebuilt").size(), 3000u);
  EXPECT_EQ(Hits("title:saved").size(), 200u);
}

}  // namespace
}  // namespace KestrinCore

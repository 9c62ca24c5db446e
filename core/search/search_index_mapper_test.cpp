#include "search/search_index_mapper.h"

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
    Testing::Execute(*session_, "PRAGMA foreign_keys = OFF");
  }

  std::string Column(const std::string& column) {
    return QueryText(*session_, "SELECT " + column + " FROM search_note_data WHERE note_id = '" +
                                    UuidToStdString(id_) + "'");
  }
  int64_t Changes() { return QueryInteger(*session_, "SELECT total_changes()"); }
  std::vector<std::string> Hits(const std::string& match) {
    return QueryColumn(*session_, ExpandTablePlaceholders("SELECT note_id FROM {search_note} "
                                                          "WHERE {search_note} MATCH '" +
                                                          match + "'"));
  }

  static IndexRow Row() {
    IndexRow row;
    row.Title = "  Café\r\n\r\n  menu  ";
    row.Tags = "Home,Projects/Work";
    row.Has = "att tag";
    row.FileName = "plan.pdf";
    return row;
  }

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
  mapper_.Save(id_, withoutText);
  EXPECT_EQ(Changes(), afterInsert);
  EXPECT_EQ(Column("text"), "first\nsecond");

  withoutText.Comment = "new";
  withoutText.Attachments = std::string("Résumé");
  mapper_.Save(id_, withoutText);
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
  Testing::Execute(*session_,
                   "CREATE TABLE seen(n); CREATE TRIGGER \"it's \"\"odd\"\"\" AFTER INSERT ON "
                   "search_note_data BEGIN INSERT INTO seen VALUES (1); END;");
  const std::string count =
      "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'search_note_data'";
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
    EXPECT_EQ(before.find("hashsize") != std::string::npos, ownSize);
    mapper_.BeginReplacingAll();
    mapper_.AddRow(id_, Row());
    mapper_.EndReplacingAll();
    EXPECT_EQ(QueryText(*session_, settings), before);
    EXPECT_EQ(Hits("title:menu"), std::vector<std::string>{UuidToStdString(id_)});
  }
}

}  // namespace
}  // namespace KestrinCore

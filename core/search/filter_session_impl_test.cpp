/*
 * Runs filter sessions on a real database file with three indexed notes in two sections. Each test
 * gets a fresh database from the fixture, opens sessions through one helper and compares either
 * the notes they contain or the temporary tables that exist. The notes are chosen so that a search
 * that ignored the section, or lost a negation, would give another list.
 */
#include "search/filter_session_impl.h"

#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/database_schema.h"
#include "search/search_index_mapper.h"
#include "search/search_query_parser.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;

const std::string kSection = "5ec00000-0000-4000-8000-000000000001";
const std::string kOther = "5ec00000-0000-4000-8000-000000000002";

// n must be a single digit: 10 would make the last group 13 characters long and the text no UUID.
std::string NoteId(int n) { return "0e000000-0000-4000-8000-00000000000" + std::to_string(n); }

class FilterSessionImplTest : public testing::Test {
 protected:
  FilterSessionImplTest() : session_(Testing::OpenPlainSession(folder_.File("f.knb"))) {
    CreateDatabaseSchemaForTest(*session_);
    // The notes below name sections that the fixture never inserts; with foreign keys off such
    // rows are accepted whatever the schema declares.
    Execute(*session_, "PRAGMA foreign_keys = OFF");
    SearchIndexMapper mapper(*session_);
    const struct {
      int n;
      const std::string& section;
      const char* title;
      const char* text;
    } notes[] = {
        {1, kSection, "Alpha plan", "the alpha release"},
        {2, kSection, "Beta plan", "a beta test for O'Brien"},
        {3, kOther, "Alpha elsewhere", "another alpha"},
    };
    for (const auto& note : notes) {
      Execute(*session_, FormatSql("INSERT INTO note (id, section_id, position) VALUES ('%s', "
                                   "'%s', %d)",
                                   NoteId(note.n), note.section, note.n));
      IndexRow row;
      row.Title = note.title;
      row.Text = std::string(note.text);
      // The index row and the note row are both needed: the filter's query joins them by note id
      // and takes the section from the note.
      mapper.Save(PocoUuid(NoteId(note.n)), row);
    }
  }

  std::unique_ptr<FilterSessionImpl> Session(const std::string& query,
                                             const std::string& section = kSection,
                                             const std::string& suffix = "test") {
    return std::make_unique<FilterSessionImpl>(*session_, ParseSearchQuery(query),
                                               PocoUuid(section), suffix);
  }
  std::vector<int> Hits(FilterSessionImpl& filter) {
    std::vector<int> hits;
    // Counting upwards fixes the order, so the lists compare equal whatever order the table's rows
    // have.
    for (int n = 1; n <= 3; ++n) {
      if (filter.ContainsNote(PocoUuid(NoteId(n)))) hits.push_back(n);
    }
    return hits;
  }
  std::vector<std::string> TempTables() {
    return QueryColumn(*session_, "SELECT name FROM sqlite_temp_master WHERE type = 'table'");
  }

  // Declared before session_, so the folder exists when the database is opened and is removed only
  // after the session is destroyed.
  Testing::TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
};

TEST_F(FilterSessionImplTest, HoldsTheHitsOfItsSectionOnly) {
  struct Case {
    const char* query;
    std::string section;
    std::vector<int> hits;
  };
  // In "plan -beta" both notes of the section have plan in the title, and beta takes note 2 away.
  // In "-alpha" note 1 has the word and note 3 is in the other section, which leaves note 2.
  const Case cases[] = {
      {"alpha", kSection, {1}},
      {"alpha", kOther, {3}},
      {"plan -beta", kSection, {1}},
      {"-alpha", kSection, {2}},
      {"title:beta OR text:release", kSection, {1, 2}},
      // A lone suffix search is a LIKE on the text.
      {"*pha", kSection, {1}},
      // Only a date condition: every note without a due date.
      {"due:none", kSection, {1, 2}},
      // Neither a full-text nor a date condition: nothing.
      {"due:someday", kSection, {}},
      // User text is bound, never written into the statement.
      {"\"x' OR 1=1 --\"", kSection, {}},
      {"*'Brien", kSection, {2}},
      {"alpha", NullUuid().ToStdString(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // Every case uses the suffix "test"; the filter is destroyed at the end of each round, before
    // the next one takes the name.
    std::unique_ptr<FilterSessionImpl> filter = Session(c.query, c.section);
    EXPECT_EQ(Hits(*filter), c.hits);
  }
}

TEST_F(FilterSessionImplTest, KeepsItsTableInTheTemporarySchemaUntilDestroyed) {
  std::unique_ptr<FilterSessionImpl> first = Session("alpha", kSection, "view_1");
  std::unique_ptr<FilterSessionImpl> second = Session("beta", kSection, "view_2");
  EXPECT_EQ(first->GetTableName(), "temp.filter_view_1");
  EXPECT_EQ(TempTables(), (std::vector<std::string>{"filter_view_1", "filter_view_2"}));
  EXPECT_EQ(Hits(*first), std::vector<int>{1});
  EXPECT_EQ(Hits(*second), std::vector<int>{2});
  // Only one table may go, because each session drops the table of its own name.
  first.reset();
  EXPECT_EQ(TempTables(), std::vector<std::string>{"filter_view_2"});
}

TEST_F(FilterSessionImplTest, RefusesANameThatIsNoPlainIdentifier) {
  for (const char* suffix : {"x; DROP TABLE note", "a.b", "x y", "note\"", "ü"}) {
    SCOPED_TRACE(suffix);
    EXPECT_THROW(Session("alpha", kSection, suffix), InvalidArgumentException);
  }
  // The name is checked before the constructor's first statement, so the notes are untouched and
  // not even a temporary table appears.
  EXPECT_EQ(QueryColumn(*session_, "SELECT count(*) FROM note"), std::vector<std::string>{"3"});
  EXPECT_TRUE(TempTables().empty());
}

}  // namespace
}  // namespace KestrinCore

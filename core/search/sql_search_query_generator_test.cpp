/*
 * Checks the SQL for date terms in two ways: as text, against a table of queries, and by running
 * it on a small database to see which notes it selects. The fixture pins time zone and clock, so
 * the expected seconds are constants. Join and Generate serve the table, which compares joins and
 * conditions separately.
 */
#include "search/sql_search_query_generator.h"

#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "base/poco_uuid.h"
#include "base/test_support_database.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "search/search_query_parser.h"
#include "sql/format_sql.h"
#include "value_types/test_support_calendar.h"

namespace KestrinCore {
namespace {

namespace SA = SystemAttribute;

// 14:00 in Berlin on the day the clocks go forward; local midnight was 2024-03-30 23:00 UTC.
Poco::Timestamp FixedNow() { return Poco::Timestamp::fromEpochTime(1711886400); }
// Local midnight of that day lies 46800 seconds before FixedNow, 13 hours and not 14, because the
// clocks skipped an hour in between.
constexpr char kToday[] = "1711839600";

// Repeats the text of GenerateSqlJoin character by character, so a change to the join there has to
// be made here too.
std::string Join(const char* alias, int32_t attribute) {
  return std::string("LEFT OUTER JOIN {attribute_value} ") + alias + " ON " + alias +
         ".note_id = n.id AND " + alias + ".attribute_id = '" +
         UuidToStdString(GetSystemAttributeId(attribute)) + "'";
}

SqlQuery Generate(const std::string& text) {
  const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(text);
  SqlSearchQueryGenerator generator(tree.get(), GetKnownSearchAttributes());
  return generator.GenerateQuery();
}

class SqlSearchQueryGeneratorTest : public testing::Test {
 protected:
  Testing::ScopedTimeZone zone_{Testing::kBerlinTimeZone};
  Testing::ScopedCalendarClock clock_{&FixedNow};
};

TEST_F(SqlSearchQueryGeneratorTest, TurnsDateTermsIntoJoinsAndLowerBounds) {
  const std::string due = Join("sa_due", SA::DueDate);
  const std::string created = Join("sa_created", SA::Created);
  struct Case {
    const char* query;
    std::string joins;
    std::string conditions;
  };
  // Absolute dates give Berlin midnights: 2024-05-17 starts at 22:00 UTC the day before,
  // 1715896800. Relative terms move from kToday by fixed lengths: week-2 is 1209600 seconds
  // earlier, year-1 is 365 days or 31536000 seconds earlier, and day+1 is 86400 later, which is
  // 01:00 on 1 April because the local day has 23 hours. A count too big for an int reads as 0 and
  // leaves kToday.
  const Case cases[] = {
      {"due:none", due, "sa_due.number_value IS NULL"},
      {"due:NONE", due, "sa_due.number_value IS NULL"},
      {"due:2024-05-17", due, "sa_due.number_value >= 1715896800"},
      {"due:20240517", due, "sa_due.number_value >= 1715896800"},
      {"due:2024-0517", due, "sa_due.number_value >= 1715896800"},
      {"due:2024-05", due, "sa_due.number_value >= 1714514400"},
      {"due:202405", due, "sa_due.number_value >= 1714514400"},
      {"due:2024", due, "sa_due.number_value >= 1704063600"},
      {"due:2024*", due, "sa_due.number_value >= 1704063600"},
      {"due:2024-02-29", due, "sa_due.number_value >= 1709161200"},
      {"created:Week-2", created, "sa_created.number_value >= 1710630000"},
      {"created:WEEK-2", created, "sa_created.number_value >= 1710630000"},
      {"created:day+1", created, "sa_created.number_value >= 1711926000"},
      {"created:year-1", created, "sa_created.number_value >= 1680303600"},
      {"due:day+99999999999", due, std::string("sa_due.number_value >= ") + kToday},
      // No dates: impossible, too short, words, other fields, other letter case, NEAR groups.
      {"due:2023-02-30", "", ""},
      {"due:2024-13", "", ""},
      {"due:24-05", "", ""},
      {"due:tomorrow", "", ""},
      {"due:xday+1", "", ""},
      {"title:2024", "", ""},
      {"Due:2024", "", ""},
      {"due:2024 NEAR created:2024", "", ""},
      {"2024", "", ""},
      // The operator of the enclosing group decides the condition's set.
      {"-due:2024", due, "NOT sa_due.number_value >= 1704063600"},
      {"due:2024 OR created:none", due + " " + created,
       "sa_created.number_value IS NULL OR sa_due.number_value >= 1704063600"},
      {"due:2024 duedate:none", due,
       "sa_due.number_value >= 1704063600 AND sa_due.number_value IS NULL"},
      {"foo due:2024 -created:none", due + " " + created,
       "sa_due.number_value >= 1704063600 AND (NOT sa_created.number_value IS NULL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const SqlQuery query = Generate(c.query);
    EXPECT_EQ(query.GenerateJoins(), c.joins);
    // Conditions come in the order SqlQuery gives them, not that of the query text: in due:2024 OR
    // created:none the created one is first.
    EXPECT_EQ(query.GenerateConditions(), c.conditions);
  }
}

TEST_F(SqlSearchQueryGeneratorTest, CanRunTwiceAndTheConditionsSelectNotes) {
  const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery("due:2024 OR due:none");
  SqlSearchQueryGenerator generator(tree.get(), GetKnownSearchAttributes());
  EXPECT_EQ(generator.GenerateQuery().ToString(), generator.GenerateQuery().ToString());

  Testing::TemporaryFolder folder;
  const auto session = Testing::OpenPlainSession(folder.File("n.knb"));
  CreateDatabaseSchemaForTest(*session);
  // The attribute rows below name notes that get no row in the note table, so foreign keys must
  // not be enforced.
  Testing::Execute(*session, "PRAGMA foreign_keys = OFF");
  const std::string dueId = UuidToStdString(GetSystemAttributeId(SA::DueDate));
  for (const char* id : {"late", "early", "none"}) {
    Testing::Execute(*session, std::string("INSERT INTO search_note_data VALUES('") + id +
                                   "', '', '', '', '', '', '', '', '', '', '', '', 'x')");
  }
  // The two values lie on either side of the bound for 2024: 1704063600 equals it and passes >=,
  // 1704063599 is one second short. The note none gets no row, so only the outer join lets
  // due:none find it.
  Testing::Execute(*session,
                   "INSERT INTO attribute_value(attribute_id, note_id, number_value) "
                   "VALUES('" +
                       dueId + "', 'late', 1704063600), ('" + dueId + "', 'early', 1704063599)");
  const SqlQuery query = generator.GenerateQuery();
  // The subquery supplies the alias n with an id column, which the generated joins refer to, so it
  // has to stand before them.
  const std::vector<std::string> hits = Testing::QueryColumn(
      *session,
      ExpandTablePlaceholders("SELECT {search_note}.note_id FROM {search_note} "
                              "JOIN (SELECT rowid AS row, note_id AS id FROM "
                              "{search_note_data}) n ON n.row = {search_note}.rowid " +
                              query.GenerateJoins() + " WHERE " + query.GenerateConditions() +
                              " ORDER BY {search_note}.note_id"));
  EXPECT_EQ(hits, (std::vector<std::string>{"late", "none"}));
}

}  // namespace
}  // namespace KestrinCore

/*
 * Runs scripts against a fresh database file per test. The cases cover a set-up statement feeding
 * the final SELECT, texts that must be refused without creating table t, and parameters bound by
 * name in each statement, including names without a text.
 */
#include "storage/select_statement.h"

#include <gtest/gtest.h>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>

#include "base/test_support_database.h"

namespace KestrinCore {
namespace {

using Testing::QueryInteger;

class SelectScriptTest : public ::testing::Test {
 protected:
  SelectScriptTest() : session(Testing::OpenPlainSession(folder.File("script.db"))) {}
  // sqlite_master lists the permanent tables only, so a temporary table is not found here. The
  // name goes into the SQL unescaped and must hold no quote.
  bool TableExists(const std::string& name) {
    return QueryInteger(*session,
                        "SELECT count(*) FROM sqlite_master WHERE name = '" + name + "'") != 0;
  }

  // Must stand before session, whose initializer takes its path from the folder.
  Testing::TemporaryFolder folder;
  std::unique_ptr<Poco::Data::Session> session;
};

TEST_F(SelectScriptTest, RunsTheSetUpStatementsThenAnswersTheLastOnesRows) {
  // The table holds 1 and 2, and n > 1 leaves the 2. Blanks and a newline after the last semicolon
  // are accepted.
  const SqlScript script = {"CREATE TEMP TABLE numbers AS SELECT 1 AS n UNION SELECT 2;",
                            "SELECT n FROM numbers WHERE n > 1;  \n"};
  const auto rows = ExecuteSelectScript(*session, script);
  ASSERT_EQ(rows->rowCount(), 1u);
  EXPECT_EQ(rows->value(0, 0).convert<int>(), 2);
}

TEST_F(SelectScriptTest, RefusesATextOfMoreThanOneStatementBeforeItRuns) {
  // The length 28 keeps the zero byte and the 18 characters after it; without it the string would
  // end after the first 9. The text of blanks compiles to no statement, and the last case has no
  // texts at all.
  const SqlScript cases[] = {
      {"CREATE TEMP TABLE a(x);", "SELECT 1; CREATE TABLE t(x);"},
      {"CREATE TABLE t(x); SELECT 1;", "SELECT 1;"},
      {std::string("SELECT 1;\0CREATE TABLE t(x);", 28)},
      {"SELECT 1; -- and more"},
      {"   "},
      {},
  };
  for (const SqlScript& script : cases) {
    SCOPED_TRACE(script.statements.empty() ? "(empty)" : script.statements.front());
    EXPECT_ANY_THROW(ExecuteSelectScript(*session, script));
    EXPECT_FALSE(TableExists("t"));
  }
}

// The texts reach every statement of the script by name, whatever order the statement names
// them in, and stay texts whatever they hold.
TEST_F(SelectScriptTest, BindsTheParametersOfEveryStatementByName) {
  SqlParameters parameters;
  const std::string obrien = parameters.Add("O'Brien");
  const std::string drop = parameters.Add("'); DROP TABLE names; --");
  EXPECT_EQ(parameters.Add("O'Brien"), obrien);
  // O'Brien is parameter 1 in the first statement but parameter 2 in the second, so positions must
  // be worked out for each statement.
  const SqlScript script(
      {"CREATE TEMP TABLE names AS SELECT " + obrien + " AS name UNION SELECT " + drop + ";",
       "SELECT name FROM names WHERE name IN (" + drop + ", " + obrien + ") ORDER BY name;"},
      parameters);
  const auto rows = ExecuteSelectScript(*session, script);
  ASSERT_EQ(rows->rowCount(), 2u);
  // value takes the column, then the row. The single quote sorts before the letter O, so this text
  // comes first.
  EXPECT_EQ(rows->value(0, 0).convert<std::string>(), "'); DROP TABLE names; --");
  EXPECT_EQ(rows->value(0, 1).convert<std::string>(), "O'Brien");

  // A parameter without its text would compare as NULL and find nothing without a word.
  for (const char* name : {":p3", ":q1", "?", ":p0", ":p01"}) {
    SCOPED_TRACE(name);
    EXPECT_ANY_THROW(ExecuteSelectScript(
        *session, SqlScript({std::string("SELECT ") + name + ";"}, parameters)));
  }
}

}  // namespace
}  // namespace KestrinCore

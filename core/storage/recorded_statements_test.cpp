/*
 * The first test stores every literal twice, through the runner in t and as ordinary SQL in plain,
 * then reads both back with the same query, so SQLite itself supplies the expected result. The
 * second hands the runner statements outside the recorded shapes and checks that each raises and
 * that the stored row stays as it was.
 */
#include "storage/recorded_statements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/exceptions.h"
#include "base/test_support_database.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryText;

// A replayed value is bound to its statement's shape: it must come back exactly as SQLite
// reads the literal in the text, whatever its type, and no value may become part of the SQL.
TEST(RecordedStatementRunnerTest, ValuesComeBackAsTheLiteralsInTheTextRead) {
  Testing::TemporaryFolder folder;
  const auto session = Testing::OpenPlainSession(folder.File("replay.db"));
  // No column type, so no affinity turns one value type into another.
  Execute(*session, "CREATE TABLE t(a, b); CREATE TABLE plain(a, b)");
  const std::set<std::string> tables{"t"};
  // 9223372036854775807 is the largest 64-bit integer; one more is read as a real. 9.0e+999
  // overflows to infinity. The DROP TABLE text would end the statement early if its doubled quote
  // were taken for the closing one.
  const char* const kLiterals[] = {"NULL",
                                   "0",
                                   "-7",
                                   "9223372036854775807",
                                   "-9223372036854775808",
                                   "9223372036854775808",
                                   "-9223372036854775809",
                                   "1.5",
                                   "-0.25",
                                   "1.0e+100",
                                   "2.0",
                                   "9.0e+999",
                                   "-9.0e+999",
                                   "1e-5",
                                   "''",
                                   "'it''s'",
                                   "'caf\xc3\xa9'",
                                   "'a''); DROP TABLE plain; --'",
                                   "X''",
                                   "X'00ff10'",
                                   "'12'"};
  // Declared after the session, so it is destroyed first and finalizes its statements while the
  // session still exists.
  RecordedStatementRunner runner(*session, tables);
  int row = 0;
  for (const char* literal : kLiterals) {
    ++row;
    const std::string values = "(" + std::to_string(row) + "," + literal + ",'x')";
    runner.Execute("INSERT INTO t(rowid,a,b) VALUES" + values);
    Execute(*session, std::string("INSERT INTO plain(rowid,a,b) VALUES") + values);
    // typeof makes the type part of the comparison: '12' must give text:'12', not integer:12.
    const std::string read = " typeof(a) || ':' || quote(a) FROM ";
    const std::string where = " WHERE rowid = " + std::to_string(row);
    EXPECT_EQ(QueryText(*session, "SELECT" + read + "t" + where),
              QueryText(*session, "SELECT" + read + "plain" + where))
        << literal;
  }
  // Row 2 held 0 and 'x'. quote turns NULL into the word NULL; a bare NULL would make the whole ||
  // result NULL.
  runner.Execute("UPDATE t SET a='changed',b=NULL WHERE rowid=2");
  EXPECT_EQ(QueryText(*session, "SELECT quote(a) || quote(b) FROM t WHERE rowid = 2"),
            "'changed'NULL");
  runner.Execute("DELETE FROM t WHERE rowid=3");
  // The 21 literals made 21 rows in each table and the delete took one from t: 20 against 21.
  EXPECT_EQ(QueryText(*session, "SELECT count(*) FROM t"), std::to_string(row - 1));
  EXPECT_EQ(QueryText(*session, "SELECT count(*) FROM plain"), std::to_string(row));
}

TEST(RecordedStatementRunnerTest, ValuesNoShapeAllowsAreRefusedBeforeAnythingRuns) {
  Testing::TemporaryFolder folder;
  const auto session = Testing::OpenPlainSession(folder.File("replay.db"));
  Execute(*session, "CREATE TABLE t(a, b); INSERT INTO t(rowid, a) VALUES (1, 'kept')");
  RecordedStatementRunner runner(*session, {"t"});
  // In turn: an odd number of hex digits, two decimal points, a sub-select, a further condition
  // after the rowid, a table outside the set, an exponent without digits.
  for (const char* foreign :
       {"INSERT INTO t(rowid,a) VALUES(2,X'abc')", "INSERT INTO t(rowid,a) VALUES(2,1.2.3)",
        "UPDATE t SET a=(SELECT 1) WHERE rowid=1", "DELETE FROM t WHERE rowid=1 OR 1",
        "INSERT INTO u(rowid,a) VALUES(2,1)", "UPDATE t SET a=1e WHERE rowid=1"}) {
    EXPECT_THROW(runner.Execute(foreign), InvalidDatabaseException) << foreign;
  }
  // Aggregates the whole table, so an added, changed or deleted row would alter this text.
  EXPECT_EQ(QueryText(*session, "SELECT group_concat(quote(a)) FROM t"), "'kept'");
}

}  // namespace
}  // namespace KestrinCore

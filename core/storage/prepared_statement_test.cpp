#include "storage/prepared_statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "base/test_support_database.h"
#include "storage/table_change_watch.h"

namespace KestrinCore {
namespace {

using Testing::Execute;

// Another connection that waits for nothing: taking the file for itself fails at once while
// any reader holds it.
bool OtherConnectionGetsTheFile(sqlite3* other) {
  if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  return true;
}

TEST(ReadTogetherTest, KeepsTheFileForItsReadsAndLeavesACallersTransactionAlone) {
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("reads.db");
  std::unique_ptr<Poco::Data::Session> session = Testing::OpenPlainSession(file);
  Execute(*session, "CREATE TABLE t (id INTEGER PRIMARY KEY); INSERT INTO t VALUES (1)");
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(*session);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);

  {
    const ReadTogether reads(*session);
    PreparedStatement count(*session, "SELECT count(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Integer(0), 1);
    count.Reset();
    EXPECT_FALSE(OtherConnectionGetsTheFile(other)) << "the lock outlives the finished read";
    PreparedStatement failing(*session, "SELECT * FROM missing");
    EXPECT_ANY_THROW(failing.Step());
  }
  EXPECT_NE(sqlite3_get_autocommit(db), 0) << "the scope ended its transaction";
  EXPECT_TRUE(OtherConnectionGetsTheFile(other)) << "and let the file go";

  // SQLite reports no end of a transaction that only read: the scope tells the watches itself,
  // so nothing read inside is trusted in a later transaction.
  TableChangeWatch watch(*session, "t");
  const uint64_t before = watch.Count();
  { const ReadTogether reads(*session); }
  EXPECT_NE(watch.Count(), before);

  Execute(*session, "BEGIN");
  const uint64_t inside = watch.Count();
  { const ReadTogether reads(*session); }
  EXPECT_EQ(watch.Count(), inside) << "nothing ended";
  EXPECT_EQ(sqlite3_get_autocommit(db), 0) << "the caller's transaction goes on";
  Execute(*session, "ROLLBACK");
  sqlite3_close(other);
}

}  // namespace
}  // namespace KestrinCore

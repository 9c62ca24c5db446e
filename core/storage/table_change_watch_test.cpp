/*
 * Runs table change watches against a real SQLite file, checking that their count stands still or
 * grows as statements run on one shared session. Each test takes a count, runs SQL or touches the
 * hooks, then compares a new count with it. A watch starts counting at its first Count, so that
 * call has to come before the change under test.
 */
#include "storage/table_change_watch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "base/test_support_database.h"

namespace KestrinCore {
namespace {

using Testing::Execute;

class TableChangeWatchTest : public ::testing::Test {
 protected:
  TableChangeWatchTest() : session(Testing::OpenPlainSession(folder.File("watch.db"))) {
    Execute(*session,
            "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES "
            "parent(id) ON DELETE SET NULL);"
            "CREATE TABLE other (id INTEGER PRIMARY KEY);"
            "INSERT INTO parent VALUES (1); INSERT INTO child VALUES (1, 1);");
  }

  // Declared before the session, which opens a file in it, and so destroyed after the session.
  Testing::TemporaryFolder folder;
  std::unique_ptr<Poco::Data::Session> session;
};

TEST_F(TableChangeWatchTest, CountsEveryChangeToItsTableAndEveryEndOfATransaction) {
  TableChangeWatch children(*session, "child");
  TableChangeWatch others(*session, "other");
  // Outside a transaction the insert into other would commit by itself, and that end would raise
  // both counts.
  Execute(*session, "BEGIN");
  const uint64_t start = children.Count();
  const uint64_t otherStart = others.Count();
  EXPECT_TRUE(children.InTransaction());
  Execute(*session, "SELECT * FROM child");
  EXPECT_EQ(children.Count(), start) << "a read is no change";
  Execute(*session, "INSERT INTO other VALUES (1)");
  EXPECT_EQ(children.Count(), start) << "another table's row";
  EXPECT_EQ(others.Count(), otherStart + 1) << "both watches share the connection's hooks";
  // ON DELETE SET NULL rewrites child row 1, so this needs foreign keys enforced on the session.
  Execute(*session, "DELETE FROM parent WHERE id = 1");
  EXPECT_GT(children.Count(), start) << "a foreign-key action";
  const uint64_t beforeCommit = children.Count();
  Execute(*session, "COMMIT");
  EXPECT_FALSE(children.InTransaction());
  EXPECT_GT(children.Count(), beforeCommit);
  Execute(*session, "BEGIN");
  const uint64_t beforeRollback = children.Count();
  Execute(*session, "ROLLBACK");
  EXPECT_GT(children.Count(), beforeRollback);
}

TEST_F(TableChangeWatchTest, AReplacedHookOrAForgetCountsAsAChange) {
  TableChangeWatch children(*session, "child");
  // Answers 2: base 1, plus 1 because Install finds no hooks of its own yet. Clearing the update
  // hook makes the next answer 3.
  const uint64_t start = children.Count();
  sqlite3_update_hook(Poco::Data::SQLite::Utility::dbHandle(*session), nullptr, nullptr);
  const uint64_t afterReplacement = children.Count();
  EXPECT_GT(afterReplacement, start);
  Execute(*session, "UPDATE child SET parent_id = NULL");
  EXPECT_GT(children.Count(), afterReplacement) << "the hook is back in place";
  const uint64_t beforeForget = children.Count();
  TableChangeWatch::Forget(*session);
  EXPECT_GT(children.Count(), beforeForget);
}

}  // namespace
}  // namespace KestrinCore

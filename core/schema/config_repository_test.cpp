/*
 * Checks the settings on a real database file: defaults, upserts, NULL values and the release of
 * the file after a read. The fixture creates the whole schema but no settings, so a test starts
 * with no rows in config and sees just what it writes itself.
 */
#include "schema/config_repository.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/test_support_database.h"
#include "schema/schema_statements.h"

namespace KestrinCore {
namespace {

using namespace Testing;

class ConfigRepositoryTest : public testing::Test {
 protected:
  void SetUp() override {
    session_ = OpenPlainSession(File());
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session_, statement);
  }
  std::string File() const { return folder_.File("config.knb"); }

  // Declared before the session and so destroyed after it: the file is closed before its folder
  // object goes.
  TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
};

TEST_F(ConfigRepositoryTest, NewNotebookReadsTheDefaults) {
  const ConfigRepository config(*session_);
  EXPECT_EQ(config.ReadCurrentRevision(), 0u);
  EXPECT_EQ(config.ReadLastRevision(), 0u);
  EXPECT_EQ(config.ReadMaxRevisions(), 20u);
  EXPECT_TRUE(config.ReadRevisionSupport());
  EXPECT_EQ(config.ReadInteger("unknown", 7), 7u);
}

TEST_F(ConfigRepositoryTest, WritesUpsertOneRowAndSurviveReopening) {
  {
    ConfigRepository config(*session_);
    config.WriteMaxRevisions(50);
    config.WriteMaxRevisions(30);
    config.WriteRevisionSupport(false);
    // The largest 32-bit id has the sign bit set; it must not come back negative or sign-extended
    // to 64 bits.
    config.WriteCurrentRevision(4294967295u);
    config.WriteLastRevision((uint64_t{1} << 32) + 12);  // only the low 32 bits are kept
  }
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM config WHERE key = 'max_revisions'"), 1);
  // The inner block has already ended the repository, which borrows this session. Reopening shows
  // that the values reached the file.
  session_.reset();

  session_ = OpenPlainSession(File());
  const ConfigRepository config(*session_);
  EXPECT_EQ(config.ReadMaxRevisions(), 30u);
  EXPECT_FALSE(config.ReadRevisionSupport());
  EXPECT_EQ(config.ReadCurrentRevision(), 4294967295u);
  EXPECT_EQ(config.ReadLastRevision(), 12u);
  // Five writes with four different keys leave four rows.
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM config"), 4);
}

TEST_F(ConfigRepositoryTest, NullValueReadsAsTheDefault) {
  // The table declares value NOT NULL; an older or foreign file may still hold NULL.
  Execute(*session_, "DROP TABLE config");
  Execute(*session_, "CREATE TABLE config(key CHAR(64) PRIMARY KEY NOT NULL, value INTEGER NULL)");
  Execute(*session_,
          "INSERT INTO config VALUES('max_revisions', NULL), ('revision_support', NULL)");
  ConfigRepository config(*session_);
  EXPECT_EQ(config.ReadMaxRevisions(), 20u);
  EXPECT_TRUE(config.ReadRevisionSupport());
  // The row with NULL already exists, so this takes the upsert's update branch.
  config.WriteMaxRevisions(5);
  EXPECT_EQ(config.ReadMaxRevisions(), 5u);
}

TEST_F(ConfigRepositoryTest, AReadLetsTheFileGo) {
  ConfigRepository config(*session_);
  config.WriteMaxRevisions(9);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // The first round compiles the read statement; the second uses it again, after the other
  // connection has held the file.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(config.ReadMaxRevisions(), 9u);
    EXPECT_TRUE(config.ReadRevisionSupport());
    // In rollback-journal mode an exclusive transaction is refused while another connection holds
    // a read lock, as an unfinished SELECT does.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << "a read still holds the file";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(other);
}

}  // namespace
}  // namespace KestrinCore

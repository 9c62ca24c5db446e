// Two connections on one notebook file: a commit through one is seen by the other's entity
// manager through SQLite's data version.
#include <gtest/gtest.h>

#include <Poco/Data/Session.h>

#include "storage/entity_manager_impl.h"
#include "storage/test_support_database.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryInteger;

// A real session with plain (not nested) transactions: enough for these tests, which never nest.
class SessionStorage : public NotebookStorage {
 public:
  explicit SessionStorage(const std::string& fileName)
      : session_(Testing::OpenPlainSession(fileName)) {}
  // Nested calls are only counted: the first begins the real transaction, and a second raises the
  // level to 2 without touching the session.
  void BeginTransaction() override {
    if (level_++ == 0) session_->begin();
  }
  // Only the commit that brings the level from 1 to 0 reaches the database; one without an open
  // transaction does nothing.
  void CommitTransaction() override {
    if (level_ > 0 && --level_ == 0) session_->commit();
  }
  void AbandonTransaction() override { RollbackTransaction(); }
  // Ends the whole transaction whatever the depth. From level 2 the level drops straight to 0, so
  // commits still owed by outer scopes are then ignored.
  void RollbackTransaction() override {
    if (level_ == 0) return;
    level_ = 0;
    session_->rollback();
  }
  bool IsTransaction() const override { return level_ > 0; }
  bool NextCommitWillEndTransaction() const override { return level_ == 1; }
  bool Reconnect() override { return true; }
  uint32_t GetDataVersion() override {
    // SQLite changes this number when another connection commits, not for commits on this one. It
    // has meaning only compared with an earlier reading from the same connection.
    return static_cast<uint32_t>(QueryInteger(*session_, "PRAGMA data_version"));
  }
  FileFormatVersion GetFileFormatVersion() override {
    return SqliteVersionToFileFormatVersion(
        static_cast<int>(QueryInteger(*session_, "PRAGMA user_version")));
  }
  void CheckConsistency() override {}
  SchemaUpdate CreateOrUpgradeSchema() override {
    SchemaUpdate update;
    if (GetFileFormatVersion() == FileFormatVersion(0, 0)) {
      Execute(*session_, "CREATE TABLE IF NOT EXISTS marker (value INTEGER)");
      // The version is stored in the file itself, so a second session that opens the same file
      // reads it too and skips this branch.
      Execute(*session_, "PRAGMA user_version = 4306");
      update.outcome = SchemaOutcome::Created;
    }
    return update;
  }
  Connection* GetConnection() override { return nullptr; }
  Poco::Data::Session* GetSession() override { return session_.get(); }

 private:
  std::unique_ptr<Poco::Data::Session> session_;
  int level_ = 0;
};

TEST(EntityManagerDataVersionTest, CommitOfAnotherConnectionIsSeen) {
  // Declared first so that it is destroyed last, after both managers have closed their sessions on
  // the file.
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("shared.knb");
  EntityManagerImpl first(std::make_unique<SessionStorage>(file), 2);
  EntityManagerImpl second(std::make_unique<SessionStorage>(file), 2);

  // Its own commits do not count as changes made elsewhere.
  first.BeginTransaction();
  Execute(*first.GetStorage()->GetSession(), "INSERT INTO marker VALUES (1)");
  EXPECT_EQ(first.Commit(), ErrorCode::Success);
  EXPECT_FALSE(first.RefreshIfChangedElsewhere());

  EXPECT_TRUE(second.RefreshIfChangedElsewhere());
  // The call before has taken note of the new data version, so the same commit is not reported
  // twice.
  EXPECT_FALSE(second.RefreshIfChangedElsewhere());
  EXPECT_EQ(QueryInteger(*second.GetStorage()->GetSession(), "SELECT COUNT(*) FROM marker"), 1);

  // No transaction is open here, so SQLite commits the insert on its own, and the first manager
  // can see it at once.
  Execute(*second.GetStorage()->GetSession(), "INSERT INTO marker VALUES (2)");
  EXPECT_TRUE(first.RefreshIfChangedElsewhere());
  EXPECT_FALSE(second.RefreshIfChangedElsewhere());
}

}  // namespace
}  // namespace KestrinCore

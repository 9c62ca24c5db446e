/*
 * Puts real notebook files in a temporary folder into known states and checks what the two
 * exported update questions answer. SQL run on the connection's own session prepares each file,
 * then the questions go through the same connection. One test covers versions and side effects,
 * the other a question asked while the caller's transaction is open.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/object_deleter.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "cipher/test_support_cipher.h"
#include "schema/database_schema.h"
#include "storage/connection_impl.h"

namespace KestrinCore {
namespace {

using namespace Testing;

DestroyingPtr<Connection> Connect(const std::string& file, const std::string& password) {
  const StringImpl name(file);
  const StringImpl key(password);
  DestroyingPtr<Fallible<Connection>> result(CreateDatabaseFileConnection(&name, &key));
  EXPECT_TRUE(result != nullptr && result->IsValid()) << file;
  return DestroyingPtr<Connection>(result->IsValid() ? result->GetValue() : nullptr);
}

// The cast is unchecked, so the connection must be a ConnectionImpl; the session still belongs to
// it.
Poco::Data::Session& SessionOf(Connection& connection) {
  return static_cast<ConnectionImpl&>(connection).GetSession();
}

TEST(DatabaseUpdateApiTest, OnlyOlderNotebooksNeedAnUpdateAndAskingChangesNothing) {
  const CheapKeyDerivation cheapKeys;
  const TemporaryFolder folder;
  struct Case {
    int userVersion;  // -1: a new, empty file; -2: another program's database
    bool any;
    bool major;
  };
  // The number is major times 100 plus minor: 4307 is 43.7, one minor step below 43.8, so only the
  // first answer is true, while 4200 is also behind in the major part.
  const Case cases[] = {
      {-1, false, false},  {-2, false, false},  {4308, false, false}, {4309, false, false},
      {4307, true, false}, {4300, true, false}, {4200, true, true},   {4100, true, true},
  };
  for (const Case& c : cases) {
    // One keyed file shows that the check works behind the key.
    const std::string password = c.userVersion == 4200 ? "pw" : "";
    const std::string file = folder.File(std::to_string(c.userVersion) + ".knb");
    DestroyingPtr<Connection> connection = Connect(file, password);
    Poco::Data::Session& session = SessionOf(*connection);
    // user_version stays 0 here, below 4100, yet both answers must be false.
    if (c.userVersion == -2) Execute(session, "CREATE TABLE other(v TEXT)");
    if (c.userVersion >= 0) {
      CreateDatabaseSchemaForTest(session);
      Execute(session, "PRAGMA user_version = " + std::to_string(c.userVersion));
    }
    // SQLite raises this counter on schema changes, so it is read after the setup, leaving only
    // the questions between the two readings.
    const int64_t schemaVersion = QueryInteger(session, "PRAGMA schema_version");
    EXPECT_EQ(DatabaseNeedsAnyUpdate(connection.get()), c.any) << c.userVersion;
    EXPECT_EQ(DatabaseNeedsMajorUpdate(connection.get()), c.major) << c.userVersion;
    EXPECT_EQ(QueryInteger(session, "PRAGMA schema_version"), schemaVersion) << c.userVersion;
    EXPECT_EQ(QueryInteger(session, "PRAGMA user_version"), std::max(c.userVersion, 0));
    EXPECT_FALSE(connection->IsTransaction());
  }
  EXPECT_FALSE(DatabaseNeedsAnyUpdate(nullptr));
}

// The check runs in a transaction of its own and must never end the caller's.
TEST(DatabaseUpdateApiTest, AskingInsideATransactionLeavesItAlone) {
  const TemporaryFolder folder;
  DestroyingPtr<Connection> connection = Connect(folder.File("old.knb"), "");
  Poco::Data::Session& session = SessionOf(*connection);
  CreateDatabaseSchemaForTest(session);
  Execute(session, "PRAGMA user_version = 4200");
  connection->BeginTransaction();
  Execute(session, "CREATE TABLE mine(v TEXT)");
  // Version 4200 gets true outside a transaction, so false here comes from the open one.
  EXPECT_FALSE(DatabaseNeedsAnyUpdate(connection.get()));
  connection->CommitTransaction();
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM sqlite_master WHERE name = 'mine'"), 1);
}

}  // namespace
}  // namespace KestrinCore

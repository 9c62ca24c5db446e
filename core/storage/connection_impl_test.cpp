/*
 * Tests a storage connection against real SQLite files in a temporary folder, from nested
 * transactions and event listeners to reopening, moved files and encryption. The fixture gives
 * each test a fresh plain database and records two traces, the events as integers and the
 * transaction statements as SQL text, so a test can compare exact sequences. Tests about opening
 * files go through the creator functions instead and hold the result in a wrapper that destroys it
 * at the end of its scope. Those scopes matter: a file is closed before its bytes are compared or
 * it is opened again. What the connection reports is often checked from outside, by a second
 * connection or by the bytes on disk.
 */
#include "storage/connection_impl.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "base/exceptions.h"
#include "base/test_support_database.h"
#include "cipher/cipher_vfs.h"
#include "cipher/test_support_cipher.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryInteger;
using Testing::ReadFileBytes;
using Testing::TemporaryFolder;

// Stores events in order of arrival, repeats included. They are kept as integers so that an
// expectation can be a plain list such as {1, 2, 3, 4}.
class Recorder : public ConnectionEventListener {
 public:
  void OnConnectionEvent(ConnectionEvent event) override {
    events.push_back(static_cast<int>(event));
  }
  std::vector<int> events;
};

// Every transaction statement that reaches SQLite on the connection.
int TraceStatement(unsigned, void* context, void*, void* x) {
  // For SQLITE_TRACE_STMT the last argument points to the statement's SQL text; the one before it
  // is the prepared statement, unused here.
  const std::string sql = static_cast<const char*>(x);
  // rfind with position 0 looks at the start of the text only, so "BEGIN IMMEDIATE" counts and an
  // INSERT does not. The comparison is case-sensitive.
  if (sql.rfind("BEGIN", 0) == 0 || sql.rfind("COMMIT", 0) == 0 || sql.rfind("ROLLBACK", 0) == 0)
    static_cast<std::vector<std::string>*>(context)->push_back(sql);
  return 0;
}

// Owns both the result object and the connection inside it. It must not be copied, as each copy
// would destroy the same two objects; a function that returns one builds it in its return
// statement.
struct FallibleConnection {
  explicit FallibleConnection(Fallible<Connection>* f) : fallible(f) {}
  ~FallibleConnection() {
    // The connection goes first, as it is reached through the result object. Get() throws on a
    // failed result, and a throw from a destructor would end the program, hence the IsValid()
    // test.
    if (fallible != nullptr && fallible->IsValid()) fallible->Get()->Destroy();
    if (fallible != nullptr) fallible->Destroy();
  }
  // Use it only on a valid result: Get() throws otherwise. The cast is unchecked and relies on the
  // creators handing out a ConnectionImpl.
  ConnectionImpl& Impl() { return *static_cast<ConnectionImpl*>(fallible->Get()); }
  Fallible<Connection>* fallible;
};

// Opens the file and makes it if it does not exist. An empty password is passed as an empty
// string, not as null, and stands for an unencrypted file.
FallibleConnection Connect(const std::string& file, const std::string& password) {
  StringImpl name(file);
  StringImpl key(password);
  return FallibleConnection(CreateDatabaseFileConnection(&name, &key));
}

class ConnectionTest : public ::testing::Test {
 protected:
  // As the first member it is constructed before the others and destroyed after them, so it is in
  // place for the whole life of the fixture's connection.
  Testing::CheapKeyDerivation cheapKeys_;

  void SetUp() override {
    // Poco finds a connector by its name, so "SQLite" must be registered before the first Session
    // is made with it.
    Poco::Data::SQLite::Connector::registerConnector();
    connection_ = CreateConnectionForTest(
        std::make_unique<Poco::Data::Session>("SQLite", folder_.File("t.db")));
    // Made before the trace and the listeners are attached, so both records are still empty when
    // the test body starts.
    Execute(connection_->GetSession(), "CREATE TABLE t(v)");
    sqlite3_trace_v2(Poco::Data::SQLite::Utility::dbHandle(connection_->GetSession()),
                     SQLITE_TRACE_STMT, TraceStatement, &statements_);
    // Registers for each event from 1 up to the count, so a comparison with recorder_.events also
    // proves that no unexpected event came.
    for (int e = 1; e < kConnectionEventCount; ++e)
      connection_->AddEventListener(static_cast<ConnectionEvent>(e), &recorder_);
  }

  // Counts through the tested connection itself, so it would see rows not yet committed; the tests
  // call it outside a write transaction. It also serves as the read that takes the file lock in
  // the shared-reads test.
  int Rows() {
    return static_cast<int>(QueryInteger(connection_->GetSession(), "SELECT count(*) FROM t"));
  }

  // Declared before the connection and so destroyed after it: the database is closed before its
  // folder goes.
  TemporaryFolder folder_;
  std::unique_ptr<ConnectionImpl> connection_;
  Recorder recorder_;
  std::vector<std::string> statements_;
};

// Two begins and two commits move the level 0, 1, 2, 1, 0, yet SQLite sees one BEGIN and one
// COMMIT and the listeners hear one set of four events.
TEST_F(ConnectionTest, OnlyTheOutermostLevelReachesSqlite) {
  connection_->BeginTransaction();
  connection_->BeginTransaction();
  EXPECT_EQ(connection_->GetTransactionNestingLevel(), 2);
  Execute(connection_->GetSession(), "INSERT INTO t VALUES (1)");
  connection_->CommitTransaction();
  // Back at level 1, so the next commit is the one that reaches SQLite.
  EXPECT_TRUE(connection_->NextCommitWillEndTransaction());
  connection_->CommitTransaction();
  EXPECT_FALSE(connection_->IsTransaction());
  EXPECT_EQ(statements_.size(), 2u);
  // The start alone is compared, as a transaction mode may follow the word BEGIN; the COMMIT is
  // compared whole.
  EXPECT_EQ(statements_.front().rfind("BEGIN", 0), 0u);
  EXPECT_EQ(statements_.back(), "COMMIT");
  EXPECT_EQ(recorder_.events, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Rows(), 1);
}

// An inner level cannot be undone alone. Abandoning at level 2 steps down to 1 and marks the
// transaction, and the outer commit then rolls back and throws instead of saving the row.
TEST_F(ConnectionTest, AnAbandonedInnerLevelFailsTheOuterCommit) {
  connection_->BeginTransaction();
  Execute(connection_->GetSession(), "INSERT INTO t VALUES (1)");
  connection_->BeginTransaction();
  connection_->AbandonTransaction();
  EXPECT_TRUE(connection_->IsAbandoned());
  EXPECT_EQ(connection_->GetTransactionNestingLevel(), 1);
  try {
    connection_->CommitTransaction();
    // Reached only if nothing was thrown; without it a commit that wrongly succeeds would skip the
    // check of the error code.
    FAIL() << "the commit must fail";
  } catch (const CommitFailedException& e) {
    EXPECT_EQ(e.GetErrorCode(), ErrorCode::TransactionAbandoned);
  }
  // The level and the mark are both reset although the commit threw, so the next transaction does
  // not inherit the failure.
  EXPECT_FALSE(connection_->IsTransaction());
  EXPECT_FALSE(connection_->IsAbandoned());
  // Events 5 and 6 in place of 3 and 4 show that listeners hear a rollback, not a commit that
  // failed.
  EXPECT_EQ(recorder_.events, (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ConnectionTest, RollbackAtAnyDepthEndsEverything) {
  const std::vector<std::function<void(ConnectionImpl&)>> endings = {
      [](ConnectionImpl& c) { c.RollbackTransaction(); },
      [](ConnectionImpl& c) { c.AbandonTransaction(); },  // at level 1: a plain rollback
  };
  for (const auto& end : endings) {
    // Cleared so that each pass is compared with its own four events.
    recorder_.events.clear();
    connection_->BeginTransaction();
    Execute(connection_->GetSession(), "INSERT INTO t VALUES (1)");
    // The address tells which ending is running: the first gets a second level, so its rollback
    // goes from 2 straight to 0, while the second abandons at level 1.
    if (&end == &endings.front()) connection_->BeginTransaction();
    end(*connection_);
    EXPECT_FALSE(connection_->IsTransaction());
    // Neither call may throw or raise an event without a transaction, so the list below still ends
    // with 5, 6.
    connection_->CommitTransaction();  // nothing left to commit
    connection_->RollbackTransaction();
    EXPECT_EQ(recorder_.events, (std::vector<int>{1, 2, 5, 6}));
    EXPECT_EQ(Rows(), 0);
  }
}

// The same listener added twice for one event is called twice, so a single commit gives {4, 4}.
TEST_F(ConnectionTest, ListenersAreToldOncePerRegistration) {
  Recorder twice;
  connection_->AddEventListener(ConnectionEvent::AfterCommitTransaction, &twice);
  connection_->AddEventListener(ConnectionEvent::AfterCommitTransaction, &twice);
  connection_->BeginTransaction();
  connection_->CommitTransaction();
  EXPECT_EQ(twice.events, (std::vector<int>{4, 4}));
  // One removal for each registration. The commit after them leaves the size at 2, so nothing is
  // left registered, which matters as this recorder ends before the connection does.
  connection_->RemoveEventListener(ConnectionEvent::AfterCommitTransaction, &twice);
  connection_->RemoveEventListener(ConnectionEvent::AfterCommitTransaction, &twice);
  connection_->BeginTransaction();
  connection_->CommitTransaction();
  EXPECT_EQ(twice.events.size(), 2u);
}

TEST_F(ConnectionTest, AListenerMayRemoveListenersWhileItIsTold) {
  // The first removes itself and the third; the second is still told, the third is not.
  struct Remover : Recorder {
    void OnConnectionEvent(ConnectionEvent event) override {
      // Recorded before the removal, which then changes the list of listeners while the connection
      // is still going through it.
      Recorder::OnConnectionEvent(event);
      for (ConnectionEventListener* listener : {static_cast<ConnectionEventListener*>(this), other})
        connection->RemoveEventListener(event, listener);
    }
    Connection* connection = nullptr;
    ConnectionEventListener* other = nullptr;
  };
  Remover first;
  Recorder second;
  Recorder third;
  first.connection = connection_.get();
  first.other = &third;
  for (ConnectionEventListener* listener : {static_cast<ConnectionEventListener*>(&first),
                                            static_cast<ConnectionEventListener*>(&second),
                                            static_cast<ConnectionEventListener*>(&third)})
    connection_->AddEventListener(ConnectionEvent::BeforeBeginTransaction, listener);
  // First begin: the first listener records 1 and removes itself and the third, then the second
  // records 1. Second begin: the second alone is left and records another 1. That gives {1}, {1,
  // 1} and an empty list.
  connection_->BeginTransaction();
  connection_->CommitTransaction();
  connection_->BeginTransaction();
  connection_->CommitTransaction();
  EXPECT_EQ(first.events, (std::vector<int>{1}));
  EXPECT_EQ(second.events, (std::vector<int>{1, 1}));
  EXPECT_TRUE(third.events.empty());
}

// Another connection that waits for nothing: taking the file for itself fails at once while
// any reader holds it.
bool OtherConnectionGetsTheFile(sqlite3* other) {
  // With a rollback journal, an exclusive transaction needs the file free of other readers, so a
  // single shared lock makes this fail. No busy timeout is set on this handle, so there is no
  // waiting.
  if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Gives the lock back at once, otherwise the probe itself would block the connection under test.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  return true;
}

TEST_F(ConnectionTest, SharedReadsHoldTheFileUntilTheyEndOrATransactionBegins) {
  // Kept for the autocommit checks and not used after the Close() below, as the handle belongs to
  // the session.
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(connection_->GetSession());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(folder_.File("t.db").c_str(), &other), SQLITE_OK);

  // A lone SELECT drops its lock when it finishes. Between these two calls the lock is kept from
  // the first read on, so several reads see the file in one state.
  BeginConnectionReads(connection_.get());
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(OtherConnectionGetsTheFile(other)) << "the lock outlives the finished read";
  EndConnectionReads(connection_.get());
  // Nonzero means that SQLite has no transaction open, so the shared read has really ended and was
  // not just released in the connection's own bookkeeping.
  EXPECT_NE(sqlite3_get_autocommit(db), 0);
  EXPECT_TRUE(OtherConnectionGetsTheFile(other));

  // A write in between gets a transaction of its own, which the end of the reads leaves alone.
  BeginConnectionReads(connection_.get());
  EXPECT_EQ(Rows(), 0);
  // SQLite cannot start a transaction within another, so the shared read has to end before this
  // BEGIN can succeed.
  connection_->BeginTransaction();
  Execute(connection_->GetSession(), "INSERT INTO t VALUES (1)");
  EndConnectionReads(connection_.get());
  EXPECT_TRUE(connection_->IsTransaction());
  // Zero: the write transaction is still open after the reads have ended.
  EXPECT_EQ(sqlite3_get_autocommit(db), 0);
  connection_->CommitTransaction();
  // Just the four events of the write transaction: beginning and ending shared reads tells the
  // listeners nothing.
  EXPECT_EQ(recorder_.events, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(OtherConnectionGetsTheFile(other));
  EXPECT_EQ(Rows(), 1);

  // Inside a transaction nothing is begun that would outlive it.
  connection_->BeginTransaction();
  BeginConnectionReads(connection_.get());
  connection_->CommitTransaction();
  EXPECT_NE(sqlite3_get_autocommit(db), 0);
  EXPECT_TRUE(OtherConnectionGetsTheFile(other));
  // The matching end comes after the commit and finds nothing to end; it must not fail.
  EndConnectionReads(connection_.get());

  // Closing ends them too.
  BeginConnectionReads(connection_.get());
  EXPECT_EQ(Rows(), 1);
  connection_->Close();
  EXPECT_TRUE(OtherConnectionGetsTheFile(other));
  // Called on a connection already closed, as happens when a reader's scope outlasts it; this too
  // must pass quietly.
  EndConnectionReads(connection_.get());
  sqlite3_close(other);
}

// Reconnect has two outcomes here: true with events 7 and 8 and a session set up again, or false
// when the file cannot be opened.
TEST_F(ConnectionTest, ReconnectReopensTheFileOrReportsThatItCannot) {
  EXPECT_TRUE(connection_->Reconnect());
  EXPECT_EQ(recorder_.events, (std::vector<int>{7, 8}));
  // SQLite keeps this setting per connection and not in the file, so the value 1 shows that the
  // new session was configured and not just opened.
  EXPECT_EQ(QueryInteger(connection_->GetSession(), "PRAGMA foreign_keys"), 1);

  const std::string gone = folder_.File("sub");
  std::filesystem::create_directory(gone);
  auto session = std::make_unique<Poco::Data::Session>("SQLite", gone + "/x.db", 1);
  auto connection = CreateConnectionForTest(std::move(session));
  // The folder goes together with the file, so SQLite could not even create a new database at the
  // path.
  std::filesystem::remove_all(gone);
  EXPECT_FALSE(connection->Reconnect());
}

// Another program moved the open notebook away: opening it again, on the same connection or on
// a second one (a backup's), finds no file and makes none at the old path; the moved file keeps
// its rows. A new notebook's opening still makes its file.
TEST_F(ConnectionTest, AFileMovedAwayWhileOpenIsNotMadeAnewAtItsOldPath) {
  // One pass for a plain file and one for an encrypted one. The password is part of the names,
  // moved.knb and then movedpw.knb, so the passes share no files.
  for (const std::string password : {"", "pw"}) {
    const std::string old = folder_.File("moved" + password + ".knb");
    const std::string away = folder_.File("away" + password + ".knb");
    FallibleConnection open = Connect(old, password);
    ASSERT_TRUE(open.fallible->IsValid());
    Execute(open.Impl().GetSession(), "CREATE TABLE t(v); INSERT INTO t VALUES (1);");
    // The open connection keeps its hold on the renamed file; just the path it remembers now leads
    // nowhere.
    std::filesystem::rename(old, away);

    const StringImpl name(old);
    const StringImpl key(password);
    // Unlike the creator behind Connect(), this one opens existing files only, so a missing file
    // is an error and not a new empty notebook.
    FallibleConnection second(OpenDatabaseFileConnection(&name, &key));
    EXPECT_EQ(second.fallible->GetErrorCode(), ErrorCode::UnexpectedFailure) << password;
    EXPECT_FALSE(std::filesystem::exists(old)) << "a second connection, " << password;
    EXPECT_FALSE(open.Impl().Reconnect()) << password;
    EXPECT_FALSE(std::filesystem::exists(old)) << "a reconnect, " << password;

    const StringImpl movedName(away);
    FallibleConnection moved(OpenDatabaseFileConnection(&movedName, &key));
    ASSERT_TRUE(moved.fallible->IsValid()) << password;
    EXPECT_EQ(QueryInteger(moved.Impl().GetSession(), "SELECT count(*) FROM t"), 1) << password;
  }
  // The counterpart: the creating call must still make a file where there is none.
  FallibleConnection made = Connect(folder_.File("new.knb"), "");
  EXPECT_TRUE(made.fallible->IsValid());
  EXPECT_TRUE(std::filesystem::exists(folder_.File("new.knb")));
}

// Another program deleted the open notebook and put a copy of it back, another file at the same
// path: the connection writes there again once it finds the notebook there as it left it, and
// never while nothing is at the path or into another notebook's file; nor into a copy while the
// file itself is only moved aside, as what is written to the copy would be lost when it is back.
TEST_F(ConnectionTest, ACopyPutBackWhereTheFileWasIsWrittenAgainButNoOtherFile) {
  // Both notebooks get the same tables, so when the other one is refused below, the schema cannot
  // be the reason.
  const auto makeNotebook = [](ConnectionImpl& c, const std::string& id) {
    Execute(c.GetSession(),
            "CREATE TABLE notebook(id); CREATE TABLE revision(id); CREATE TABLE note(id); "
            "CREATE TABLE attribute_value(v); INSERT INTO notebook VALUES ('" +
                id + "');");
  };
  for (const std::string password : {"", "pw"}) {
    const std::string path = folder_.File("restored" + password + ".knb");
    const std::string copy = folder_.File("copy" + password + ".knb");
    const std::string other = folder_.File("other" + password + ".knb");
    FallibleConnection open = Connect(path, password);
    ASSERT_TRUE(open.fallible->IsValid());
    ConnectionImpl& c = open.Impl();
    makeNotebook(c, "mine");
    {
      // The inner scope closes this connection before its file is copied.
      FallibleConnection another = Connect(other, password);
      makeNotebook(another.Impl(), "theirs");
    }
    // The file was never away, so there is nothing to attach to and the answer is false.
    EXPECT_FALSE(c.ReattachReturnedFile()) << "the file in place, " << password;
    const std::string aside = folder_.File("aside" + password + ".knb");
    std::filesystem::rename(path, aside);
    std::filesystem::copy_file(aside, path);
    EXPECT_FALSE(c.ReattachReturnedFile()) << "a copy, the file moved aside, " << password;
    // Puts the original back over the copy, so the connection's own file is at the path again and
    // the next insert goes into it.
    std::filesystem::rename(aside, path);
    Execute(c.GetSession(), "INSERT INTO note VALUES (1)");
    // Taken after the insert into note, so the copy matches what the connection last wrote. A copy
    // made before it would be an older state.
    std::filesystem::copy_file(path, copy);
    std::filesystem::remove(path);
    // The check must not create the file it looks for, as the next line confirms.
    EXPECT_FALSE(c.ReattachReturnedFile()) << "nothing at the path, " << password;
    EXPECT_FALSE(std::filesystem::exists(path)) << password;
    std::filesystem::copy_file(other, path);
    EXPECT_FALSE(c.ReattachReturnedFile()) << "another notebook, " << password;
    std::filesystem::remove(path);
    std::filesystem::copy_file(copy, path);
    // Fatal on failure, as the insert below would otherwise go into the deleted file and the later
    // counts would only mislead.
    ASSERT_TRUE(c.ReattachReturnedFile()) << "the copy, " << password;
    Execute(c.GetSession(), "INSERT INTO attribute_value VALUES (1)");
    // Reads through a separate connection opened by path, which proves that the row is in the file
    // now there and not just visible to the old session.
    FallibleConnection restored = Connect(path, password);
    EXPECT_EQ(QueryInteger(restored.Impl().GetSession(), "SELECT count(*) FROM attribute_value"), 1)
        << password;
    EXPECT_EQ(QueryInteger(restored.Impl().GetSession(), "SELECT count(*) FROM note"), 1)
        << "the write after the file came back, " << password;
  }
}

TEST_F(ConnectionTest, FileConnectionsReportStates) {
  const std::string plain = folder_.File("plain.knb");
  const std::string secret = folder_.File("secret.knb");
  {
    FallibleConnection created = Connect(plain, "");
    ASSERT_TRUE(created.fallible->IsValid());
    EXPECT_STREQ(created.fallible->Get()->GetFileName().c_str(), plain.c_str());
    Execute(created.Impl().GetSession(), "CREATE TABLE t(v)");
  }
  EXPECT_TRUE(std::filesystem::exists(plain));
  {
    FallibleConnection created = Connect(secret, "pw");
    ASSERT_TRUE(created.fallible->IsValid());
    EXPECT_STREQ(created.fallible->Get()->GetPassword().c_str(), "pw");
    ConfigureSession(created.Impl().GetSession());
    Execute(created.Impl().GetSession(), "CREATE TABLE t(v); INSERT INTO t VALUES (1);");
  }
  // Taken once the creating connection is closed. None of the openings below, failed or not, may
  // change a byte of the encrypted file.
  const auto before = ReadFileBytes(secret);
  const std::string text = folder_.File("text.knb");
  // Longer than SQLite's 100-byte header, so the file is refused for its content and not for being
  // too short.
  std::ofstream(text) << std::string(200, 'x');

  struct Case {
    std::string file;
    std::string password;
    ErrorCode state;
  };
  // A wrong password is reported only where one was given: the encrypted file opened with none
  // counts as an invalid database, while the plain file opened with "pw" counts as a wrong
  // password.
  for (const Case& c :
       {Case{secret, "pw", ErrorCode::Success}, Case{secret, "wrong", ErrorCode::WrongPassword},
        Case{secret, "", ErrorCode::InvalidDatabase}, Case{plain, "pw", ErrorCode::WrongPassword},
        Case{text, "", ErrorCode::InvalidDatabase}}) {
    FallibleConnection opened = Connect(c.file, c.password);
    // A failure still yields a result object, which carries the error code; asking it for the
    // connection throws.
    ASSERT_NE(opened.fallible, nullptr);
    EXPECT_EQ(opened.fallible->GetErrorCode(), c.state) << c.file << " / " << c.password;
    if (c.state != ErrorCode::Success) {
      EXPECT_THROW(opened.fallible->Get(), std::runtime_error);
    }
  }
  EXPECT_EQ(ReadFileBytes(secret), before);

  FallibleConnection memory(CreateDatabaseMemoryConnection(nullptr));
  EXPECT_TRUE(memory.fallible->IsValid());
  FallibleConnection invalid(CreateInvalidFallibleConnection(ErrorCode::PasswordPromptCancelled));
  EXPECT_EQ(invalid.fallible->GetErrorCode(), ErrorCode::PasswordPromptCancelled);
  // A null name is reported through the result as well, not by a null pointer.
  FallibleConnection unnamed(CreateDatabaseFileConnection(nullptr, nullptr));
  EXPECT_EQ(unnamed.fallible->GetErrorCode(), ErrorCode::InvalidArgument);
}

// The key derived ahead (on a worker, while the program builds its window) opens a file as its
// password does: the same state for every kind of file, the same rows, the same stored
// password; a file replaced meanwhile by another one with the same password still opens.
TEST_F(ConnectionTest, ADerivedKeyOpensEveryFileAsItsPasswordDoes) {
  const std::string secret = folder_.File("secret.knb");
  const std::string again = folder_.File("again.knb");
  const std::string plain = folder_.File("plain.knb");
  // Two files with one password and the same single row, so a key derived from the first can be
  // tried on the second.
  for (const std::string& file : {secret, again}) {
    FallibleConnection created = Connect(file, "pw");
    ConfigureSession(created.Impl().GetSession());
    Execute(created.Impl().GetSession(), "CREATE TABLE t(v); INSERT INTO t VALUES (1);");
  }
  {
    FallibleConnection created = Connect(plain, "");
    Execute(created.Impl().GetSession(), "CREATE TABLE t(v)");
  }
  const std::string text = folder_.File("text.knb");
  std::ofstream(text) << std::string(200, 'x');

  struct Case {
    std::string derivedFrom;
    std::string opened;
    std::string password;
  };
  // Each case derives from one file and opens another or the same. The last opens a file that does
  // not exist yet, with a key derived from an existing one.
  for (const Case& c : {Case{secret, secret, "pw"}, Case{secret, secret, "wrong"},
                        Case{secret, again, "pw"}, Case{plain, plain, "pw"}, Case{text, text, "pw"},
                        Case{secret, folder_.File("new.knb"), "pw"}}) {
    const std::string what = c.derivedFrom + " -> " + c.opened + " / " + c.password;
    const StringImpl from(c.derivedFrom);
    const StringImpl name(c.opened);
    const StringImpl password(c.password);
    // Comes back non-null even for a wrong password, a plain database or a text file: deriving
    // judges nothing, the error appears on opening.
    DerivedFileKey* key = DeriveDatabaseFileKey(&from, &password);
    ASSERT_NE(key, nullptr) << what;
    const auto before = ReadFileBytes(c.opened);
    ErrorCode state = ErrorCode::UnexpectedFailure;
    {
      FallibleConnection withKey(CreateDatabaseFileConnectionWithKey(&name, key));
      // Destroyed while the connection is still in use: the queries below must work without it.
      key->Destroy();
      state = withKey.fallible->GetErrorCode();
      if (state != ErrorCode::Success) {
        EXPECT_EQ(ReadFileBytes(c.opened), before) << what;
      } else {
        EXPECT_STREQ(withKey.fallible->Get()->GetPassword().c_str(), c.password.c_str()) << what;
        ConfigureSession(withKey.Impl().GetSession());
        Execute(withKey.Impl().GetSession(), "CREATE TABLE IF NOT EXISTS t(v)");
        // secret and again hold the row inserted above, hence 1. The new file was made by this
        // opening and got its table from the line before, hence 0.
        EXPECT_EQ(QueryInteger(withKey.Impl().GetSession(), "SELECT count(*) FROM t"),
                  c.opened == secret || c.opened == again ? 1 : 0)
            << what;
      }
    }
    // The opening by password is the yardstick. For new.knb the file now exists, written under the
    // derived key, so its opening here shows that key and password fit the same file.
    EXPECT_EQ(state, Connect(c.opened, c.password).fallible->GetErrorCode()) << what;
  }
  EXPECT_EQ(DeriveDatabaseFileKey(nullptr, nullptr), nullptr);
  const StringImpl name(secret);
  FallibleConnection keyless(CreateDatabaseFileConnectionWithKey(&name, nullptr));
  EXPECT_EQ(keyless.fallible->GetErrorCode(), ErrorCode::InvalidArgument);
}

// An encrypted file and its hot journal as a crash in the middle of a commit leaves them.
void MakeCrashedCopy(const std::string& live, const std::string& crashed) {
  // Stays open until the end: the copies must be taken while its transaction is running.
  FallibleConnection created = Connect(live, "pw");
  Poco::Data::Session& session = created.Impl().GetSession();
  ConfigureSession(session);
  // The 3000 values have nine characters each, such as 'row 00001', so 27,000 bytes of text, more
  // than five pages of 4096 bytes can hold.
  Execute(session,
          "CREATE TABLE t(v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
          "FROM n WHERE i < 3000) INSERT INTO t SELECT printf('row %05d', i) FROM n;");
  // A small cache spills changed pages into the file before the commit: copied now, file and
  // journal are what a crash leaves behind.
  Execute(session, "PRAGMA cache_size = 5; BEGIN; UPDATE t SET v = 'changed';");
  std::filesystem::copy_file(live, crashed);
  // SQLite finds a journal by the database's name plus "-journal", so the copy must be renamed
  // along with its file to be taken for its journal.
  std::filesystem::copy_file(live + "-journal", crashed + "-journal");
  // Ends the live transaction properly; the two copies keep the interrupted state.
  Execute(session, "ROLLBACK");
}

// Opening without the password must not take the journal for a torn one and delete it: the
// password opens the file afterwards, rolled back whole.
TEST_F(ConnectionTest, HotJournalOfAnEncryptedFileSurvivesAnOpenWithoutThePassword) {
  const std::string crashed = folder_.File("crashed.knb");
  MakeCrashedCopy(folder_.File("live.knb"), crashed);
  const std::vector<uint8_t> journal = ReadFileBytes(crashed + "-journal");
  // The temporary connection is closed at the end of this statement, so the journal is read after
  // the whole open and close.
  EXPECT_EQ(Connect(crashed, "").fallible->GetErrorCode(), ErrorCode::InvalidDatabase);
  EXPECT_EQ(ReadFileBytes(crashed + "-journal"), journal);
  FallibleConnection opened = Connect(crashed, "pw");
  ASSERT_EQ(opened.fallible->GetErrorCode(), ErrorCode::Success);
  Poco::Data::Session& session = opened.Impl().GetSession();
  // The copied file held pages already changed, so zero such rows means that the journal was
  // played back on opening.
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM t WHERE v = 'changed'"), 0);
  EXPECT_EQ(Testing::QueryText(session, "PRAGMA integrity_check"), "ok");
}

// A crash left a hot journal; one of its page images no longer authenticates. The right
// password must hear that the file is damaged, every time, and the journal must stay.
TEST_F(ConnectionTest, DamagedHotJournalIsADamagedFileNotAWrongPassword) {
  const std::string crashed = folder_.File("crashed.knb");
  MakeCrashedCopy(folder_.File("live.knb"), crashed);
  std::vector<uint8_t> journal = ReadFileBytes(crashed + "-journal");
  // The header fills one sector; the first record is a page number, then the page image.
  const size_t sector = (size_t{journal[20]} << 24) | (size_t{journal[21]} << 16) |
                        (size_t{journal[22]} << 8) | journal[23];
  // With a sector of 512, the byte changed is 512 + 4 + 1000 = 1516, well inside the first page
  // image. The check keeps the index below within the journal.
  ASSERT_GT(journal.size(), sector + 4 + 1000);
  // Flipping one bit changes the byte whatever its value was.
  journal[sector + 4 + 1000] ^= 0x01;
  // The stream is a temporary, so the damaged journal is written out and closed before the next
  // opening.
  std::ofstream(crashed + "-journal", std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()),
             static_cast<std::streamsize>(journal.size()));

  // The second round would give another result if the first had deleted the journal or used it up.
  // A wrong password is still reported as such, so the damage does not hide it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(Connect(crashed, "pw").fallible->GetErrorCode(), ErrorCode::InvalidDatabase);
    EXPECT_EQ(Connect(crashed, "wrong").fallible->GetErrorCode(), ErrorCode::WrongPassword);
  }
  EXPECT_EQ(ReadFileBytes(crashed + "-journal"), journal);
}

TEST_F(ConnectionTest, OpenKeysTheNewFileWithTheStoredPassword) {
  const std::string secret = folder_.File("secret.knb");
  {
    FallibleConnection created = Connect(secret, "pw");
    Execute(created.Impl().GetSession(), "CREATE TABLE s(v); INSERT INTO s VALUES (7);");
  }
  FallibleConnection plain = Connect(folder_.File("plain.knb"), "");
  ConnectionImpl& c = plain.Impl();
  Recorder opened;
  c.AddEventListener(ConnectionEvent::AfterOpen, &opened);
  c.Close();
  // Open() takes just a file name and uses the password stored in the connection, so the password
  // has to be set first.
  c.SetPassword(StringImpl("pw"));
  c.Open(StringImpl(secret));
  EXPECT_STREQ(c.GetFileName().c_str(), secret.c_str());
  EXPECT_EQ(QueryInteger(c.GetSession(), "SELECT v FROM s"), 7);
  // The listener was added after the first opening, so the one event is from the Open() above.
  EXPECT_EQ(opened.events, std::vector<int>{8});
  c.SetPassword(StringImpl("wrong"));
  // A wrong password throws, whereas a file that cannot be found makes Reconnect() return false.
  EXPECT_THROW(c.Reconnect(), WrongPasswordException);
}

// The encryption pragmas and the backup reach SQLite through the session's native handle, so
// after a reopen it must be the new connection, not the freed one (whose memory another
// connection may have taken by then).
TEST_F(ConnectionTest, ReopenedSessionsHandOutTheirOwnNativeHandle) {
  const std::string first = folder_.File("first.knb");
  const std::string second = folder_.File("second.knb");
  // The temporary is destroyed at the semicolon, which leaves an existing, closed file for the
  // Open() below.
  Connect(second, "");  // an opening again makes no file
  FallibleConnection opened = Connect(first, "");
  ConnectionImpl& c = opened.Impl();
  // Asks SQLite which file the handle belongs to. Just the last part of the path is compared, as
  // SQLite reports a full path that may be spelled differently from the one given.
  auto fileOfHandle = [&c] {
    const char* name =
        sqlite3_db_filename(Poco::Data::SQLite::Utility::dbHandle(c.GetSession()), "main");
    return std::filesystem::path(name == nullptr ? "" : name).filename().string();
  };
  // Starts with second because first is open now, so each pass changes the file and a handle left
  // from before would show another name.
  for (const std::string& next : {second, first}) {
    c.Close();
    sqlite3* squatter = nullptr;  // likely takes the freed connection's memory
    // Opened right after the close, when that memory has just become free; a stale handle would
    // then most likely report other.db.
    ASSERT_EQ(sqlite3_open(folder_.File("other.db").c_str(), &squatter), SQLITE_OK);
    c.Open(StringImpl(next));
    EXPECT_EQ(fileOfHandle(), std::filesystem::path(next).filename().string());
    ASSERT_TRUE(c.Reconnect());
    EXPECT_EQ(fileOfHandle(), std::filesystem::path(next).filename().string());
    sqlite3_close(squatter);
  }
}

}  // namespace
}  // namespace KestrinCore

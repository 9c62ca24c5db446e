// The encrypted format against programs nobody here wrote: Debian's sqlcipher command-line
// program for the older format and an npm package (installed by scripts/install-peers) for the
// current one. Files go both ways; the key derivation keeps its full cost here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <Poco/Data/Session.h>

#include "api/connection.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "cipher/cipher_vfs.h"
#include "storage/connection_impl.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryText;
using Testing::TemporaryFolder;

// Single quotes stop the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The status stays -1 when the command could not be started, so a check for 0 fails then too.
struct CommandResult {
  int status = -1;
  std::string output;
};

// Standard error is merged into the output, so the error text shows in failed assertions and can
// be searched, as the wrong-key check of the older format does.
CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  // This is the wait status, not the exit code: on Linux an exit code of 1 arrives as 256. Compare
  // it only with 0.
  result.status = pclose(pipe);
  return result;
}

// The environment variable wins whenever it is set, even to an empty text. Without HOME the path
// starts at /.cache.
std::string PeersFolder() {
  if (const char* dir = std::getenv("KESTRIN_PEERS_DIR")) return dir;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.cache/kestrin-peers";
}

// Runs SQL in the current-format peer; rows come back one a line, columns joined by '|'.
CommandResult CurrentFormatPeer(const std::string& file, const std::string& password,
                                const std::string& sql) {
  return RunCommand("NODE_PATH=" + ShellQuoted(PeersFolder() + "/node_modules") + " node " +
                    ShellQuoted(KESTRIN_CURRENT_FORMAT_PEER) + " " + ShellQuoted(file) + " " +
                    ShellQuoted(password) + " " + ShellQuoted(sql));
}

// Runs the lines in Debian's sqlcipher program (the older format).
CommandResult OlderFormatPeer(const std::string& folder, const std::string& file,
                              const std::string& script) {
  const std::string commands = folder + "/commands.sql";
  // The temporary stream is closed at the end of this statement, so the script is fully on disk
  // before the program reads it. Each call overwrites the previous script, which works because the
  // calls run one after another. Passing it through a file also keeps its quotes and line breaks
  // away from the shell.
  std::ofstream(commands) << script;
  return RunCommand("sqlcipher " + ShellQuoted(file) + " < " + ShellQuoted(commands));
}

class CipherInteropTest : public ::testing::Test {
 protected:
  // Runs before each test, so the cipher file system and the default parameters are in place
  // before a test creates its first session.
  void SetUp() override {
    RegisterCipherVfs();
    SetDefaultCipherParameters(CipherParameters::Version4());
  }

  TemporaryFolder folder_;
};

TEST_F(CipherInteropTest, CurrentFormatFilesGoBothWaysWithThePeer) {
  // A trivial query on a throwaway file comes first, so a peer that is not installed ends the test
  // with a hint instead of a puzzling mismatch further down.
  const CommandResult probe = CurrentFormatPeer(folder_.File("probe.db"), "x", "SELECT 1");
  ASSERT_EQ(probe.status, 0)
      << "the current-format peer is not installed (run scripts/install-peers): " << probe.output;
  // The apostrophe is deliberate input for ShellQuoted: unescaped, it would end the quoted
  // argument early.
  const std::string password = "peer's secret";

  // Ours, as a notebook is made, read by the peer.
  const std::string ours = folder_.File("ours.knb");
  {
    auto session = CreateSqliteSessionForCore(ours);
    // Key first, then configure, the same order as ConnectionImpl::KeyAndConfigure: settings that
    // touch an encrypted file need the key. The block ends the session before the peer opens the
    // file.
    SetSessionEncryption(*session, password);
    ConfigureSession(*session);
    Execute(*session,
            "CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT);"
            "CREATE VIRTUAL TABLE search USING fts5(title);");
    Execute(*session,
            "INSERT INTO note(title) VALUES ('first note'), ('second note');"
            "INSERT INTO search(title) SELECT title FROM note;");
    SetSqliteDatabaseUserVersion(*session, {43, 6});
  }
  CommandResult read = CurrentFormatPeer(ours, password,
                                         "SELECT title FROM note ORDER BY id; PRAGMA user_version;"
                                         "SELECT title FROM search WHERE search MATCH 'second'");
  EXPECT_EQ(read.status, 0) << read.output;
  // Two titles in id order, then the version, then the one row of the full-text table that matches
  // 'second'.
  EXPECT_EQ(read.output, "first note\nsecond note\n4306\nsecond note\n");
  // Counting rows makes the peer read the file's pages, so a wrong password cannot pass unnoticed.
  EXPECT_NE(CurrentFormatPeer(ours, "wrong", "SELECT count(*) FROM note").status, 0);

  // The peer's, read and changed by us, then read by the peer again.
  const std::string theirs = folder_.File("theirs.knb");
  CommandResult made = CurrentFormatPeer(
      theirs, password,
      "CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('from the peer');"
      "CREATE VIRTUAL TABLE f USING fts5(v); INSERT INTO f VALUES ('peer words')");
  ASSERT_EQ(made.status, 0) << made.output;
  {
    auto session = CreateSqliteSessionForCore(theirs);
    SetSessionEncryption(*session, password);
    EXPECT_EQ(QueryText(*session, "SELECT v FROM t"), "from the peer");
    EXPECT_EQ(QueryText(*session, "SELECT v FROM f WHERE f MATCH 'words'"), "peer words");
    // The new row gets the next higher rowid, so the peer's ORDER BY rowid lists it after its own.
    Execute(*session, "INSERT INTO t VALUES ('from us')");
    EXPECT_EQ(QueryText(*session, "PRAGMA integrity_check"), "ok");
  }
  read = CurrentFormatPeer(theirs, password, "SELECT v FROM t ORDER BY rowid");
  EXPECT_EQ(read.output, "from the peer\nfrom us\n");
}

// A first transaction and an export that outgrow the page cache write later pages before
// page 1; the peer must read both files whole.
TEST_F(CipherInteropTest, LargeFirstTransactionAndExportReadInThePeer) {
  const std::string password = "large";
  const std::string file = folder_.File("large.knb");
  {
    const StringImpl name(file);
    const StringImpl key(password);
    Fallible<Connection>* created = CreateDatabaseFileConnection(&name, &key);
    ASSERT_TRUE(created->IsValid());
    Connection* connection = created->Get();
    Poco::Data::Session& session = static_cast<ConnectionImpl*>(connection)->GetSession();
    // 500 random bytes give 1000 hex digits, so 3000 rows make about 3 MB of text. The explicit
    // BEGIN and COMMIT keep the table and all its rows in one transaction.
    Execute(session,
            "BEGIN; CREATE TABLE note(id INTEGER PRIMARY KEY, body TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO note(body) SELECT substr(hex(randomblob(500)), 1, 1000) FROM n; COMMIT;");
    // Destroyed before the file is opened again below, so the new session does not meet one still
    // holding it.
    connection->Destroy();
    created->Destroy();
  }
  std::string copy;
  {
    auto session = CreateSqliteSessionForCore(file);
    SetSessionEncryption(*session, password);
    // The call returns the path of the export; the variable sits outside the block so that the
    // path outlives the session.
    copy = EncryptPlainSession(*session, file, password);
  }
  // Both files must hold the same rows: 3000 of them, the shortest body 1000 characters long. The
  // file name in the message tells which of the two failed.
  for (const std::string& f : {file, copy}) {
    const CommandResult read = CurrentFormatPeer(
        f, password, "PRAGMA integrity_check; SELECT count(*), min(length(body)) FROM note");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "ok\n3000|1000\n") << f;
  }
}

TEST_F(CipherInteropTest, OlderFormatFilesGoBothWaysWithTheCommandLineProgram) {
  // The shell's command -v fails when the program is not on the path, which stops the test before
  // any file is made.
  ASSERT_EQ(RunCommand("command -v sqlcipher").status, 0)
      << "Debian's sqlcipher program is missing";
  const std::string folder = folder_.Path().string();

  // The program's own defaults of the older format.
  const std::string theirs = folder_.File("theirs.db");
  CommandResult made =
      OlderFormatPeer(folder, theirs,
                      "PRAGMA key = 'old''s key';\n"
                      "CREATE TABLE t(v TEXT);\nINSERT INTO t VALUES ('from the program');\n");
  ASSERT_EQ(made.status, 0) << made.output;
  {
    auto session = CreateSqliteSessionForCore(theirs);
    // The compatibility setting stands between the key and the first read, since SQLCipher uses it
    // when it first decrypts a page.
    Execute(*session, "PRAGMA key = 'old''s key'; PRAGMA cipher_compatibility = 3;");
    EXPECT_EQ(QueryText(*session, "SELECT v FROM t"), "from the program");
    Execute(*session, "INSERT INTO t VALUES ('from us')");
  }
  CommandResult read = OlderFormatPeer(
      folder, theirs, "PRAGMA key = 'old''s key';\nSELECT v FROM t ORDER BY rowid;\n");
  EXPECT_EQ(read.output, "from the program\nfrom us\n");

  // Ours in the older format with the notebook page size.
  const std::string ours = folder_.File("ours.db");
  {
    auto session = CreateSqliteSessionForCore(ours);
    // The page size comes last because in SQLCipher cipher_compatibility brings a page size of its
    // own, which would replace one set earlier.
    Execute(*session,
            "PRAGMA key = 'pw'; PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = 8192;");
    Execute(*session,
            "CREATE TABLE note(title TEXT); INSERT INTO note VALUES ('our note');"
            "PRAGMA user_version = 4306;");
  }
  // The reader has to name the same page size after the key; the program's default would cut the
  // file into the wrong pages.
  read = OlderFormatPeer(
      folder, ours,
      "PRAGMA key = 'pw';\nPRAGMA cipher_page_size = 8192;\nSELECT title FROM note;\n"
      "PRAGMA user_version;\n");
  EXPECT_EQ(read.output, "our note\n4306\n");
  read = OlderFormatPeer(
      folder, ours,
      "PRAGMA key = 'wrong';\nPRAGMA cipher_page_size = 8192;\nSELECT * FROM note;\n");
  // With a wrong key the first page does not decrypt to a database header, and SQLite reports that
  // the file is not a database.
  EXPECT_NE(read.output.find("not a database"), std::string::npos) << read.output;
}

}  // namespace
}  // namespace KestrinCore

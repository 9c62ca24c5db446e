/*
 * Exercises the session functions on real files in a temporary folder, and the escaping helpers on
 * plain strings at the end. A typical test creates a notebook, closes its session by leaving a
 * scope, and then judges the result from outside: by opening the file again, by its raw bytes, or
 * through the sqlite3 command-line tool. The fixture's way of opening keys first and checks
 * afterwards, and the tests rely on that order to tell a wrong password from a file that is no
 * database. Sessions must be closed before bytes or file sizes are compared, which is why so many
 * bodies are split into inner blocks.
 */
#include "storage/sqlite_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Data/DataException.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>

#include "base/exceptions.h"
#include "base/test_support_database.h"
#include "cipher/cipher_vfs.h"
#include "cipher/test_support_cipher.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::ReadFileBytes;
using Testing::TemporaryFolder;

bool StartsWithSqliteMagic(const std::string& file) {
  const auto bytes = ReadFileBytes(file);
  // SQLite's header begins with 16 bytes: the 15 characters of this literal and its terminating
  // zero, so the comparison covers the terminator too. The size test comes first so that an empty
  // or very short file gives false and is not read past its end.
  return bytes.size() >= 16 && std::equal(bytes.begin(), bytes.begin() + 16, "SQLite format 3");
}

// Output of a shell command (stdout and stderr).
std::string RunCommand(const std::string& command) {
  std::string out;
  // The redirection lets callers search error messages as well as results. The command goes
  // through a shell, so file names need their quotes in the command itself.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "<popen failed>";
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // The exit status is dropped: a command that fails is recognised only by the text it printed.
  pclose(pipe);
  return out;
}

class SqliteSessionTest : public ::testing::Test {
 protected:
  // A member, not a local of one test, so it is in place before the test body opens its first
  // session and until the last of them has closed.
  Testing::CheapKeyDerivation cheapKeys_;

  // A session on the file, keyed when the password is not empty.
  std::unique_ptr<Poco::Data::Session> Open(const std::string& file, const std::string& password) {
    // A missing file is created here, so a mistyped name in a test gives an empty database that
    // passes the check below rather than an error.
    auto session = CreateSqliteSessionForCore(file);
    // Keying comes before any other read. A key that does not fit then raises
    // WrongPasswordException here, while an encrypted file opened with an empty password skips
    // this step and raises InvalidDatabaseException from the consistency check.
    if (!password.empty()) SetSessionEncryption(*session, password);
    CheckSqliteDatabaseConsistency(*session);
    return session;
  }

  void CreateNotebook(const std::string& file, const std::string& password) {
    auto session = Open(file, password);
    // Must precede the first CREATE TABLE: SQLite takes a new page size only while the database is
    // still empty.
    ConfigureSession(*session);
    Execute(*session,
            "CREATE TABLE note(id TEXT PRIMARY KEY NOT NULL, title TEXT DEFAULT 'x', n INT);"
            "INSERT INTO note VALUES ('a', 'first', 1), ('b', 'second', 2);");
    // Deliberately not the version an export stamps, which the round-trip test expects to be 43.8,
    // so a copied version can be told from a stamped one.
    SetSqliteDatabaseUserVersion(*session, {43, 6});
  }

  TemporaryFolder folder_;
};

TEST_F(SqliteSessionTest, PlainNotebookIsAnOrdinarySqliteFile) {
  const std::string file = folder_.File("plain.knb");
  {
    auto session = Open(file, "");
    ConfigureSession(*session);
    EXPECT_EQ(QueryInteger(*session, "PRAGMA foreign_keys"), 1);
    Execute(*session, "CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('plain row');");
    // Asked after the table exists, so the answer is the size the file was really built with, not
    // just a setting waiting for the first write.
    EXPECT_EQ(QueryInteger(*session, "PRAGMA page_size"), kNotebookPageSize);
  }
  EXPECT_TRUE(StartsWithSqliteMagic(file));
  // An independent program has to read the row, which shows that the file needs nothing from the
  // encryption layer. The sqlite3 tool must be installed: without it the shell's complaint is
  // compared with the row and the test fails.
  EXPECT_EQ(RunCommand("sqlite3 '" + file + "' 'SELECT v FROM t'"), "plain row\n");
}

TEST_F(SqliteSessionTest, KeyedNotebookOpensOnlyWithItsPassword) {
  const std::string file = folder_.File("secret.knb");
  // The apostrophe would end an SQL string literal early, so this password works only as long as
  // the key is handed over outside SQL text.
  const std::string password = "it's a secret";
  CreateNotebook(file, password);
  EXPECT_FALSE(StartsWithSqliteMagic(file));
  // Taken once the creating session has closed; compared again after one good and two failed
  // openings, none of which may change a byte.
  const auto before = ReadFileBytes(file);

  EXPECT_EQ(QueryText(*Open(file, password), "SELECT title FROM note WHERE id = 'b'"), "second");
  EXPECT_THROW(Open(file, "wrong"), WrongPasswordException);
  EXPECT_THROW(Open(file, ""), InvalidDatabaseException);
  EXPECT_EQ(ReadFileBytes(file), before);
  EXPECT_NE(RunCommand("sqlite3 '" + file + "' 'SELECT count(*) FROM note'").find("not a database"),
            std::string::npos);
}

TEST_F(SqliteSessionTest, KeyingAPlainFileIsAWrongPasswordAndATextFileNoDatabase) {
  const std::string plain = folder_.File("plain.knb");
  CreateNotebook(plain, "");
  // Read under a key, the plain header no longer makes sense, and keying reports that as a wrong
  // password; the consistency check is never reached.
  EXPECT_THROW(Open(plain, "pw"), WrongPasswordException);
  const std::string text = folder_.File("text.knb");
  {
    std::FILE* f = std::fopen(text.c_str(), "w");
    // The text is longer than the 100 bytes of an SQLite header, so the file is judged by its
    // content and not by being empty, which would pass.
    std::fputs(
        "this is a text file, not a notebook, long enough to fill a header of one hundred bytes"
        "..................................................",
        f);
    std::fclose(f);
  }
  EXPECT_THROW(Open(text, ""), InvalidDatabaseException);
}

TEST_F(SqliteSessionTest, ChangedPasswordReplacesTheOldOne) {
  const std::string file = folder_.File("secret.knb");
  CreateNotebook(file, "old");
  {
    auto session = Open(file, "old");
    ChangeEncryptedSessionPassword(*session, "n'ew");
    // The same session must go on reading after the change, without being keyed again.
    EXPECT_EQ(QueryInteger(*session, "SELECT count(*) FROM note"), 2);
  }
  EXPECT_THROW(Open(file, "old"), WrongPasswordException);
  EXPECT_EQ(QueryInteger(*Open(file, "n'ew"), "SELECT count(*) FROM note"), 2);
}

TEST_F(SqliteSessionTest, EncryptedAndPlainCopiesRoundTrip) {
  // The name has an apostrophe and an inner dot. Only the last extension is split off, so the copy
  // is named "O'Brien's a.b-", then the identifier, then ".knb". The apostrophe also passes
  // through the ATTACH, where the name is bound.
  const std::string file = folder_.File("O'Brien's a.b.knb");
  CreateNotebook(file, "");
  std::string encrypted;
  {
    auto session = Open(file, "");
    // An old version on purpose: the copy must come out as 43.8, the current one, and not inherit
    // 41.0 from its source.
    SetSqliteDatabaseUserVersion(*session, {41, 0});
    encrypted = EncryptPlainSession(*session, file, "pa'ss");
  }
  const std::regex pattern(
      "O'Brien's a\\.b-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.knb");
  EXPECT_TRUE(std::regex_match(std::filesystem::path(encrypted).filename().string(), pattern))
      << encrypted;
  EXPECT_EQ(std::filesystem::path(encrypted).parent_path(), folder_.Path());
  EXPECT_FALSE(StartsWithSqliteMagic(encrypted));
  EXPECT_THROW(Open(encrypted, ""), InvalidDatabaseException);
  std::string plain;
  {
    auto session = Open(encrypted, "pa'ss");
    EXPECT_EQ(GetSqliteDatabaseFileFormatVersion(*session), (FileFormatVersion{43, 8}));
    EXPECT_EQ(QueryText(*session, "SELECT group_concat(title) FROM note"), "first,second");
    EXPECT_EQ(QueryInteger(*session, "PRAGMA page_size"), kNotebookPageSize);
    // The encrypted copy is the source of the plain one, so the rows checked at the end have been
    // through both conversions.
    plain = ConvertEncryptedSessionToPlain(*session, encrypted);
  }
  EXPECT_TRUE(StartsWithSqliteMagic(plain));
  auto session = Open(plain, "");
  EXPECT_EQ(GetSqliteDatabaseFileFormatVersion(*session), (FileFormatVersion{43, 8}));
  EXPECT_EQ(QueryText(*session, "SELECT group_concat(title) FROM note"), "first,second");
  EXPECT_EQ(QueryInteger(*session, "PRAGMA page_size"), kNotebookPageSize);
}

// Tables are copied one after the other, so a row may arrive before the row it refers to.
TEST_F(SqliteSessionTest, CopiesTakeRowsBeforeTheRowsTheyReferTo) {
  const std::string file = folder_.File("references.knb");
  {
    auto session = Open(file, "");
    ConfigureSession(*session);
    // The child table comes first in the schema, but the parent row is inserted first, because
    // foreign keys are on here and the reference is checked at the insert.
    Execute(*session,
            "CREATE TABLE child(id INT, parent_id INT REFERENCES parent(id));"
            "CREATE TABLE parent(id INTEGER PRIMARY KEY);"
            "INSERT INTO parent VALUES (1); INSERT INTO child VALUES (1, 1);");
  }
  auto session = Open(file, "");
  // Foreign keys are a setting of the connection, not of the file, so the new session needs it
  // again. The export switches it off while copying, and the query after it checks that the former
  // value 1 is back.
  ConfigureSession(*session);
  const std::string encrypted = EncryptPlainSession(*session, file, "pw");
  EXPECT_EQ(QueryInteger(*session, "PRAGMA foreign_keys"), 1);
  auto copy = Open(encrypted, "pw");
  ConfigureSession(*copy);
  EXPECT_EQ(QueryInteger(*copy, "SELECT count(*) FROM child"), 1);
  const std::string plain = ConvertEncryptedSessionToPlain(*copy, encrypted);
  EXPECT_EQ(QueryInteger(*Open(plain, ""), "SELECT count(*) FROM child"), 1);
}

// A copy that fails half-way (here on a full disk) must not stay, least of all a plaintext one
// of a protected notebook.
TEST_F(SqliteSessionTest, FailedCopiesAreDetachedAndDeleted) {
  const std::string secret = folder_.File("secret.knb");
  const std::string plain = folder_.File("plain.knb");
  for (const auto& [file, password] : {std::pair{secret, "pw"}, std::pair{plain, ""}}) {
    auto session = Open(file, password);
    ConfigureSession(*session);
    // A hundred rows of 2000 random bytes give each file over 200,000 bytes, enough for a copy to
    // be well under way when it is cut off.
    Execute(*session,
            "CREATE TABLE a(v BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 100) INSERT INTO a SELECT randomblob(2000) FROM n;");
  }
  struct Case {
    std::string file;
    std::string password;
    std::function<std::string(Poco::Data::Session&)> copy;
  };
  const std::vector<Case> cases = {
      {secret, "pw", [&](auto& s) { return ConvertEncryptedSessionToPlain(s, secret); }},
      {plain, "", [&](auto& s) { return EncryptPlainSession(s, plain, "pw"); }},
  };
  for (const Case& c : cases) {
    auto session = Open(c.file, c.password);
    {
      // Half the source's size lets the copy be created and begun but not completed. The source is
      // opened before the limit starts, and the limit ends with this block, before the checks.
      const Testing::FileSizeLimit fullDisk(std::filesystem::file_size(c.file) / 2);
      EXPECT_ANY_THROW(c.copy(*session)) << c.file;
    }
    // Only the main database may be listed; a copy still attached would be a second row.
    EXPECT_EQ(QueryInteger(*session, "SELECT count(*) FROM pragma_database_list"), 1) << c.file;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      files.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. The exact comparison that follows also catches
    // a journal left beside a deleted copy.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"plain.knb", "secret.knb"})) << c.file;
  }
}

TEST_F(SqliteSessionTest, BackupCopiesBetweenLikeFilesAndRefusesTheRest) {
  const std::string plain = folder_.File("plain.knb");
  const std::string secret = folder_.File("secret.knb");
  CreateNotebook(plain, "");
  CreateNotebook(secret, "pw");
  struct Case {
    std::string source;
    std::string sourcePassword;
    std::string targetPassword;
    int pages;
    int pause;
    bool copied;
  };
  // The keys may differ, as with "pw" and "other", because pages pass through SQLite decrypted;
  // what must agree is whether both files are keyed and, if so, their page layout.
  const Case cases[] = {
      {plain, "", "", 5, 0, false},  // a stepwise backup needs a pause
      {plain, "", "", -1, 0, true},  // all at once needs none
      {plain, "", "", 1, 1, true},      {secret, "pw", "other", 1, 1, true},
      {secret, "pw", "", -1, 0, false},  // encryption differs
      {plain, "", "pw", -1, 0, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter has already moved on when the messages below print it: the first case writes
    // backup0.knb but reports 1.
    const std::string target = folder_.File("backup" + std::to_string(n++) + ".knb");
    {
      auto from = Open(c.source, c.sourcePassword);
      auto to = Open(target, c.targetPassword);
      EXPECT_EQ(BackupSqliteDatabase(*from, *to, c.pages, c.pause), c.copied) << n;
    }
    if (!c.copied) {
      // Opening created the target, and the refusal comes before any backup starts, so the file
      // must still hold nothing.
      EXPECT_EQ(std::filesystem::file_size(target), 0u) << n;
      continue;
    }
    auto copy = Open(target, c.targetPassword);
    EXPECT_EQ(QueryText(*copy, "SELECT group_concat(title) FROM note"), "first,second") << n;
    EXPECT_EQ(QueryText(*copy, "PRAGMA integrity_check"), "ok") << n;
  }
}

TEST_F(SqliteSessionTest, VacuumIntoKeepsTheEncryption) {
  const std::string secret = folder_.File("secret.knb");
  CreateNotebook(secret, "pw");
  const std::string copy = folder_.File("copy.knb");
  {
    auto session = Open(secret, "pw");
    VacuumSqliteDatabaseIntoFile(*session, copy);
    EXPECT_ANY_THROW(VacuumSqliteDatabaseIntoFile(*session, copy));  // exists, not empty
  }
  EXPECT_FALSE(StartsWithSqliteMagic(copy));
  EXPECT_THROW(Open(copy, ""), InvalidDatabaseException);
  EXPECT_EQ(QueryText(*Open(copy, "pw"), "SELECT group_concat(title) FROM note"), "first,second");

  // Pasted into the statement, this name would close the string and start a second command. Bound
  // as a parameter it is only a file name, and the note table read below must still be there.
  const std::string plainCopy = folder_.File("'); DROP TABLE note; --.knb");
  VacuumSqliteDatabaseIntoFile(*Open(copy, "pw"), folder_.File("unused.knb"));
  CreateNotebook(folder_.File("plain.knb"), "");
  VacuumSqliteDatabaseIntoFile(*Open(folder_.File("plain.knb"), ""), plainCopy);
  EXPECT_TRUE(StartsWithSqliteMagic(plainCopy));
  EXPECT_EQ(QueryText(*Open(plainCopy, ""), "SELECT group_concat(title) FROM note"),
            "first,second");
}

// Copies of a notebook bigger than the page cache: the target's later pages reach the disk
// before its page 1. Every copy is opened again and checked whole.
TEST_F(SqliteSessionTest, EveryCopyOfALargeNotebookIsWhole) {
  const std::string secret = folder_.File("large secret.knb");
  const std::string plain = folder_.File("large plain.knb");
  for (const auto& [file, password] : {std::pair{secret, "pw"}, std::pair{plain, ""}}) {
    auto session = Open(file, password);
    ConfigureSession(*session);
    // Each title holds 600 hex digits after its prefix, so 5000 rows come to about 3 MB, more than
    // the 2 MiB page cache these sessions leave at SQLite's own setting.
    Execute(*session,
            "BEGIN; CREATE TABLE note(id INTEGER PRIMARY KEY, title TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO note(title) SELECT printf('note %d ', i) || hex(randomblob(300)) FROM n;"
            "COMMIT;");
  }
  struct Case {
    const char* name;
    std::function<std::string()> copy;  // the copy's file name
    std::string password;
  };
  // Each function opens its own sessions and lets them close before the returned name is used, so
  // the loop opens a finished file.
  const Case cases[] = {
      {"encrypted export of an encrypted file",
       [&] { return EncryptPlainSession(*Open(secret, "pw"), secret, "other"); }, "other"},
      {"encrypted export of a plain file",
       [&] { return EncryptPlainSession(*Open(plain, ""), plain, "other"); }, "other"},
      {"plain export", [&] { return ConvertEncryptedSessionToPlain(*Open(secret, "pw"), secret); },
       ""},
      {"vacuum into",
       [&] {
         const std::string target = folder_.File("vacuumed.knb");
         VacuumSqliteDatabaseIntoFile(*Open(secret, "pw"), target);
         return target;
       },
       "pw"},
      {"backup",
       [&] {
         const std::string target = folder_.File("backup.knb");
         auto to = Open(target, "other");
         ConfigureSession(*to);
         // At 8192 bytes a page, 1024 pages are 8 MiB, more than this notebook, so one step can
         // take it whole. The pause must still be positive, or the backup is refused.
         EXPECT_TRUE(BackupSqliteDatabase(*Open(secret, "pw"), *to, 1024, 1));
         return target;
       },
       "other"},
      {"password change",
       [&] {
         const std::string target = folder_.File("rekeyed.knb");
         // The password is changed on a duplicate, so the shared source keeps its own. No session
         // has the source open at this point, so a plain file copy is complete.
         std::filesystem::copy_file(secret, target);
         ChangeEncryptedSessionPassword(*Open(target, "pw"), "n'ew");
         return target;
       },
       "n'ew"},
  };
  for (const Case& c : cases) {
    const std::string copy = c.copy();
    auto session = Open(copy, c.password);
    EXPECT_EQ(QueryText(*session, "PRAGMA integrity_check"), "ok") << c.name;
    EXPECT_EQ(QueryInteger(*session, "SELECT count(*) FROM note WHERE title LIKE 'note %'"), 5000)
        << c.name;
    // Plain exactly when the case names no password: this catches an encrypted copy that came out
    // readable as well as a plain one that did not.
    EXPECT_EQ(StartsWithSqliteMagic(copy), c.password.empty()) << c.name;
  }
}

// Waiting only helps a file that is busy: every other path that cannot be opened fails with
// SQLite's reason, not with the connector's time-out.
TEST_F(SqliteSessionTest, PathsThatCannotBeOpenedFailWithTheirReason) {
  const std::string folder = folder_.File("a folder.knb");
  std::filesystem::create_directory(folder);
  const std::string fifo = folder_.File("fifo.knb");
  // An assertion, which ends the test on failure: without the FIFO the path would simply be
  // missing, and opening it would create an ordinary database.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string locked = folder_.File("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {{folder, "unable to open"},
                             {folder_.File("missing/n.knb"), "unable to open"},
                             {fifo, "disk I/O error"}};
  // The superuser is not held back by permission bits, so for that user the folder would open and
  // the case would fail.
  if (geteuid() != 0) cases.push_back({locked + "/n.knb", "unable to open"});
  for (const Case& c : cases) {
    try {
      CreateSqliteSessionForCore(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const Poco::Data::ConnectionFailedException& e) {
      EXPECT_NE(e.displayText().find(c.reason), std::string::npos)
          << c.path << ": " << e.displayText();
    }
  }
  // Gives the folder its permissions back so that it can be listed and entered when the temporary
  // folder is cleaned up.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// Callers log the texts of the exceptions these operations throw, so no text may carry a key.
TEST_F(SqliteSessionTest, FailuresNeverShowThePassword) {
  const std::string secret = folder_.File("secret.knb");
  const std::string plain = folder_.File("plain.knb");
  CreateNotebook(secret, "old");
  CreateNotebook(plain, "");
  const std::string password = "pw-7Q2xK9-never-shown";
  const std::string missingFolder = (folder_.Path() / "missing" / "n.knb").string();
  const std::vector<std::function<void()>> failures = {
      [&] { EncryptPlainSession(*Open(plain, ""), missingFolder, password); },
      [&] {
        auto session = Open(secret, "old");
        // Leaves a write transaction open, in which the password change has to fail.
        Execute(*session, "BEGIN; INSERT INTO note(id) VALUES ('c');");
        ChangeEncryptedSessionPassword(*session, password);
      },
      [&] { ChangeEncryptedSessionPassword(*Open(plain, ""), password); },
      [&] { Open(secret, password); },
  };
  for (size_t i = 0; i < failures.size(); ++i) {
    try {
      failures[i]();
      ADD_FAILURE() << "case " << i << " must fail";
    } catch (const Poco::Exception& e) {
      // Poco's exceptions are also standard ones, so they are caught first: their display text
      // carries the message, while what() gives only the kind of error.
      EXPECT_EQ(e.displayText().find(password), std::string::npos) << e.displayText();
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).find(password), std::string::npos) << e.what();
    }
  }
}

TEST_F(SqliteSessionTest, VersionsAndDataVersion) {
  const std::string file = folder_.File("v.knb");
  auto session = Open(file, "");
  EXPECT_EQ(GetSqliteDatabaseFileFormatVersion(*session), (FileFormatVersion{0, 0}));
  SetSqliteDatabaseUserVersion(*session, {43, 6});
  // The two parts share one integer: 43 times 100 plus 6 is 4306.
  EXPECT_EQ(QueryInteger(*session, "pragma user_version"), 4306);
  EXPECT_EQ(GetSqliteDatabaseFileFormatVersion(*session), (FileFormatVersion{43, 6}));
  const uint32_t before = GetSqliteDataVersion(*session);
  EXPECT_EQ(GetSqliteDataVersion(*session), before);
  // SQLite's data version moves only when another connection commits, so the change is made
  // through a second session; the two reads before it must agree.
  Execute(*Open(file, ""), "CREATE TABLE other(v)");
  EXPECT_NE(GetSqliteDataVersion(*session), before);
}

TEST_F(SqliteSessionTest, TableInfoDescribesColumnsThroughPlaceholders) {
  const std::string file = folder_.File("t.knb");
  CreateNotebook(file, "");
  auto session = Open(file, "");
  const TableInfo info = GetTableInfo(*session, "{note}");
  EXPECT_TRUE(info.exists);
  // The placeholder is expanded for the query only; the result keeps the name as it was asked for.
  EXPECT_EQ(info.tableName, "{note}");
  ASSERT_EQ(info.columns.size(), 3u);
  EXPECT_EQ(info.columns[0].name, "id");
  EXPECT_EQ(info.columns[0].declaredType, "TEXT");
  EXPECT_TRUE(info.columns[0].notNull);
  EXPECT_TRUE(info.columns[0].primaryKey);
  EXPECT_EQ(info.columns[1].position, 1);
  // SQLite reports a default as the SQL text of its expression, so the quotes belong to the value.
  // A column without one, such as the third, gives an empty string.
  EXPECT_EQ(info.columns[1].defaultValue, "'x'");
  EXPECT_FALSE(info.columns[1].notNull);
  EXPECT_EQ(info.columns[2].defaultValue, "");
  EXPECT_TRUE(TableExists(*session, "note"));
  EXPECT_FALSE(TableExists(*session, "missing"));
  EXPECT_FALSE(GetTableInfo(*session, "missing").exists);
}

// A flag bound to a running statement is read afresh at each row; SQL of its own cannot make
// one, and no view or trigger may read it.
TEST_F(SqliteSessionTest, AFlagBoundToAStatementIsReadAtEachRow) {
  const std::string file = folder_.File("f.knb");
  CreateNotebook(file, "");
  auto session = Open(file, "");
  // Declared before the statement, so it outlives it: the statement reads this variable through
  // the bound pointer at every step.
  bool flag = true;
  PreparedStatement rows(
      *session, std::string("SELECT id, ") + kFlagFunction + "(:flag) FROM note ORDER BY id");
  rows.BindFlag(rows.ParameterIndex(":flag"), &flag);
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Integer(1), 1);
  // Changed between two steps without binding again. The primary key's index already supplies the
  // order, so the second row is not computed until it is stepped to; a separate sort could have
  // read the flag too early.
  flag = false;
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Integer(1), 0);
  EXPECT_FALSE(rows.Step());
  // SQLite numbers parameters from 1, so 0 can stand for a name the statement does not have.
  EXPECT_EQ(rows.ParameterIndex(":missing"), 0);
  for (const char* forged : {"1", "NULL", "'kestrin_flag'", "x'01'"}) {
    EXPECT_EQ(QueryInteger(*session, std::string("SELECT ") + kFlagFunction + "(" + forged + ")"),
              0)
        << forged;
  }
  // Creating the view is accepted; the refusal comes when the view is read.
  Execute(*session, std::string("CREATE VIEW flagged AS SELECT ") + kFlagFunction + "(1) AS f");
  EXPECT_THROW(QueryInteger(*session, "SELECT f FROM flagged"), Poco::Exception);
}

TEST_F(SqliteSessionTest, AWriteWaitsForAReaderOfTheFileAndGoesOnOnceItLetsGo) {
  const std::string file = folder_.File("shared.knb");
  CreateNotebook(file, "");
  auto writer = Open(file, "");
  ConfigureSession(*writer);
  auto reader = Open(file, "");
  // The transaction keeps its read lock after the SELECT has finished, until the COMMIT, so the
  // writer cannot complete its change in the meantime.
  Execute(*reader, "BEGIN; SELECT COUNT(*) FROM note;");
  std::thread letGo([&reader] {
    // Well inside the five seconds a configured session waits. Until the join, the reader is used
    // by this thread alone and the writer by the main one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Execute(*reader, "COMMIT;");
  });
  EXPECT_NO_THROW(Execute(*writer, "UPDATE note SET n = 3 WHERE id = 'a';"));
  letGo.join();
  EXPECT_EQ(QueryInteger(*reader, "SELECT n FROM note WHERE id = 'a'"), 3);
}

TEST(SqlEscapingTest, EscapesAndUnescapes) {
  struct Case {
    std::string text;
    std::string quoted;
    std::string formatEscaped;
    std::string unescaped;
  };
  for (const Case& c :
       {Case{"plain", "plain", "plain", "plain"}, Case{"it's", "it''s", "it's", "it's"},
        Case{"''", "''''", "''", "''"}, Case{"100%", "100%", "100%%", "100%"},
        Case{"%%%", "%%%", "%%%%%%", "%%"}}) {
    EXPECT_EQ(EscapeSqliteStringValue(c.text), c.quoted) << c.text;
    EXPECT_EQ(EscapeAmpersandsForFormat(c.text), c.formatEscaped) << c.text;
    // Applied to the original text, not to the escaped one. Pairs are taken from the left, so
    // "%%%" becomes "%%": the first two signs merge and the third stays, just as the single one in
    // "100%" does.
    EXPECT_EQ(UnescapeFormatAmpersands(c.text), c.unescaped) << c.text;
  }
}

}  // namespace
}  // namespace KestrinCore

#include "cipher/cipher_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/test_support_database.h"

namespace KestrinCore {
namespace {

using Testing::ReadFileBytes;
using Testing::TemporaryFolder;

// Iteration count for key derivation in these tests, low because nearly every keyed open repeats
// the derivation. A file opens only with the count it was written with, so creating and reopening
// must agree on it.
constexpr int kFastKdf = 1000;

// A raw SQLite connection through whatever VFS is the default.
class Db {
 public:
  // A null vfs means the current default, which is the encrypting layer once the fixture has run.
  // Passing "unix" goes around the layer and shows the file as the platform's VFS sees it.
  explicit Db(const std::string& file, const char* vfs = nullptr) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) throw std::runtime_error("open failed");
  }
  // Closing rolls back a transaction that is still open and releases the file locks, so tests use
  // scopes to decide when a file is finished on disk.
  ~Db() { sqlite3_close_v2(db_); }
  // The connection handle has a single owner; a copy would close it twice.
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // SQLite's result code of running the text; the message is kept.
  int Run(const std::string& sql) {
    // sqlite3_exec runs the statements in order and stops at the first failure, so the code and
    // the message belong to that one. The message is SQLite's allocation and stays null on
    // success, which sqlite3_free accepts.
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    lastError_ = error ? error : "";
    sqlite3_free(error);
    return rc;
  }
  // A failed ASSERT returns from this function alone: the test is marked failed but carries on
  // with its next line. Use Run where a failure is the expected result.
  void Exec(const std::string& sql) { ASSERT_EQ(Run(sql), SQLITE_OK) << sql << ": " << lastError_; }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      return "<error: " + std::string(sqlite3_errmsg(db_)) + ">";
    std::string out = "<none>";
    // A bad key may surface here or already in the prepare above, which reads the schema. Both
    // paths build the same error text, so callers need not know which one it was.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      // The text belongs to the statement and dies with it, so it is copied before the finalize
      // below.
      const unsigned char* t = sqlite3_column_text(s, 0);
      out = t ? reinterpret_cast<const char*>(t) : "<null>";
    } else if (rc != SQLITE_DONE) {
      out = "<error: " + std::string(sqlite3_errmsg(db_)) + ">";
    }
    // Finalizing ends the read. A statement left unfinished would keep its shared lock and block
    // commits by the other connections of a test.
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* Handle() { return db_; }
  const std::string& LastError() const { return lastError_; }

 private:
  sqlite3* db_ = nullptr;
  std::string lastError_;
};

// Looks for one unbroken run of bytes. An empty needle is found in everything, so callers pass
// real text.
bool Contains(const std::vector<uint8_t>& bytes, const std::string& needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

bool StartsWithSqliteMagic(const std::string& file) {
  const auto bytes = ReadFileBytes(file);
  // The literal has 15 characters and the header counts its closing zero too, which makes the 16
  // bytes compared. The size check keeps a shorter file from being read past its end.
  return bytes.size() >= 16 && std::equal(bytes.begin(), bytes.begin() + 16, "SQLite format 3");
}

// Every file in the folder that contains the text.
std::vector<std::string> FilesContaining(const std::filesystem::path& folder,
                                         const std::string& text) {
  // Returns names rather than a yes or no, so that a failed comparison with the empty list prints
  // which file leaked. Subfolders are not searched.
  std::vector<std::string> hits;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && Contains(ReadFileBytes(entry.path().string()), text))
      hits.push_back(entry.path().filename().string());
  return hits;
}

class CipherVfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCipherVfs();
    CipherParameters p = CipherParameters::Version4();
    p.kdfIterations = kFastKdf;
    SetDefaultCipherParameters(p);
  }
  // The defaults outlive the fixture, so without this a test that changes them would decide how
  // files of later tests are opened.
  void TearDown() override { SetDefaultCipherParameters(CipherParameters::Version4()); }

  // A keyed notebook-like file: page size 8192, a table with a few rows.
  void CreateEncrypted(const std::string& file, const std::string& password) {
    // The connection closes when the function returns, so the caller finds a complete file with no
    // lock on it. The password is pasted into the SQL as it is and must not contain a quote.
    Db db(file);
    db.Exec("PRAGMA key = '" + password + "'; PRAGMA cipher_page_size = 8192;");
    db.Exec(
        "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t(v) VALUES ('alpha'), "
        "('beta');");
  }

  TemporaryFolder folder_;
};

TEST_F(CipherVfsTest, PlainDatabasesPassThroughUnchanged) {
  const std::string file = folder_.File("plain.db");
  {
    Db db(file);
    db.Exec("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('visible text');");
  }
  EXPECT_TRUE(StartsWithSqliteMagic(file));
  EXPECT_TRUE(Contains(ReadFileBytes(file), "visible text"));
  // Opening through "unix" shows that a file written through the layer is an ordinary database to
  // a SQLite that knows nothing of it.
  Db direct(file, "unix");
  EXPECT_EQ(direct.Text("SELECT v FROM t"), "visible text");

  // A first transaction that spills later pages before page 1 and is rolled back: the journal
  // of a file whose first bytes are still zero is SQLite's to read.
  const std::string fresh = folder_.File("fresh.db");
  Db db(fresh);
  // Five cached pages cannot hold 3000 rows, so SQLite writes pages to the file in the middle of
  // the transaction, and the rollback has something on disk to undo.
  db.Exec(
      "PRAGMA cache_size = 5; BEGIN; CREATE TABLE t(v TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO t SELECT printf('row %05d', i) FROM n;");
  db.Exec("ROLLBACK");
  // The same connection goes on writing after the rollback, which would fail or corrupt the file
  // had the journal been misread.
  db.Exec("CREATE TABLE u(v); INSERT INTO u VALUES (1);");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

TEST_F(CipherVfsTest, KeyedDatabaseRoundTripsAndHidesItsContent) {
  const std::string file = folder_.File("secret.db");
  CreateEncrypted(file, "pw");
  EXPECT_FALSE(StartsWithSqliteMagic(file));
  EXPECT_FALSE(Contains(ReadFileBytes(file), "alpha"));
  // Whole pages and nothing else: the salt and the per-page extra bytes lie inside the 8192-byte
  // pages, not next to them.
  EXPECT_EQ(std::filesystem::file_size(file) % 8192, 0u);

  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  EXPECT_EQ(db.Text("SELECT group_concat(v) FROM t"), "alpha,beta");
  EXPECT_EQ(db.Text("PRAGMA page_size"), "8192");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

TEST_F(CipherVfsTest, TwoConnectionsShareANewFileWhicheverWritesFirst) {
  const std::string file = folder_.File("shared.db");
  Db first(file);
  Db second(file);
  for (Db* db : {&first, &second}) {
    db->Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
    // Both connections read the file while it is empty, so neither finds a salt in it yet. The
    // second must later take the salt that the first one writes; with one of its own it could not
    // read the row below.
    EXPECT_EQ(db->Text("SELECT count(*) FROM sqlite_master"), "0");
  }
  first.Exec("CREATE TABLE t(v); INSERT INTO t VALUES ('written by the first');");
  EXPECT_EQ(second.Text("SELECT v FROM t"), "written by the first");
  second.Exec("INSERT INTO t VALUES ('and the second')");
  EXPECT_EQ(first.Text("SELECT count(*) FROM t"), "2");
}

TEST_F(CipherVfsTest, AReaderSeesEveryCommitMadeBetweenItsLocks) {
  const std::string file = folder_.File("readers.db");
  Db reader(file);
  Db writer(file);
  for (Db* db : {&reader, &writer}) db->Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  writer.Exec("CREATE TABLE t(v)");
  // Each round begins with round - 1 rows in t and as many tables as the round's number, and adds
  // one of each. Round 2 first sees 1 row and 2 tables, then 2 rows and 3 tables.
  for (int round = 1; round <= 3; ++round) {
    // Several statements under one shared lock, then one on its own.
    reader.Exec("BEGIN");
    EXPECT_EQ(reader.Text("SELECT count(*) FROM t"), std::to_string(round - 1));
    EXPECT_EQ(reader.Text("SELECT count(*) FROM sqlite_master"), std::to_string(round));
    // The shared lock taken by the first SELECT lasts until this COMMIT. The writer could not
    // commit while it was held.
    reader.Exec("COMMIT");
    writer.Exec("INSERT INTO t VALUES (" + std::to_string(round) + "); CREATE TABLE t" +
                std::to_string(round) + "(v);");
    EXPECT_EQ(reader.Text("SELECT count(*) FROM t"), std::to_string(round));
    EXPECT_EQ(reader.Text("SELECT count(*) FROM sqlite_master"), std::to_string(round + 1));
  }
}

TEST_F(CipherVfsTest, WrongOrMissingKeyIsNotADatabaseAndLeavesTheFileAlone) {
  const std::string file = folder_.File("secret.db");
  CreateEncrypted(file, "pw");
  const auto before = ReadFileBytes(file);
  struct Case {
    std::string pragmas;
  };
  for (const Case& c : {Case{"PRAGMA key = 'wrong'; PRAGMA cipher_page_size = 8192;"},
                        Case{"PRAGMA key = 'pw';"},  // right key, wrong page size
                        Case{""}}) {
    Db db(file);
    // Keying succeeds even with a wrong password, because nothing has been read yet. The keyless
    // case runs a SELECT that touches no page, so it succeeds too and the failure comes with the
    // reads below.
    db.Exec(c.pragmas.empty() ? "SELECT 1" : c.pragmas);
    EXPECT_EQ(db.Run("SELECT count(*) FROM sqlite_master"), SQLITE_NOTADB) << c.pragmas;
    EXPECT_EQ(db.Run("CREATE TABLE x(y)"), SQLITE_NOTADB) << c.pragmas;
  }
  // Neither the refused read nor the refused CREATE TABLE may change a byte, or one mistyped
  // password could ruin a file.
  EXPECT_EQ(ReadFileBytes(file), before);
}

// A codec derived ahead is the key the file is read with: offered after a deliberately wrong
// password it still opens the file, so the opening did not derive one of its own. It is
// refused when the file's salt or parameters are not the ones it was derived for, and then the
// password given decides.
TEST_F(CipherVfsTest, ACodecDerivedAheadReadsTheFileItWasDerivedFor) {
  const std::string file = folder_.File("secret.db");
  const std::string other = folder_.File("other.db");
  CreateEncrypted(file, "pw");
  CreateEncrypted(other, "pw");
  CipherParameters parameters = GetDefaultCipherParameters();
  parameters.pageSize = 8192;
  const std::shared_ptr<const PageCodec> right = DeriveFileCodec(file, "pw", parameters);
  ASSERT_TRUE(right);
  CipherParameters otherLayout = parameters;
  otherLayout.pageSize = 4096;
  struct Case {
    const char* name;
    std::string file;
    std::string password;
    std::shared_ptr<const PageCodec> offered;
    bool opens;
  };
  for (const Case& c : {
           Case{"its own file", file, "wrong", right, true},
           Case{"another salt, wrong password", other, "wrong", right, false},
           Case{"another salt, right password", other, "pw", right, true},
           Case{"another layout", file, "wrong", DeriveFileCodec(file, "pw", otherLayout), false},
       }) {
    Db db(c.file);
    db.Exec("PRAGMA key = '" + c.password + "'; PRAGMA cipher_page_size = 8192;");
    ASSERT_EQ(sqlite3_file_control(db.Handle(), "main", kCipherFileControlOfferCodec,
                                   const_cast<std::shared_ptr<const PageCodec>*>(&c.offered)),
              SQLITE_OK);
    EXPECT_EQ(db.Text("SELECT group_concat(v) FROM t"),
              c.opens ? "alpha,beta" : "<error: file is not a database>")
        << c.name;
  }
  // A file too short to hold a salt has no codec to derive yet.
  const std::string empty = folder_.File("empty.db");
  { std::ofstream(empty) << "short"; }
  // Five bytes are less than a salt. This file and the missing one both give null rather than an
  // exception, which a caller must check for.
  EXPECT_FALSE(DeriveFileCodec(empty, "pw", parameters));
  EXPECT_FALSE(DeriveFileCodec(folder_.File("missing.db"), "pw", parameters));
}

TEST_F(CipherVfsTest, KeyingAPlainFileFailsWithoutTouchingIt) {
  const std::string file = folder_.File("plain.db");
  {
    Db db(file);
    db.Exec("CREATE TABLE t(v); INSERT INTO t VALUES (1);");
  }
  const auto before = ReadFileBytes(file);
  Db db(file);
  db.Exec("PRAGMA key = 'pw';");
  // The plain pages are taken for encrypted ones and do not pass as such, so the result is the
  // same as for a wrong password.
  EXPECT_EQ(db.Run("SELECT * FROM t"), SQLITE_NOTADB);
  EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(CipherVfsTest, ParameterPragmasAnswerTheirValues) {
  Db db(folder_.File("p.db"));
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 16384; PRAGMA kdf_iter = 4000;");
  EXPECT_EQ(db.Text("PRAGMA cipher_page_size"), "16384");
  EXPECT_EQ(db.Text("PRAGMA kdf_iter"), "4000");
  EXPECT_EQ(db.Text("PRAGMA cipher_hmac_algorithm"), "HMAC_SHA512");
  db.Exec("PRAGMA cipher_compatibility = 3;");
  EXPECT_EQ(db.Text("PRAGMA cipher_page_size"), "1024");
  EXPECT_EQ(db.Text("PRAGMA cipher_kdf_algorithm"), "PBKDF2_HMAC_SHA1");
  db.Exec("PRAGMA cipher_memory_security = OFF;");
  // SQLite page sizes are powers of two, and 1000 is not one.
  EXPECT_NE(db.Run("PRAGMA cipher_page_size = 1000"), SQLITE_OK);
  EXPECT_NE(db.Run("PRAGMA cipher_compatibility = 2"), SQLITE_OK);
  // This form changes the process-wide default that later opens start from; TearDown restores it.
  db.Exec("PRAGMA cipher_default_page_size = 8192;");
  EXPECT_EQ(GetDefaultCipherParameters().pageSize, 8192);
}

TEST_F(CipherVfsTest, VersionThreeParametersMakeTheirOwnLayout) {
  const std::string file = folder_.File("v3.db");
  {
    Db db(file);
    // kdf_iter follows cipher_compatibility so that the level's own settings do not replace it.
    db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_compatibility = 3; PRAGMA kdf_iter = 1000;");
    db.Exec("CREATE TABLE t(v); INSERT INTO t VALUES ('old format');");
    EXPECT_EQ(db.Text("PRAGMA page_size"), "1024");
  }
  Db wrongFormat(file);
  // The password is right, but the version 4 defaults differ in page size and algorithms, so
  // nothing decrypts. The layout is not detected from the file.
  wrongFormat.Exec("PRAGMA key = 'pw';");
  EXPECT_EQ(wrongFormat.Run("SELECT * FROM t"), SQLITE_NOTADB);
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_compatibility = 3; PRAGMA kdf_iter = 1000;");
  EXPECT_EQ(db.Text("SELECT v FROM t"), "old format");
}

TEST_F(CipherVfsTest, RekeyReplacesTheKey) {
  const std::string file = folder_.File("secret.db");
  CreateEncrypted(file, "old");
  {
    Db db(file);
    db.Exec("PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192;");
    EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "2");
    // Only the password changes: the page size stays 8192, as the connections below rely on. This
    // connection goes on with the new key without being keyed again.
    db.Exec("PRAGMA rekey = 'new';");
    db.Exec("INSERT INTO t(v) VALUES ('gamma');");
    EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "3");
  }
  Db old(file);
  old.Exec("PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192;");
  EXPECT_EQ(old.Run("SELECT * FROM t"), SQLITE_NOTADB);
  Db db(file);
  db.Exec("PRAGMA key = 'new'; PRAGMA cipher_page_size = 8192;");
  EXPECT_EQ(db.Text("SELECT group_concat(v) FROM t"), "alpha,beta,gamma");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
  // A journal left behind would look like an interrupted write to the next connection, which would
  // then roll the new key back.
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
}

TEST_F(CipherVfsTest, RekeyIsRefusedInsideATransactionAndOnPlainFiles) {
  const std::string file = folder_.File("secret.db");
  CreateEncrypted(file, "old");
  Db db(file);
  // The INSERT makes this an open write transaction. Rekeying rewrites the pages in a transaction
  // of its own, which cannot begin inside another.
  db.Exec(
      "PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192; BEGIN; INSERT INTO t(v) VALUES ('x');");
  EXPECT_NE(db.Run("PRAGMA rekey = 'new'"), SQLITE_OK);
  db.Exec("ROLLBACK");
  Db plain(folder_.File("plain.db"));
  plain.Exec("CREATE TABLE t(v)");
  // Rekeying does not turn a plain file into an encrypted one; sqlcipher_export into a keyed
  // attached file does that.
  EXPECT_NE(plain.Run("PRAGMA rekey = 'new'"), SQLITE_OK);
}

// The unix VFS's write call, replaced so that a test can stop writes to one file after a
// number of them, the way a crash would.
struct WriteCutter {
  // The state is static because SQLite calls a bare function pointer with no context argument. One
  // cutter can therefore be active at a time.
  static inline ino_t file = 0;
  // Minus one means no limit. With 2, two writes pass and count down to zero, and from the third
  // on all fail.
  static inline int writesLeft = -1;
  static inline sqlite3_syscall_ptr original = nullptr;
  static inline const char* name = nullptr;

  static ssize_t Pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    struct stat st {};
    // The call receives a descriptor and no path, so the file is recognised by its inode. The
    // journal has another inode and is written in full, as in a crash that hits after the journal
    // is complete.
    if (fstat(fd, &st) == 0 && st.st_ino == file) {
      if (writesLeft == 0) return -1;
      if (writesLeft > 0) --writesLeft;
    }
    // sqlite3_syscall_ptr is a generic function type, so the pointer must be cast back to its true
    // signature before the call.
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(original)(fd, buffer,
                                                                                    size, offset);
  }
  // Lets the given number of writes to the file through, then fails the rest.
  WriteCutter(const std::string& path, int writes) {
    vfs_ = sqlite3_vfs_find("unix");
    name = "pwrite64";
    original = vfs_->xGetSystemCall(vfs_, name);
    // SQLite uses pwrite64 or pwrite depending on how it was built, and the unused one has no
    // function. Replacing that one would cut nothing.
    if (original == nullptr) {
      name = "pwrite";
      original = vfs_->xGetSystemCall(vfs_, name);
    }
    struct stat st {};
    // The file has to exist already, as its inode is what the replacement compares.
    stat(path.c_str(), &st);
    file = st.st_ino;
    writesLeft = writes;
    // Installed last, because the replacement can be called from here on and needs the file, the
    // count and the original in place.
    vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(Pwrite));
  }
  ~WriteCutter() {
    vfs_->xSetSystemCall(vfs_, name, original);
    writesLeft = -1;
  }

 private:
  sqlite3_vfs* vfs_ = nullptr;
};

// Adds rows 'row 00001' and so on up to the given number. The recursion yields its first row
// before testing the limit, so zero would still insert one.
void FillTable(Db& db, int rows) {
  db.Exec(
      "CREATE TABLE t(v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < " +
      std::to_string(rows) + ") INSERT INTO t SELECT printf('row %05d', i) FROM n;");
}

TEST_F(CipherVfsTest, InterruptedRekeyLeavesTheOldKeyWorking) {
  const std::string file = folder_.File("secret.db");
  {
    Db db(file);
    db.Exec("PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192;");
    FillTable(db, 2000);
  }
  // At least four pages, so that the cut after two leaves the file under a mixture of both keys.
  ASSERT_GT(std::filesystem::file_size(file) / 8192, 3u);
  {
    Db db(file);
    db.Exec("PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192;");
    ASSERT_EQ(db.Text("SELECT count(*) FROM t"), "2000");
    WriteCutter cut(file, 2);  // two pages under the new key, then the "crash"
    EXPECT_NE(db.Run("PRAGMA rekey = 'new'"), SQLITE_OK);
  }
  // The cutter is destroyed before the connection, so writes work again by the time it closes. The
  // journal must still be there, as it holds the only copy of the overwritten pages.
  ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
  {
    Db fresh(file);
    fresh.Exec("PRAGMA key = 'new'; PRAGMA cipher_page_size = 8192;");
    // The new password cannot open the file either, although two pages already carry it. The
    // failed attempt must also leave the journal alone, since the connection below needs it.
    EXPECT_NE(fresh.Run("SELECT count(*) FROM t"), SQLITE_OK);
  }
  Db db(file);
  db.Exec("PRAGMA key = 'old'; PRAGMA cipher_page_size = 8192;");
  // The first read finds the journal and rolls it back, which puts the two rewritten pages under
  // the old key again.
  EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "2000");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
}

TEST_F(CipherVfsTest, InterruptedCommitRollsBackThroughTheEncryptedJournal) {
  const std::string file = folder_.File("secret.db");
  {
    Db db(file);
    db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
    FillTable(db, 2000);
  }
  {
    Db db(file);
    db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
    // The last rows change first, so page 1 is not the first page in the journal.
    db.Exec("BEGIN; UPDATE t SET v = 'changed' WHERE rowid > 1500;");
    // Set after the UPDATE, so that the count applies to the commit: one page reaches the file and
    // the next write fails.
    WriteCutter cut(file, 1);
    EXPECT_NE(db.Run("COMMIT"), SQLITE_OK);
  }
  ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  // Rows 1501 to 2000 were changed; one that still says 'changed' would come from the page that
  // got through.
  EXPECT_EQ(db.Text("SELECT count(*) FROM t WHERE v = 'changed'"), "0");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

// The unix VFS's access check, replaced so that a test can show SQLite a file and its folder
// that refuse writes, as on a disk turned read-only, which the superuser cannot fake otherwise.
struct WriteRefuser {
  static inline std::vector<std::string> paths;
  static inline sqlite3_syscall_ptr original = nullptr;

  static int Access(const char* path, int mode) {
    // Questions about reading still get the true answer. Paths are compared as text, so the file
    // must be named exactly as SQLite passes it.
    if ((mode & W_OK) != 0 && std::find(paths.begin(), paths.end(), path) != paths.end()) {
      errno = EROFS;
      return -1;
    }
    return reinterpret_cast<int (*)(const char*, int)>(original)(path, mode);
  }
  explicit WriteRefuser(const std::string& file) {
    vfs_ = sqlite3_vfs_find("unix");
    original = vfs_->xGetSystemCall(vfs_, "access");
    // The folder is refused too, because finishing a rollback means deleting the journal from it.
    paths = {file, std::filesystem::path(file).parent_path().string()};
    vfs_->xSetSystemCall(vfs_, "access", reinterpret_cast<sqlite3_syscall_ptr>(Access));
  }
  ~WriteRefuser() {
    vfs_->xSetSystemCall(vfs_, "access", original);
    paths.clear();
  }
  WriteRefuser(const WriteRefuser&) = delete;
  WriteRefuser& operator=(const WriteRefuser&) = delete;

 private:
  sqlite3_vfs* vfs_ = nullptr;
};

// A write cut short leaves its journal and half its pages in the file. While no rollback can
// succeed, the file reads as the rollback will leave it, and nothing writes over the journal;
// once the disk takes writes, the journal is rolled back as usual.
TEST_F(CipherVfsTest, AFileWhoseCutShortWriteCannotBeRolledBackReadsAsBeforeTheWrite) {
  // An empty key stands for a plain file: reading through a held-back journal must work for
  // unencrypted databases as well.
  for (const std::string key : {"", "pw"}) {
    SCOPED_TRACE(key.empty() ? "plain" : "keyed");
    const std::string file = folder_.File(key.empty() ? "plain.db" : "keyed.db");
    const std::string open =
        key.empty() ? "" : "PRAGMA key = '" + key + "'; PRAGMA cipher_page_size = 8192;";
    {
      Db db(file);
      db.Exec(open);
      FillTable(db, 3000);
    }
    {
      Db db(file);
      // The small cache makes SQLite write pages during the transaction, before the cutter exists.
      // The file then holds those plus three more from the commit.
      db.Exec(open + "PRAGMA cache_size = 5;");
      // Rows at the end and at the start change, and new pages grow the file past its size.
      db.Exec(
          "BEGIN; UPDATE t SET v = 'changed' WHERE rowid > 2000 OR rowid < 300;"
          "INSERT INTO t SELECT 'grown ' || v FROM t WHERE rowid <= 1500;");
      WriteCutter cut(file, 3);
      EXPECT_NE(db.Run("COMMIT"), SQLITE_OK);
    }
    ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
    const std::vector<uint8_t> journal = ReadFileBytes(file + "-journal");
    {
      // Only the permission check is faked and a real write would still succeed, which is why the
      // journal's bytes are compared at the end of this block.
      WriteRefuser refused(file);
      Db reader(file);
      reader.Exec(open);
      // The cut-short write was adding 1500 rows and had grown the file. The reader must see the
      // earlier size as well as the earlier pages.
      EXPECT_EQ(reader.Text("SELECT count(*) FROM t"), "3000");
      EXPECT_EQ(reader.Text("SELECT count(*) FROM t WHERE v = 'changed'"), "0");
      // Row 2999 is among the changed ones, so its old text has to come from the journal where its
      // page was already overwritten.
      EXPECT_EQ(reader.Text("SELECT v FROM t WHERE rowid = 2999"), "row 02999");
      EXPECT_EQ(reader.Text("PRAGMA integrity_check"), "ok");
      EXPECT_NE(reader.Run("INSERT INTO t VALUES ('new')"), SQLITE_OK);
      EXPECT_EQ(ReadFileBytes(file + "-journal"), journal);
    }
    // The refuser is gone, so this connection's first read performs the real rollback and removes
    // the journal.
    Db db(file);
    db.Exec(open);
    EXPECT_EQ(db.Text("SELECT count(*) FROM t WHERE v = 'changed'"), "0");
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
    db.Exec("INSERT INTO t VALUES ('new')");
    EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "3001");
  }
}

// A connection open before a write was cut short, which read through its held-back journal and
// was left open while another rolled it back and a later write was cut short too, reads
// through the later journal's images.
TEST_F(CipherVfsTest, ASecondCutShortWriteIsReadThroughItsOwnJournal) {
  for (const std::string key : {"", "pw"}) {
    SCOPED_TRACE(key.empty() ? "plain" : "keyed");
    const std::string file = folder_.File(key.empty() ? "again.db" : "again-keyed.db");
    const std::string open =
        key.empty() ? "" : "PRAGMA key = '" + key + "'; PRAGMA cipher_page_size = 8192;";
    // Leaves the file half written with its journal beside it. The connection is local to the
    // call, so nothing of it remains open afterwards.
    const auto cutShort = [&](const std::string& change) {
      Db db(file);
      db.Exec(open + "PRAGMA cache_size = 5;");
      db.Exec("BEGIN; " + change);
      WriteCutter cut(file, 3);
      EXPECT_NE(db.Run("COMMIT"), SQLITE_OK);
    };
    {
      Db db(file);
      db.Exec(open);
      FillTable(db, 3000);
    }
    Db reader(file);
    reader.Exec(open);
    // Reading now fills the reader's cache and its picture of the file from before any cut, which
    // it must drop later.
    EXPECT_EQ(reader.Text("SELECT count(*) FROM t"), "3000");
    cutShort(
        "UPDATE t SET v = 'first' WHERE rowid > 2000 OR rowid < 300;"
        "INSERT INTO t SELECT 'grown ' || v FROM t WHERE rowid <= 1500;");
    {
      WriteRefuser refused(file);
      EXPECT_EQ(reader.Text("SELECT count(*) FROM t WHERE v = 'first'"), "0");
    }
    {
      Db db(file);
      db.Exec(open);
      // This connection first rolls back the 'first' write, then commits 1000 rows above 2000 and
      // 299 below 300: 1299 in all.
      db.Exec("UPDATE t SET v = 'second' WHERE rowid > 2000 OR rowid < 300;");
    }
    cutShort(
        "UPDATE t SET v = 'third' WHERE rowid > 1000;"
        "INSERT INTO t SELECT 'grown ' || v FROM t WHERE rowid <= 1500;");
    WriteRefuser refused(file);
    EXPECT_EQ(reader.Text("SELECT count(*) FROM t"), "3000");
    // The 'third' write covers the 1000 upper rows, so seeing its pages would lower the count
    // towards 299. Images kept from the first journal would show no 'second' at all.
    EXPECT_EQ(reader.Text("SELECT count(*) FROM t WHERE v = 'second'"), "1299");
    EXPECT_EQ(reader.Text("PRAGMA integrity_check"), "ok");
  }
}

TEST_F(CipherVfsTest, NoFileInTheFolderEverHoldsThePlaintext) {
  const std::string file = folder_.File("marker.db");
  const std::string marker = "KESTRIN-MARKER-7f3a9c";
  const std::string replacement = "KESTRIN-REPLACED-1b2e";
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192; PRAGMA cache_size = 5;");
  db.Exec("CREATE TABLE t(v TEXT); CREATE INDEX t_v ON t(v);");
  db.Exec("BEGIN");
  // Enough rows that the small cache spills pages to the file before the commit.
  db.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO t SELECT '" +
      marker + " ' || i FROM n;");
  // Checked before the commit because the spilled pages, of the table and of its index, are
  // already on disk.
  EXPECT_EQ(FilesContaining(folder_.Path(), marker), std::vector<std::string>{});
  db.Exec("COMMIT");
  EXPECT_EQ(FilesContaining(folder_.Path(), marker), std::vector<std::string>{});
  // An update journals the old pages, which hold the marker.
  db.Exec("BEGIN; UPDATE t SET v = '" + replacement + "' WHERE rowid % 2 = 0;");
  // Without a journal on disk, the searches below would prove nothing about it.
  EXPECT_TRUE(std::filesystem::exists(file + "-journal"));
  EXPECT_EQ(FilesContaining(folder_.Path(), marker), std::vector<std::string>{});
  EXPECT_EQ(FilesContaining(folder_.Path(), replacement), std::vector<std::string>{});
  db.Exec("ROLLBACK");
  // Half of the rows had been replaced; all 3000 come back only if the encrypted journal is read
  // correctly.
  EXPECT_EQ(db.Text("SELECT count(*) FROM t WHERE v LIKE 'KESTRIN-MARKER%'"), "3000");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

// A first transaction bigger than the page cache writes later pages before page 1, which
// carries the salt; the salt must be the one those pages were encrypted under.
TEST_F(CipherVfsTest, FirstTransactionThatSpillsTheCacheStaysReadable) {
  const std::string file = folder_.File("spill.db");
  {
    Db db(file);
    // Twenty pages of 8192 bytes hold about 160 KB, while the rows need about 300 KB, so the cache
    // has to spill.
    db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192; PRAGMA cache_size = 20;");
    db.Exec(
        "BEGIN; CREATE TABLE t(v BLOB);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO t SELECT randomblob(1000) FROM n; COMMIT;");
  }
  // A new connection knows just the password and must derive the key from the salt in the file, so
  // a salt that differs from the one used for the spilled pages shows up here.
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "300");
  EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

TEST_F(CipherVfsTest, ScratchFilesRoundTripThroughTheirThrowAwayKey) {
  Db db(folder_.File("sort.db"));
  // temp_store = FILE sends temporary tables to disk, where the layer can encrypt them, instead of
  // keeping them in memory.
  db.Exec("PRAGMA key = 'pw'; PRAGMA temp_store = FILE; PRAGMA cache_size = 5;");
  // 7919 shares no factor with 20000, so the products modulo 20000 hit each value from 0 to 19999
  // once, in scrambled order: 7919, 15838, 3757. That gives 20000 distinct values, of which 0, 1
  // and 2 sort first.
  db.Exec(
      "CREATE TEMP TABLE scratch(v TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
      "INSERT INTO scratch SELECT printf('%08d', (i * 7919) % 20000) FROM n;");
  EXPECT_EQ(db.Text("SELECT group_concat(v) FROM (SELECT v FROM scratch ORDER BY v LIMIT 3)"),
            "00000000,00000001,00000002");
  EXPECT_EQ(db.Text("SELECT count(DISTINCT v) FROM scratch"), "20000");
}

// A statement journal that spills out of memory hands its scratch file everything it held in
// one write, larger than the system VFS takes at once: it reaches the file whole.
TEST_F(CipherVfsTest, ScratchFilesTakeWritesOfMegabytesAtOnce) {
  sqlite3_vfs* vfs = sqlite3_vfs_find("kestrin-cipher");
  ASSERT_NE(vfs, nullptr);
  // The caller of xOpen supplies the memory for the file object, in the size the VFS states. It
  // has to outlive the xClose at the end.
  std::vector<char> handle(static_cast<size_t>(vfs->szOsFile));
  auto* file = reinterpret_cast<sqlite3_file*>(handle.data());
  int outFlags = 0;
  // A null name asks for a nameless temporary file, and the flags mark it as a statement journal
  // that is deleted on close.
  ASSERT_EQ(vfs->xOpen(vfs, nullptr, file,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SUBJOURNAL |
                           SQLITE_OPEN_DELETEONCLOSE,
                       &outFlags),
            SQLITE_OK);
  std::vector<uint8_t> written(3 << 20);
  // The second term grows by one every 8191 bytes, so neighbouring 8192-byte blocks differ: byte 0
  // is 0 and byte 8192 is 1. A block written to the wrong place would be noticed.
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i * 7 + i / 8191);
  // Offset 100 puts the data off any block boundary, so both ends of the write fall inside a
  // block.
  EXPECT_EQ(file->pMethods->xWrite(file, written.data(), static_cast<int>(written.size()), 100),
            SQLITE_OK);
  sqlite3_int64 size = 0;
  EXPECT_EQ(file->pMethods->xFileSize(file, &size), SQLITE_OK);
  EXPECT_EQ(size, static_cast<sqlite3_int64>(written.size()) + 100);
  std::vector<uint8_t> read(written.size());
  constexpr int kPiece = 8192;
  // Three megabytes are exactly 384 pieces of 8192 bytes, so no read runs past the end. Each one
  // straddles two blocks because of the offset.
  for (size_t at = 0; at < read.size(); at += kPiece)
    ASSERT_EQ(
        file->pMethods->xRead(file, read.data() + at, kPiece, static_cast<sqlite3_int64>(at) + 100),
        SQLITE_OK);
  // Compared as a bool so that a failure does not print megabytes of bytes.
  EXPECT_TRUE(read == written);
  file->pMethods->xClose(file);
}

TEST_F(CipherVfsTest, WalIsRefusedForKeyedDatabases) {
  const std::string file = folder_.File("secret.db");
  CreateEncrypted(file, "pw");
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  EXPECT_NE(db.Run("PRAGMA journal_mode = WAL"), SQLITE_OK);
  // The refusal leaves the connection in its rollback journal mode and usable, as the count below
  // confirms.
  EXPECT_EQ(db.Text("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(db.Text("SELECT count(*) FROM t"), "2");
  EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
}

TEST_F(CipherVfsTest, AttachedDatabasesTakeTheirKeyFromTheirSchemaPragma) {
  const std::string file = folder_.File("main.db");
  const std::string other = folder_.File("other.db");
  CreateEncrypted(other, "second");
  Db db(file);
  db.Exec("CREATE TABLE p(v); INSERT INTO p VALUES ('plain row');");
  // The attached file is read before any pragma can name it, so its page size is the default.
  CipherParameters p = GetDefaultCipherParameters();
  p.pageSize = 8192;
  SetDefaultCipherParameters(p);
  // Registered before the ATTACH, which reads the file at once. The main database is plain here,
  // so there is no key to inherit.
  ExpectCipherKeyOnOpen(other, "second");
  db.Exec("ATTACH DATABASE '" + other + "' AS o;");
  EXPECT_EQ(db.Text("SELECT group_concat(v) FROM o.t"), "alpha,beta");
  const std::string fresh = folder_.File("fresh.db");
  db.Exec("ATTACH DATABASE '" + fresh +
          "' AS f; PRAGMA f.key = 'third'; PRAGMA f.cipher_page_size = 8192;");
  db.Exec("CREATE TABLE f.q(v); INSERT INTO f.q VALUES ('attached secret');");
  // Detaching closes the file, so the bytes searched next are final.
  db.Exec("DETACH DATABASE f");
  EXPECT_FALSE(Contains(ReadFileBytes(fresh), "attached secret"));
  Db check(fresh);
  check.Exec("PRAGMA key = 'third'; PRAGMA cipher_page_size = 8192;");
  EXPECT_EQ(check.Text("SELECT v FROM q"), "attached secret");
}

// Files that statements of an encrypted connection open: without a key of their own they take
// the main database's, so nothing of a protected notebook reaches the disk in the clear.
TEST_F(CipherVfsTest, AttachedAndVacuumedFilesTakeTheMainKeyUnlessTheyNameTheirOwn) {
  const std::string file = folder_.File("main.db");
  const std::string marker = "KESTRIN-ATTACHED-5d1c";
  CreateEncrypted(file, "pw");
  struct Case {
    std::string name;
    std::string attachTail;  // after "ATTACH '<file>' AS "; empty: VACUUM INTO
    std::string password;    // what opens the file; empty: it is plain
    bool boundKey = false;   // the key as a bound parameter
  };
  // The cases separate an absent key from an empty one: NULL counts as absent and takes the main
  // key, while '' asks for a plain file. KEY inside a comment or as the schema's own name must not
  // be read as the clause.
  const Case cases[] = {
      {"no key", "a", "pw"},
      {"empty key", "a KEY ''", ""},
      {"own key", "a KEY 'own''s'", "own's"},
      {"key past comments", "a /* KEY '' */ KEY -- KEY ''\n 'own''s'", "own's"},
      {"bound key", "a KEY ?", "bound", true},
      {"null key", "a KEY NULL", "pw"},
      {"schema named key", "key", "pw"},
      {"vacuum into", "", "pw"},
  };
  for (const Case& c : cases) {
    const std::string target = folder_.File(c.name + ".db");
    {
      Db db(file);
      db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
      db.Exec("INSERT INTO t(v) VALUES ('" + marker + "')");
      if (c.attachTail.empty()) {
        db.Exec("VACUUM INTO '" + target + "'");
      } else {
        // Prepared by hand so that a key can be bound. ATTACH runs at the step, so the value must
        // be bound before it.
        sqlite3_stmt* attach = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db.Handle(), ("ATTACH '" + target + "' AS " + c.attachTail).c_str(),
                               -1, &attach, nullptr),
            SQLITE_OK)
            << c.name;
        if (c.boundKey) sqlite3_bind_text(attach, 1, "bound", -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(attach), SQLITE_DONE)
            << c.name << ": " << sqlite3_errmsg(db.Handle());
        sqlite3_finalize(attach);
        // The schema name is the text up to the first space. For "key" there is none, and substr
        // then returns the whole string.
        const std::string schema = c.attachTail.substr(0, c.attachTail.find(' '));
        db.Exec("PRAGMA " + schema + ".cipher_page_size = 8192;");
        db.Exec("CREATE TABLE " + schema + ".copy AS SELECT v FROM main.t;");
        db.Exec("DETACH DATABASE " + schema);
      }
      // Removes the marker from the main file again, so that the next case's copy holds exactly
      // one row with it, as the count below expects.
      db.Exec("DELETE FROM t WHERE v = '" + marker + "'");
    }
    EXPECT_EQ(Contains(ReadFileBytes(target), marker), c.password.empty()) << c.name;
    EXPECT_EQ(StartsWithSqliteMagic(target), c.password.empty()) << c.name;
    Db check(target);
    // Inside SQL text the quote of own's must be doubled. The file is keyed with the single-quote
    // form.
    if (!c.password.empty())
      check.Exec("PRAGMA key = '" + std::string(c.password == "own's" ? "own''s" : c.password) +
                 "'; PRAGMA cipher_page_size = 8192;");
    const std::string table = c.attachTail.empty() ? "t" : "copy";
    EXPECT_EQ(check.Text("SELECT count(*) FROM " + table + " WHERE v = '" + marker + "'"), "1")
        << c.name;
    EXPECT_EQ(check.Text("PRAGMA integrity_check"), "ok") << c.name;
  }
  // A key the layer cannot read is refused rather than ignored.
  Db db(file);
  db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
  // An expression is not a form of key the layer reads. Ignoring it would key the file with
  // something other than what was asked for, so the statement fails before the file exists.
  EXPECT_NE(db.Run("ATTACH '" + folder_.File("odd.db") + "' AS o KEY 'a' || 'b'"), SQLITE_OK);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("odd.db")));
}

TEST_F(CipherVfsTest, ExportCopiesSchemaDataAndFullTextIndexBothWays) {
  const std::string plainFile = folder_.File("plain.db");
  const std::string secretFile = folder_.File("secret.db");
  const std::string backFile = folder_.File("back.db");
  {
    Db db(plainFile);
    // One of each kind of object to copy: an automatic id, an index, a view, a full-text table and
    // a trigger that feeds it.
    db.Exec(
        "CREATE TABLE note(id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT);"
        "CREATE INDEX note_title ON note(title);"
        "CREATE VIEW titles AS SELECT title FROM note;"
        "CREATE VIRTUAL TABLE search USING fts5(title);"
        "CREATE TRIGGER note_ai AFTER INSERT ON note BEGIN INSERT INTO search(title) VALUES "
        "(new.title); END;"
        "INSERT INTO note(title) VALUES ('first note'), ('second note');"
        "PRAGMA user_version = 4306;");
    db.Exec("ATTACH DATABASE '" + secretFile +
            "' AS encrypted; PRAGMA encrypted.key = 'pw';"
            "PRAGMA encrypted.cipher_page_size = 8192;");
    EXPECT_EQ(db.Text("SELECT sqlcipher_export('encrypted')"), "<null>");
    db.Exec("DETACH DATABASE encrypted");
  }
  EXPECT_FALSE(Contains(ReadFileBytes(secretFile), "second note"));
  {
    Db db(secretFile);
    db.Exec("PRAGMA key = 'pw'; PRAGMA cipher_page_size = 8192;");
    // user_version is a field of the file header and not a table row, so copying the tables alone
    // would lose it.
    EXPECT_EQ(db.Text("PRAGMA user_version"), "4306");
    EXPECT_EQ(db.Text("SELECT count(*) FROM titles"), "2");
    EXPECT_EQ(db.Text("SELECT title FROM search WHERE search MATCH 'second'"), "second note");
    // Checks that the trigger works in the copy: it must put the new title into the full-text
    // table, and the id continues from the copied rows.
    db.Exec("INSERT INTO note(title) VALUES ('third note');");
    EXPECT_EQ(db.Text("SELECT max(id) FROM note"), "3");
    EXPECT_EQ(db.Text("SELECT title FROM search WHERE search MATCH 'third'"), "third note");
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    // KEY '' is needed to get a plain copy; without it the attached file would take this
    // connection's key.
    db.Exec("ATTACH DATABASE '" + backFile +
            "' AS plain KEY ''; SELECT sqlcipher_export('plain'); DETACH DATABASE plain;");
  }
  EXPECT_TRUE(StartsWithSqliteMagic(backFile));
  Db db(backFile);
  // Exactly three titles match. Had the trigger fired while rows were being copied, the full-text
  // table would hold some of them twice.
  EXPECT_EQ(db.Text("SELECT count(*) FROM search WHERE search MATCH 'note'"), "3");
  EXPECT_EQ(db.Text("PRAGMA user_version"), "4306");
  EXPECT_NE(db.Run("SELECT sqlcipher_export('nowhere')"), SQLITE_OK);
}

}  // namespace
}  // namespace KestrinCore

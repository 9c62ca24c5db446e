/*
 * Runs the whole-file operations on real database files in a temporary folder and checks what is
 * left: the answer code, the exact file names, the kind of each file, its row count and whether a
 * known text can be read in its raw bytes. Ordinary cases go through the public functions, as a
 * caller would. Cases that need a full volume, a failing rename, link or removal call a subclass
 * that overrides the virtual file steps. The kill tests run a password change in a forked child
 * that a hook ends at a chosen step, and the parent then recovers the folder. Notebooks are made
 * once with and once without a password wherever encryption could change the outcome.
 */
#include "storage/database_file_operations.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Data/Session.h>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/large_object.h"
#include "api/object_deleter.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/test_support_log.h"
#include "cipher/test_support_cipher.h"
#include "storage/connection_impl.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

namespace fs = std::filesystem;
using Testing::Execute;
using Testing::FileSizeLimit;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::ReadFileBytes;
using Testing::TemporaryFolder;

// Looked for as raw bytes in the files: a plain database holds it readable, an encrypted one must
// not.
constexpr char kMarker[] = "KESTRIN-MARKER-5e81d0";
// Tests delete by id and compare with integer divisions of this number: ids divisible by 4 leave
// 100 rows, ids divisible by 3 leave 133 (3 to 399), which is also 400 / 3.
constexpr int kRows = 400;

// Fails the chosen renames and removals, counting from 1, and reports a small volume on
// request.
class FailingFileOperations : public DatabaseFileOperations {
 public:
  // Numbers count all RenameFile calls on one object, those of the restore included, so a fresh
  // object is needed for each password change.
  std::vector<int> failRenames;
  // This rename goes through but leaves a file that does not open.
  int spoilRename = 0;
  // Zero fails nothing, since the first removal already has number 1.
  int failRemove = 0;
  // The volume has no hard links.
  bool failLink = false;
  // Zero means the real volume is asked, so a volume with no space at all cannot be set here.
  uint64_t space = 0;

 protected:
  uint64_t AvailableSpace(const fs::path& folder) override {
    return space != 0 ? space : DatabaseFileOperations::AvailableSpace(folder);
  }
  void RenameFile(const std::string& from, const std::string& to) override {
    // Counted before the check, so a rename that is made to fail uses up its number too.
    ++renames_;
    if (std::count(failRenames.begin(), failRenames.end(), renames_) > 0)
      throw std::runtime_error("injected rename failure");
    DatabaseFileOperations::RenameFile(from, to);
    // The rename has already put the copy's file at this name, so the truncation hits the copy.
    // The old notebook, a different file under the backup name, keeps its contents for the
    // restore.
    if (renames_ == spoilRename) std::ofstream(to, std::ios::trunc) << "spoilt by the test";
  }
  void LinkFile(const std::string& existing, const std::string& newName) override {
    if (failLink) throw std::runtime_error("injected link failure");
    DatabaseFileOperations::LinkFile(existing, newName);
  }
  void RemoveFile(const std::string& fileName) override {
    // Raises before anything is removed, so the file and its journal both stay.
    if (++removals_ == failRemove) throw std::runtime_error("injected removal failure");
    DatabaseFileOperations::RemoveFile(fileName);
  }

 private:
  int renames_ = 0;
  int removals_ = 0;
};

class DatabaseFileOperationsTest : public testing::Test {
 protected:
  Testing::CheapKeyDerivation cheapKeys_;
  // As a member it outlives the connections, which are locals of the test bodies and are gone
  // before it is destroyed.
  TemporaryFolder folder_;

  // A connection made the way the program makes one; fails the test when it does not open.
  DestroyingPtr<Connection> Connect(const std::string& file, const std::string& password = "") {
    const StringImpl name(file);
    const StringImpl key(password);
    DestroyingPtr<Fallible<Connection>> result(CreateDatabaseFileConnection(&name, &key));
    // Does not end the test, so a caller that goes on to use the connection after a doubtful
    // opening asserts that it is not null.
    EXPECT_TRUE(result != nullptr && result->IsValid()) << file;
    if (result == nullptr || !result->IsValid()) return nullptr;
    // The result and the connection in it are owned apart: the result goes at the end of this
    // function, the connection passes to the caller.
    return DestroyingPtr<Connection>(result->GetValue());
  }
  static Poco::Data::Session& SessionOf(Connection& connection) {
    return static_cast<ConnectionImpl&>(connection).GetSession();
  }
  // Rows that hold the marker, some of them deleted again so that the file has free pages.
  DestroyingPtr<Connection> CreateNotebook(const std::string& file,
                                           const std::string& password = "") {
    DestroyingPtr<Connection> connection = Connect(file, password);
    // One recursive query counts from 1 to 400 and inserts a row for each, so the ids are known.
    // Every text is the marker, the number and 800 hex digits of random bytes, which makes the
    // file some hundreds of kilobytes, large enough for deletions to free whole pages and for a
    // size limit to cut a copy short.
    Execute(SessionOf(*connection),
            "CREATE TABLE note(id INTEGER PRIMARY KEY, text TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kRows) + ") INSERT INTO note(text) SELECT '" + kMarker +
                " ' || i || ' ' || hex(randomblob(400)) FROM n;");
    return connection;
  }
  static int64_t Rows(Connection& connection) {
    // Has to read the table's pages, so a right count also shows that the connection's key fits
    // the file.
    return QueryInteger(SessionOf(connection), "SELECT count(*) FROM note");
  }
  std::string File(const std::string& name) const { return folder_.File(name); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting lets tests compare with a literal list.
    // Journals and temporary copies are in the list too, so an exact match proves that none
    // stayed.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> FilesHoldingTheMarker() const {
    const std::string marker = kMarker;
    std::vector<std::string> hits;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) {
      if (!entry.is_regular_file()) continue;
      const auto bytes = ReadFileBytes(entry.path().string());
      // Compares bytes without opening a database, as anyone holding the file could. The names
      // come unsorted, so callers compare a list of at most one name, or only the size.
      if (std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) != bytes.end())
        hits.push_back(entry.path().filename().string());
    }
    return hits;
  }
  static SqliteFileType TypeFor(const std::string& password) {
    // An encrypted file does not begin with the SQLite header, so all that can be told is that it
    // holds something else.
    return password.empty() ? SqliteFileType::PlainDatabase : SqliteFileType::OtherContent;
  }
  static SqliteFileType TypeOf(const std::string& file) {
    const StringImpl name(file);
    return GetSqliteFileType(&name);
  }
};

TEST_F(DatabaseFileOperationsTest, FileTypeReadsTheFirstSixteenBytes) {
  // The length is given because the header ends in a zero byte, which a string built from the bare
  // literal would lose.
  const std::string header("SQLite format 3\0", 16);
  struct Case {
    std::string name;
    std::string content;
    SqliteFileType expected;
  };
  // The limit is a size above 16: the 16 header bytes alone count as no database, while 17 bytes
  // are judged by their content, plain when they start with the header and other content when they
  // do not.
  const std::vector<Case> cases = {
      {"empty.knb", "", SqliteFileType::NoDatabase},
      {"header-only.knb", header, SqliteFileType::NoDatabase},
      {"seventeen.txt", "seventeen bytes!!", SqliteFileType::OtherContent},
      {"header-and-more.knb", header + "x", SqliteFileType::PlainDatabase},
  };
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // type is read.
    std::ofstream(File(c.name), std::ios::binary) << c.content;
    EXPECT_EQ(TypeOf(File(c.name)), c.expected) << c.name;
  }
  CreateNotebook(File("plain.knb"));
  CreateNotebook(File("secret.knb"), "pw");
  EXPECT_EQ(TypeOf(File("plain.knb")), SqliteFileType::PlainDatabase);
  EXPECT_EQ(TypeOf(File("secret.knb")), SqliteFileType::OtherContent);
  EXPECT_EQ(TypeOf(File("missing.knb")), SqliteFileType::NoDatabase);
  // A folder exists but is not a regular file, which is checked before the size.
  EXPECT_EQ(TypeOf(folder_.Path().string()), SqliteFileType::NoDatabase);
  EXPECT_EQ(GetSqliteFileType(nullptr), SqliteFileType::NoDatabase);
}

TEST_F(DatabaseFileOperationsTest, CompactionShrinksAFileWithFreePagesOnly) {
  for (const std::string password : {"", "pw"}) {
    const std::string file = File("compact" + password + ".knb");
    DestroyingPtr<Connection> connection = CreateNotebook(file, password);
    // Nothing has been deleted yet, so the free list is empty and there is nothing to gain.
    EXPECT_EQ(CompactDatabaseFile(connection.get()), ErrorCode::NothingToCompact) << password;
    EXPECT_EQ(CalculateUnusedSpaceInDatabase(connection.get()), 0);
    // Keeps ids 4, 8 and so on up to 400, which is 100 rows; the pages of the other 300 go to the
    // free list while the file keeps its size.
    Execute(SessionOf(*connection), "DELETE FROM note WHERE id % 4 <> 0;");
    const int64_t unused = CalculateUnusedSpaceInDatabase(connection.get());
    EXPECT_EQ(unused, QueryInteger(SessionOf(*connection), "PRAGMA freelist_count") *
                          QueryInteger(SessionOf(*connection), "PRAGMA page_size"));
    EXPECT_GT(unused, 0);
    const uintmax_t before = fs::file_size(file);

    FailingFileOperations tinyVolume;
    // Exactly at the limit: compaction is refused when twice the file's size is equal to the free
    // space or above it. A file of 400,000 bytes with 800,000 free is still refused.
    tinyVolume.space = 2 * before;
    // Called on the object itself, because the reported space belongs to this subclass and not to
    // the public function.
    EXPECT_EQ(tinyVolume.Compact(static_cast<ConnectionImpl&>(*connection)),
              ErrorCode::NotEnoughDiskSpace);
    EXPECT_EQ(fs::file_size(file), before);

    EXPECT_EQ(CompactDatabaseFile(connection.get()), ErrorCode::Success) << password;
    EXPECT_LT(fs::file_size(file), before);
    EXPECT_EQ(CalculateUnusedSpaceInDatabase(connection.get()), 0);
    EXPECT_EQ(Rows(*connection), kRows / 4);
    EXPECT_EQ(TypeOf(file), TypeFor(password));
  }
  // A connection that is not there answers -1, apart from the 0 of a file without free pages.
  EXPECT_EQ(CalculateUnusedSpaceInDatabase(nullptr), -1);
  EXPECT_EQ(CompactDatabaseFile(nullptr), ErrorCode::InvalidArgument);
}

// The program compacts on a worker thread while the connection was opened, and is used
// afterwards, on the UI thread: the encrypted file must come out keyed, whole and in the clear
// nowhere, the temporary copy of the VACUUM included.
TEST_F(DatabaseFileOperationsTest, CompactionOnAnotherThreadKeepsTheFileKeyedAndWhole) {
  for (const std::string password : {"", "pw"}) {
    const std::string file = File("worker" + password + ".knb");
    DestroyingPtr<Connection> connection = CreateNotebook(file, password);
    Execute(SessionOf(*connection), "DELETE FROM note WHERE id % 3 <> 0;");
    const uintmax_t before = fs::file_size(file);
    // Starts as a failure, so the check below passes only if the worker has stored its answer.
    ErrorCode result = ErrorCode::UnexpectedFailure;
    std::thread worker([&] { result = CompactDatabaseFile(connection.get()); });
    // Joining also makes the worker's write to the result visible here, so no lock is needed.
    worker.join();
    EXPECT_EQ(result, ErrorCode::Success) << password;
    EXPECT_LT(fs::file_size(file), before) << password;
    EXPECT_EQ(QueryText(SessionOf(*connection), "PRAGMA integrity_check"), "ok") << password;
    EXPECT_EQ(Rows(*connection), kRows / 3);
    Execute(SessionOf(*connection), "INSERT INTO note(text) VALUES('after');");
    // The connection is let go first, so the rows counted next come from the file as a new
    // connection finds it.
    connection.reset();
    DestroyingPtr<Connection> reopened = Connect(file, password);
    ASSERT_NE(reopened, nullptr);
    // The 133 rows that were kept and the one inserted after the compaction.
    EXPECT_EQ(Rows(*reopened), kRows / 3 + 1);
    EXPECT_EQ(TypeOf(file), TypeFor(password));
  }
  // Covers both passes: the plain notebook may be read, the keyed one and any leftover copy may
  // not.
  EXPECT_EQ(FilesHoldingTheMarker(), std::vector<std::string>{"worker.knb"});
}

TEST_F(DatabaseFileOperationsTest, EveryFileOperationWaitsForTheTransactionToEnd) {
  DestroyingPtr<Connection> connection = CreateNotebook(File("busy.knb"));
  // Gives the compaction pages to reclaim, so the open transaction is all that stands in its way.
  Execute(SessionOf(*connection), "DELETE FROM note WHERE id % 2 = 0;");
  const StringImpl target(File("copy.knb"));
  const StringImpl password("pw");
  connection->BeginTransaction();
  EXPECT_EQ(CompactDatabaseFile(connection.get()), ErrorCode::TransactionActive);
  EXPECT_EQ(CopyDatabaseToFile(connection.get(), &target), ErrorCode::TransactionActive);
  EXPECT_EQ(BackupDatabase(connection.get(), &target, nullptr), ErrorCode::TransactionActive);
  EXPECT_EQ(RenameDatabaseFile(connection.get(), &target), ErrorCode::TransactionActive);
  EXPECT_EQ(ChangeDatabasePassword(connection.get(), &password), ErrorCode::TransactionActive);
  connection->RollbackTransaction();
  // The transaction is checked before any file is made, so neither a target, a temporary copy nor
  // a backup may appear.
  EXPECT_EQ(Files(), std::vector<std::string>{"busy.knb"});
}

using CopyFunction = ErrorCode (*)(Connection*, const String*);

// The parameter is the copying function itself, so the compacted copy and the page-by-page backup
// must keep the same promises.
class CopyTest : public DatabaseFileOperationsTest,
                 public testing::WithParamInterface<CopyFunction> {};

TEST_P(CopyTest, CopiesReplaceTheTargetOnlyWhenWhole) {
  for (const std::string password : {"", "pw"}) {
    const std::string source = File("source" + password + ".knb");
    DestroyingPtr<Connection> connection = CreateNotebook(source, password);
    const StringImpl target(File("copy" + password + ".kbk"));
    // Something for the copy to replace. It is shorter than a database header, so a count of rows
    // below can only come from the new copy.
    std::ofstream(target.Text()) << "an older backup";
    ASSERT_EQ(GetParam()(connection.get(), &target), ErrorCode::Success) << password;
    EXPECT_EQ(Rows(*Connect(target.Text(), password)), kRows);
    EXPECT_EQ(TypeOf(target.Text()), TypeOf(source));

    // A copy that runs out of space half-way keeps the previous backup.
    const std::vector<uint8_t> previous = ReadFileBytes(target.Text());
    {
      // Half the source's size is too little for the temporary copy, so writing fails before the
      // rename over the target. The braces lift the limit before the files are compared.
      const FileSizeLimit fullDisk(fs::file_size(source) / 2);
      EXPECT_EQ(GetParam()(connection.get(), &target), ErrorCode::OperationFailed);
    }
    EXPECT_EQ(ReadFileBytes(target.Text()), previous);
    // The second pass still finds the two files of the first, hence 2 and then 4. A temporary copy
    // left by the failure would make it 3 or 5.
    EXPECT_EQ(Files().size(), password.empty() ? 2u : 4u);
    // Only the plain notebook and its copies hold the text, never a copy of the keyed one.
    EXPECT_EQ(FilesHoldingTheMarker().size(), 2u);
  }
}

TEST_P(CopyTest, CopiesCheckTheTargetFolderAndItsSpace) {
  DestroyingPtr<Connection> connection = CreateNotebook(File("source.knb"));
  const StringImpl missingFolder(File("missing/copy.knb"));
  EXPECT_EQ(GetParam()(connection.get(), &missingFolder), ErrorCode::FolderNotFound);
  EXPECT_EQ(GetParam()(connection.get(), nullptr), ErrorCode::InvalidArgument);
  EXPECT_EQ(GetParam()(nullptr, &missingFolder), ErrorCode::InvalidArgument);

  FailingFileOperations tinyVolume;
  auto& impl = static_cast<ConnectionImpl&>(*connection);
  // 1.1 times the file's size, and not a byte less, is too little.
  tinyVolume.space = fs::file_size(File("source.knb")) * 11 / 10;
  const std::string target = File("copy.knb");
  EXPECT_EQ(tinyVolume.CopyToFile(impl, target), ErrorCode::NotEnoughDiskSpace);
  EXPECT_EQ(tinyVolume.Backup(impl, target), ErrorCode::NotEnoughDiskSpace);
  // The target is checked before a temporary name is made, so a refusal leaves no trace in the
  // folder.
  EXPECT_EQ(Files(), std::vector<std::string>{"source.knb"});
}

// Gives the backup the two-parameter shape that the suite takes, with no stop.
ErrorCode BackupToTheEnd(Connection* connection, const String* target) {
  return BackupDatabase(connection, target, nullptr);
}

INSTANTIATE_TEST_SUITE_P(CopyAndBackup, CopyTest,
                         testing::Values(&CopyDatabaseToFile, &BackupToTheEnd));

TEST_F(DatabaseFileOperationsTest, AStoppedBackupKeepsTheOlderOneAndLeavesNothingElse) {
  DestroyingPtr<Connection> connection = CreateNotebook(File("source.knb"));
  const StringImpl target(File("copy.kbk"));
  std::ofstream(target.Text()) << "an older backup";
  // Set before the backup starts, because a notebook this small fits in one step of 1024 pages,
  // and a stop raised while it runs could come too late.
  const std::atomic<bool> stop = true;
  EXPECT_EQ(BackupDatabase(connection.get(), &target, &stop), ErrorCode::OperationFailed);
  const std::vector<uint8_t> kept = ReadFileBytes(target.Text());
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "an older backup");
  // The inner parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(Files(), (std::vector<std::string>{"copy.kbk", "source.knb"}));
}

TEST_F(DatabaseFileOperationsTest, RenameMovesOnlyOntoAFreeNameOrItsOwnSpelling) {
  struct Case {
    std::string from;
    std::string to;
    std::vector<std::string> others;  // files there beforehand
    ErrorCode expected;
  };
  // A name that differs only in case is a move like any other unless a file is already there; then
  // it is allowed only if both names lead to one file. In the third case they are two files, so
  // the volume must tell case apart. The notebook's own unchanged name exists and is no change of
  // spelling, so it is refused as well.
  const std::vector<Case> cases = {
      {"Diary.knb", "diary.knb", {}, ErrorCode::Success},
      {"Diary.knb", "Journal.knb", {}, ErrorCode::Success},
      {"Diary.knb", "diary.knb", {"diary.knb"}, ErrorCode::FileExists},
      {"Diary.knb", "Journal.knb", {"Journal.knb"}, ErrorCode::FileExists},
      {"Diary.knb", "Diary.knb", {}, ErrorCode::FileExists},
      {"Diary.knb", "  ", {}, ErrorCode::InvalidArgument},
      {"Diary.knb", "", {}, ErrorCode::InvalidArgument},
  };
  for (const std::string password : {"", "pw"}) {
    for (const Case& c : cases) {
      // A folder of its own for each case, so files of an earlier one cannot take the target name
      // or spoil the count at the end.
      const TemporaryFolder folder;
      const std::string from = (folder.Path() / c.from).string();
      // Blank names are passed as they are; joined to the folder they would become a real path and
      // miss the check for an empty argument.
      const StringImpl to(c.to.empty() || c.to == "  " ? c.to : (folder.Path() / c.to).string());
      for (const std::string& other : c.others)
        std::ofstream(folder.Path() / other) << "another notebook";
      DestroyingPtr<Connection> connection = CreateNotebook(from, password);
      EXPECT_EQ(RenameDatabaseFile(connection.get(), &to), c.expected) << c.from << " " << c.to;
      // The connection is closed and opened again during a rename, so after success it must be on
      // the new name and after a refusal still on the old one.
      const std::string now = c.expected == ErrorCode::Success ? to.Text() : from;
      EXPECT_EQ(connection->GetFileName().c_str(), now);
      EXPECT_EQ(Rows(*connection), kRows) << c.to;
      // The text written there is 16 bytes long, so the size shows that the other file was not
      // replaced.
      for (const std::string& other : c.others)
        EXPECT_EQ(ReadFileBytes((folder.Path() / other).string()).size(), 16u) << other;
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
      EXPECT_EQ(names.size(), 1 + c.others.size()) << c.to;
    }
  }
}

// A second spelling that is the same file (a hard link here, a case-insensitive volume
// elsewhere) is no other notebook.
TEST_F(DatabaseFileOperationsTest, RenameToAnotherSpellingOfTheSameFileGoesAhead) {
  DestroyingPtr<Connection> connection = CreateNotebook(File("Diary.knb"));
  // The new name now exists, and only the comparison of device and inode tells that it is the
  // notebook itself.
  fs::create_hard_link(File("Diary.knb"), File("diary.knb"));
  const StringImpl to(File("diary.knb"));
  // The folder is not compared afterwards: renaming one hard link onto another of the same file
  // succeeds without doing anything, so both names remain.
  EXPECT_EQ(RenameDatabaseFile(connection.get(), &to), ErrorCode::Success);
  EXPECT_EQ(connection->GetFileName().c_str(), to.Text());
  EXPECT_EQ(Rows(*connection), kRows);
}

TEST_F(DatabaseFileOperationsTest, PasswordsComeAndGoWithoutLeavingAFileBehind) {
  const std::string file = File("diary.knb");
  DestroyingPtr<Connection> connection = CreateNotebook(file);
  const Testing::RecordedLog log;
  struct Step {
    std::string password;
    SqliteFileType type;
  };
  // Covers each way through the change: a converted copy to add a password, a new key in place, an
  // equal password that returns at once, a converted copy to remove it, and none to none, which is
  // equal again.
  const std::vector<Step> steps = {
      {"first pw", SqliteFileType::OtherContent},  {"second pw", SqliteFileType::OtherContent},
      {"second pw", SqliteFileType::OtherContent}, {"", SqliteFileType::PlainDatabase},
      {"", SqliteFileType::PlainDatabase},
  };
  for (const Step& step : steps) {
    const StringImpl password(step.password);
    ASSERT_EQ(ChangeDatabasePassword(connection.get(), &password), ErrorCode::Success)
        << step.password;
    EXPECT_EQ(TypeOf(file), step.type) << step.password;
    EXPECT_EQ(Files(), std::vector<std::string>{"diary.knb"}) << step.password;
    EXPECT_EQ(connection->GetPassword().c_str(), step.password);
    EXPECT_EQ(Rows(*connection), kRows);
    // A second connection reads the file itself, so the result does not rest on what the first one
    // holds in memory.
    EXPECT_EQ(Rows(*Connect(file, step.password)), kRows);
    if (!step.password.empty()) {
      EXPECT_EQ(FilesHoldingTheMarker(), std::vector<std::string>{}) << step.password;
    }
  }
  // None of the five changes may write to the log; a failure that was swallowed on the way would
  // show here.
  EXPECT_EQ(log.texts, std::vector<std::string>{});
  // No password object at all is an error, unlike an empty password, which removes the protection.
  EXPECT_EQ(ChangeDatabasePassword(connection.get(), nullptr), ErrorCode::InvalidArgument);
  EXPECT_EQ(ChangeDatabasePassword(nullptr, &connection->GetPassword()),
            ErrorCode::InvalidArgument);
}

TEST_F(DatabaseFileOperationsTest, AChangeNeverOverwritesABackupOfAnEarlierOne) {
  const std::string file = File("diary.knb");
  DestroyingPtr<Connection> connection = CreateNotebook(file);
  const StringImpl name(file);
  DestroyingPtr<String> backup(GetPasswordChangeBackupFileName(&name));
  EXPECT_EQ(std::string(backup->c_str()), file + ".bak");
  // Written after the notebook is opened, since an opening clears up after a password change: 17
  // bytes that are no SQLite header count as other content, and beside a plain notebook such a
  // backup would be removed.
  std::ofstream(backup->c_str()) << "left from a crash";
  const StringImpl password("pw");
  // Found before the converted copy is written, so the refusal leaves only the two files that were
  // there.
  EXPECT_EQ(ChangeDatabasePassword(connection.get(), &password), ErrorCode::FileExists);
  EXPECT_EQ(Files(), (std::vector<std::string>{"diary.knb", "diary.knb.bak"}));
  EXPECT_EQ(TypeOf(file), SqliteFileType::PlainDatabase);
}

// A change while the open file is no longer the one at its name (moved away, deleted, another
// put there) is refused before anything is touched: the connection stays on its own file, and
// nothing is made or replaced at the name.
TEST_F(DatabaseFileOperationsTest, AChangeIsRefusedWhileTheOpenFileIsNotAtItsName) {
  // Adding and removing go through a converted copy, changing one password for another through a
  // new key in place. The check for a moved file stands before the two part, so all three must be
  // refused.
  const std::vector<std::pair<std::string, std::string>> passwords = {
      {"", "new pw"}, {"old pw", ""}, {"old pw", "new pw"}};
  for (const std::string fault : {"moved", "deleted", "replaced"}) {
    for (const auto& [oldPassword, newPassword] : passwords) {
      const std::string label = fault + " from '" + oldPassword + "' to '" + newPassword + "'";
      fs::remove_all(folder_.Path());
      fs::create_directories(folder_.Path());
      const std::string file = File("diary.knb");
      DestroyingPtr<Connection> connection = CreateNotebook(file, oldPassword);
      const std::string away = File("away.knb");
      // An open file follows the rename, so the connection keeps working on what is now the other
      // name.
      fs::rename(file, away);
      // The system keeps a deleted file until its last descriptor is closed, which is why the rows
      // can still be counted below.
      if (fault == "deleted") fs::remove(away);
      if (fault == "replaced") std::ofstream(file) << "another file";
      const StringImpl password(newPassword);
      EXPECT_EQ(ChangeDatabasePassword(connection.get(), &password), ErrorCode::FileMoved) << label;
      EXPECT_EQ(connection->GetPassword().c_str(), oldPassword) << label;
      EXPECT_EQ(Rows(*connection), kRows) << label;
      std::vector<std::string> left = {"away.knb", "diary.knb"};
      if (fault == "moved") left = {"away.knb"};
      if (fault == "deleted") left = {};
      EXPECT_EQ(Files(), left) << label;
      if (fault == "replaced") {
        // The stranger at the notebook's name must be neither converted nor replaced.
        EXPECT_EQ(ReadFileBytes(file).size(), std::string("another file").size()) << label;
      }
      if (fault != "deleted") {
        EXPECT_EQ(TypeOf(away), TypeFor(oldPassword)) << label;
        EXPECT_EQ(Rows(*Connect(away, oldPassword)), kRows) << label;
      }
    }
  }
}

// Each failing file step of adding or removing a password puts the old file and password back.
TEST_F(DatabaseFileOperationsTest, AFailedChangeRestoresTheOldFileAndPassword) {
  struct Case {
    std::vector<int> failRenames;
    int spoilRename;
    int failRemove;
    bool failLink;
    ErrorCode expected;
  };
  // With a link the copy's move over the notebook is rename 1; without links moving the notebook
  // aside is 1 and the copy's move 2. Once the copy is in place, the restore moves it away as
  // rename 2 and the backup back as rename 3, so failing 3 leaves the old file under its backup
  // name. In a change that succeeds so far, the first removal is that of the backup.
  const std::vector<Case> cases = {
      {{1}, 0, 0, false, ErrorCode::PasswordChangeRestored},  // moving the copy over the notebook
      {{2}, 0, 0, true, ErrorCode::PasswordChangeRestored},   // the same without links
      {{}, 1, 0, false, ErrorCode::OperationFailed},          // opening the copy in its place
      {{}, 0, 1, false, ErrorCode::CannotRemoveFile},         // deleting the old file's backup
      {{3}, 1, 0, false, ErrorCode::RestoreFailed},  // opening the copy, then the old file back
  };
  for (const std::string oldPassword : {"", "old pw"}) {
    const std::string newPassword = oldPassword.empty() ? "new pw" : "";
    for (const Case& c : cases) {
      const std::string label =
          "from '" + oldPassword + "', case " + std::to_string(&c - cases.data());
      const std::string file = File("diary.knb");
      DestroyingPtr<Connection> connection = CreateNotebook(file, oldPassword);
      const SqliteFileType oldType = TypeOf(file);
      // Started after the notebook is made, so only messages of the change are recorded.
      const Testing::RecordedLog log;
      FailingFileOperations operations;
      operations.failRenames = c.failRenames;
      operations.spoilRename = c.spoilRename;
      operations.failRemove = c.failRemove;
      operations.failLink = c.failLink;
      auto& impl = static_cast<ConnectionImpl&>(*connection);
      EXPECT_EQ(operations.ChangePassword(impl, StringImpl(newPassword)), c.expected) << label;
      EXPECT_FALSE(log.texts.empty()) << label;
      for (const std::string& text : log.texts) {
        // The empty password is skipped because an empty text is found in every message.
        for (const std::string& password : {oldPassword, newPassword})
          if (!password.empty()) {
            EXPECT_EQ(text.find(password), std::string::npos) << text;
          }
      }
      switch (c.expected) {
        case ErrorCode::PasswordChangeRestored:
        case ErrorCode::OperationFailed:
          // Both codes leave the old state. They differ in how far the change got: restored means
          // that it failed before the copy took the notebook's name, a failed operation that the
          // copy was already there.
          EXPECT_EQ(connection->GetPassword().c_str(), oldPassword) << label;
          EXPECT_EQ(Rows(*connection), kRows) << label;
          EXPECT_EQ(TypeOf(file), oldType) << label;
          EXPECT_EQ(Files(), std::vector<std::string>{"diary.knb"}) << label;
          if (!oldPassword.empty()) {
            EXPECT_EQ(FilesHoldingTheMarker(), std::vector<std::string>{}) << label;
          }
          break;
        case ErrorCode::CannotRemoveFile:
          // The change itself went through; only the old file stays behind.
          EXPECT_EQ(connection->GetPassword().c_str(), newPassword) << label;
          EXPECT_EQ(Rows(*connection), kRows) << label;
          EXPECT_EQ(TypeOf(file), TypeFor(newPassword)) << label;
          EXPECT_EQ(Files(), (std::vector<std::string>{"diary.knb", "diary.knb.bak"})) << label;
          break;
        default:
          // The old file is still there, under the backup name.
          EXPECT_EQ(Rows(*Connect(file + ".bak", oldPassword)), kRows) << label;
          break;
      }
      // Closed before the files go, so that the next case creates its table in a new file.
      connection.reset();
      for (const std::string& name : Files()) fs::remove(File(name));
    }
  }
}

// A process killed at each step of a password change, on a volume with hard links and on one
// without, and while the copy was still being written (cut short, with its journal): the next
// opening leaves no file but the notebook (above all no plain copy or old file beside a
// protected notebook), opens it with the password of the last step the change completed, and a
// later change of the password goes through.
// What a kill in the middle of the export leaves: part of the copy and its journal.
void CutTheCopy(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The hook calls this right after the copy is written and before a backup exists, so any file
    // but the notebook is the copy.
    if (name == "diary.knb") continue;
    fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
    std::ofstream(entry.path().string() + "-journal") << "half a journal";
  }
}

TEST_F(DatabaseFileOperationsTest, AKillAtAnyStepOfAChangeLeavesOnlyTheNotebook) {
  // The hook is a plain function pointer, so its lambda can capture nothing; static variables
  // reach it without a capture.
  static std::string stopAt;
  static bool cutCopy = false;
  static fs::path folder;
  folder = folder_.Path();
  struct Case {
    const char* step;
    bool links;
    bool cut;
    bool changed;
  };
  // The copy in place is the turning point. Before it, recovery drops the copy and, where there is
  // a backup, removes the second name or gives a missing notebook its name back. From it on, the
  // backup is of the other kind than the notebook and is removed, so the new password holds.
  const std::vector<Case> cases = {
      {"copy written", true, true, false},  {"copy written", true, false, false},
      {"backup made", true, false, false},  {"backup made", false, false, false},
      {"copy in place", true, false, true}, {"copy in place", false, false, true},
      {"copy opened", true, false, true},   {"copy opened", false, false, true},
  };
  const std::string file = File("diary.knb");
  for (const std::string oldPassword : {"", "old pw"}) {
    const std::string newPassword = oldPassword.empty() ? "new pw" : "";
    for (const Case& c : cases) {
      const std::string label = "from '" + oldPassword + "' killed after " + c.step +
                                (c.links ? "" : " without links") + (c.cut ? ", copy cut" : "");
      // Closed before the fork, because an SQLite connection must not be carried into a child
      // process.
      CreateNotebook(file, oldPassword).reset();
      stopAt = c.step;
      cutCopy = c.cut;
      const pid_t child = fork();
      if (child == 0) {
        // Set in the child only; the parent's hook stays null, so its own password change further
        // down runs to the end.
        SetFileStepHookForTest([](const char* reached) {
          if (stopAt != reached) return;
          if (cutCopy) CutTheCopy(folder);
          // Ends the process without destructors or clean-up, so the files stay as a kill would
          // leave them.
          _exit(0);
        });
        const StringImpl name(file);
        const StringImpl key(oldPassword);
        FailingFileOperations operations;
        operations.failLink = !c.links;
        // Not freed, since the child leaves through _exit on every path.
        Fallible<Connection>* opened = CreateDatabaseFileConnection(&name, &key);
        operations.ChangePassword(static_cast<ConnectionImpl&>(*opened->GetValue()),
                                  StringImpl(newPassword));
        // Reached only when the awaited step did not come; the status 1 then fails the parent's
        // check.
        _exit(1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << label;
      if (c.cut) {
        // The notebook, the shortened copy and its journal, which shows that there is something to
        // recover from.
        EXPECT_EQ(Files().size(), 3u) << label;
      }
      // The program looks at the file before it opens it.
      const StringImpl name(file);
      // Called by itself although an opening recovers too, so that the folder can be checked
      // before any connection touches it.
      RecoverInterruptedPasswordChange(&name);
      EXPECT_EQ(Files(), std::vector<std::string>{"diary.knb"}) << label;
      const std::string now = c.changed ? newPassword : oldPassword;
      EXPECT_EQ(TypeOf(file), TypeFor(now)) << label;
      if (!now.empty()) {
        EXPECT_EQ(FilesHoldingTheMarker(), std::vector<std::string>{}) << label;
      }
      DestroyingPtr<Connection> reopened = Connect(file, now);
      ASSERT_NE(reopened, nullptr) << label;
      EXPECT_EQ(Rows(*reopened), kRows) << label;
      // Switches between plain and encrypted again, which needs a converted copy and would answer
      // FileExists if a backup had stayed.
      const StringImpl other(now.empty() ? std::string("later pw") : std::string());
      EXPECT_EQ(ChangeDatabasePassword(reopened.get(), &other), ErrorCode::Success) << label;
      EXPECT_EQ(Files(), std::vector<std::string>{"diary.knb"}) << label;
      reopened.reset();
      for (const std::string& left : Files()) fs::remove(File(left));
    }
  }
}

// Beside the notebook a backup of the same kind is no password change's: every opening keeps
// it.
TEST_F(DatabaseFileOperationsTest, ABackupOfTheSameKindAsTheNotebookStays) {
  const std::string file = File("diary.knb");
  CreateNotebook(file).reset();
  // Two plain files: recovery removes a backup only when one of the pair is plain and the other is
  // not, so both are kept.
  CreateNotebook(file + ".bak").reset();
  const StringImpl name(file);
  RecoverInterruptedPasswordChange(&name);
  EXPECT_EQ(Rows(*Connect(file)), kRows);
  EXPECT_EQ(Files(), (std::vector<std::string>{"diary.knb", "diary.knb.bak"}));
  EXPECT_EQ(Rows(*Connect(file + ".bak")), kRows);
}

// A change of an earlier version moved the notebook aside before it moved the copy in: killed
// in between, the notebook's name was missing. A name that holds an empty file (a copy that
// never got its pages) is as good as missing. The next opening gives the backup its name back.
TEST_F(DatabaseFileOperationsTest, AnOpeningGivesAMissingOrEmptyNotebookItsBackupBack) {
  const std::string file = File("diary.knb");
  for (const bool emptyName : {false, true}) {
    CreateNotebook(file, "pw").reset();
    fs::rename(file, file + ".bak");
    // Zero bytes are no more than a header's 16, so the name counts as empty, and the backup,
    // which does hold something, is moved over it.
    if (emptyName) std::ofstream(file, std::ios::trunc) << "";
    // No call for the recovery here: opening the notebook must do it.
    DestroyingPtr<Connection> reopened = Connect(file, "pw");
    ASSERT_NE(reopened, nullptr) << emptyName;
    EXPECT_EQ(Rows(*reopened), kRows) << emptyName;
    EXPECT_EQ(Files(), std::vector<std::string>{"diary.knb"}) << emptyName;
    reopened.reset();
    // Frees the name for the second pass, which makes its notebook anew.
    fs::remove(file);
  }
}

// Copying onto the notebook's own file, by any of its names, would replace the file under the
// open connection.
TEST_F(DatabaseFileOperationsTest, CopiesOntoTheNotebooksOwnFileAreRefused) {
  const std::string file = File("diary.knb");
  DestroyingPtr<Connection> connection = CreateNotebook(file);
  fs::create_hard_link(file, File("other name.knb"));
  // The same text, another path to the same name, and a hard link, which no comparison of paths
  // would recognise; device and inode are equal for all three.
  for (const std::string& target : {file, File("./diary.knb"), File("other name.knb")}) {
    const StringImpl name(target);
    EXPECT_EQ(CopyDatabaseToFile(connection.get(), &name), ErrorCode::FileExists) << target;
    EXPECT_EQ(BackupDatabase(connection.get(), &name, nullptr), ErrorCode::FileExists) << target;
  }
  // A write that succeeds shows that the connection still has its file.
  Execute(SessionOf(*connection), "INSERT INTO note(text) VALUES('still writable')");
  EXPECT_EQ(Rows(*connection), kRows + 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"diary.knb", "other name.knb"}));
}

TEST_F(DatabaseFileOperationsTest, ADatabaseInMemoryHasNoPasswordToChange) {
  const StringImpl none("");
  DestroyingPtr<Fallible<Connection>> opened(CreateDatabaseMemoryConnection(&none));
  ASSERT_TRUE(opened->IsValid());
  DestroyingPtr<Connection> connection(opened->GetValue());
  Execute(SessionOf(*connection), "CREATE TABLE note(text TEXT); INSERT INTO note VALUES('kept')");
  const StringImpl password("pw");
  // Answered before the check for a moved file, which makes no sense without one, and the contents
  // must survive the refusal.
  EXPECT_EQ(ChangeDatabasePassword(connection.get(), &password), ErrorCode::InvalidArgument);
  EXPECT_EQ(Rows(*connection), 1);
}

// A copy that fails half-way while the password is being removed would be a plaintext copy of
// a protected notebook.
TEST_F(DatabaseFileOperationsTest, AFailedConversionLeavesNoPlaintextCopy) {
  const std::string file = File("secret.knb");
  DestroyingPtr<Connection> connection = CreateNotebook(file, "pw");
  const StringImpl none("");
  {
    const FileSizeLimit fullDisk(fs::file_size(file) / 2);
    // The export raises before the step where the notebook is closed and a restore would begin, so
    // the answer is the general failure and not one of the restore codes.
    EXPECT_EQ(ChangeDatabasePassword(connection.get(), &none), ErrorCode::UnexpectedFailure);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"secret.knb"});
  EXPECT_EQ(FilesHoldingTheMarker(), std::vector<std::string>{});
  EXPECT_EQ(connection->GetPassword().c_str(), std::string("pw"));
  EXPECT_EQ(Rows(*connection), kRows);
  // Only the main database may be listed: one still attached from the export would be a second
  // entry.
  EXPECT_EQ(QueryInteger(SessionOf(*connection), "SELECT count(*) FROM pragma_database_list"), 1);
}

TEST_F(DatabaseFileOperationsTest, TextsSealedUnderANotebooksKeyOpenOnlyWithThatNotebook) {
  const std::string secret = File("secret.knb");
  DestroyingPtr<Connection> connection = CreateNotebook(secret, "pw");
  // The same password on another notebook. That it cannot open the sealed text below shows that
  // the key is not made from the password alone.
  DestroyingPtr<Connection> sameWords = CreateNotebook(File("other.knb"), "pw");
  DestroyingPtr<Connection> plain = CreateNotebook(File("plain.knb"));
  const std::string note = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const std::string text = std::string(kMarker) + " typed on a full disk";
  DestroyingPtr<LargeObject> id(
      CreateLargeObject(reinterpret_cast<const uint8_t*>(note.data()), note.size()));
  DestroyingPtr<LargeObject> words(
      CreateLargeObject(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  DestroyingPtr<LargeObject> sealed;
  {
    // The seal needs no write: it is what a notebook that refuses writes keeps.
    const FileSizeLimit fullDisk(fs::file_size(secret));
    // Must succeed although the notebook cannot grow beyond its present size.
    sealed.reset(SealWithNotebookKey(connection.get(), *id, *words));
  }
  ASSERT_NE(sealed, nullptr);
  EXPECT_EQ(ToStdString(*sealed).find(kMarker), std::string::npos);

  // A later run's connection to the same notebook opens it.
  connection.reset();
  // The unnamed connection lives until the statement ends, long enough for the call that uses it.
  DestroyingPtr<LargeObject> back(OpenWithNotebookKey(Connect(secret, "pw").get(), *id, *sealed));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ToStdString(*back), text);
  // A key that does not fit gives null and no garbled text. The owning pointer frees the object
  // should one come back after all.
  EXPECT_EQ(DestroyingPtr<LargeObject>(OpenWithNotebookKey(sameWords.get(), *id, *sealed)),
            nullptr);
  // A notebook without a password has no key, so it can neither open nor seal.
  EXPECT_EQ(DestroyingPtr<LargeObject>(OpenWithNotebookKey(plain.get(), *id, *sealed)), nullptr);
  EXPECT_EQ(DestroyingPtr<LargeObject>(SealWithNotebookKey(plain.get(), *id, *words)), nullptr);
  EXPECT_EQ(DestroyingPtr<LargeObject>(SealWithNotebookKey(nullptr, *id, *words)), nullptr);
}

}  // namespace
}  // namespace KestrinCore

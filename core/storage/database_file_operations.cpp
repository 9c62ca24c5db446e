#include "storage/database_file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

#include <Poco/Data/DataException.h>
#include <Poco/Data/Session.h>
#include <Poco/Logger.h>

#include "api/connection.h"
#include "api/core_logging.h"
#include "api/database.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "storage/connection_impl.h"
#include "storage/database_impl.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {

namespace {

namespace fs = std::filesystem;

constexpr char kBackupSuffix[] = ".bak";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kJournalSuffix[] = "-journal";
constexpr std::array<char, 16> kSqliteHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// A compaction rewrites the whole file next to the old one and journals it.
constexpr uint64_t kCompactionSpaceFactor = 2;
constexpr double kCopySpaceFactor = 1.1;
constexpr int kBackupPagesPerStep = 1024;
constexpr int kBackupPauseMs = 10;
// The names the core log gives failures that become codes here.
constexpr char kChangePassword[] = "ChangeDatabasePassword";

fs::path FolderOf(const std::string& fileName) {
  const fs::path parent = fs::path(fileName).parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

uint64_t FileSizeOf(ConnectionImpl& connection) {
  return fs::file_size(connection.GetFileName().c_str());
}

// Beside the target, so the final rename stays on one volume and replaces the target at once.
std::string TemporaryNameBeside(const std::string& target) {
  return target + "-" + PocoUuid().ToStdString() + kTemporarySuffix;
}

// For clean-up on a path that is already failing: what cannot be removed stays, and the
// failure being reported is the one that matters.
void RemoveQuietly(const std::string& fileName) {
  std::error_code ignored;
  fs::remove(fileName + kJournalSuffix, ignored);
  fs::remove(fileName, ignored);
}

FileStepHook fileStepHook = nullptr;

void ReachedStep(const char* step) {
  if (fileStepHook != nullptr) fileStepHook(step);
}

// "<stem>-<id><ext>" and its journal, as the conversion names its copies.
bool IsConversionCopyOf(const fs::path& notebook, const std::string& name) {
  const std::string stem = notebook.stem().string() + "-";
  std::string rest = name;
  if (rest.ends_with(kJournalSuffix)) rest.resize(rest.size() - std::strlen(kJournalSuffix));
  const std::string extension = notebook.extension().string();
  if (!rest.starts_with(stem) || !rest.ends_with(extension)) return false;
  const std::string id = rest.substr(stem.size(), rest.size() - stem.size() - extension.size());
  static constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
  if (id.size() != kShape.size()) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool hex = std::isxdigit(static_cast<unsigned char>(id[i])) != 0;
    if (kShape[i] == '-' ? id[i] != '-' : !hex) return false;
  }
  return true;
}

// A connection that cannot be opened again counts as not reopened, whatever the reason.
bool ReconnectOrLog(ConnectionImpl& connection) {
  try {
    return connection.Reconnect();
  } catch (...) {
    LogCurrentException(kChangePassword);
    return false;
  }
}

}  // namespace

void SetFileStepHookForTest(FileStepHook hook) { fileStepHook = hook; }

void DatabaseFileOperations::RecoverInterruptedPasswordChange(const std::string& fileName) {
  const fs::path notebook(fileName);
  if (fileName.empty() || IsMemoryDatabaseName(fileName) || !notebook.has_filename()) return;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(FolderOf(fileName), error)) {
    const std::string name = entry.path().filename().string();
    if (!IsConversionCopyOf(notebook, name)) continue;
    std::error_code ignored;
    if (fs::remove(entry.path(), ignored)) {
      GetDefaultLogger().warning("Removed " + entry.path().string() +
                                 ", left by a password change that did not finish");
    }
  }
  const std::string backup = PasswordChangeBackupFileName(fileName);
  if (!fs::exists(backup, error)) return;
  if (AreSameFile(fileName, backup)) {
    fs::remove(backup, error);
    return;
  }
  const SqliteFileType current = GetSqliteFileType(fileName);
  const SqliteFileType old = GetSqliteFileType(backup);
  // A file too short for a database header holds nothing (one that cannot be read may).
  const bool empty = fs::is_regular_file(fileName, error) &&
                     fs::file_size(fileName, error) <= kSqliteHeader.size();
  if (!fs::exists(fileName, error) || (empty && old != SqliteFileType::NoDatabase)) {
    // The name holds nothing: the old file is the notebook.
    fs::rename(backup, fileName, error);
    if (!error) {
      GetDefaultLogger().warning("Restored " + fileName +
                                 " from its backup, left by a password change that did not "
                                 "finish");
    }
    return;
  }
  // The converted copy took the name only once it was whole, so a plain file beside an
  // encrypted one (or the reverse) is the old file of a change that got to its last step: the
  // step is finished, and a plain old file of a protected notebook never stays. Two files of one
  // kind are not a conversion's, and stay.
  const bool converted =
      (current == SqliteFileType::PlainDatabase && old == SqliteFileType::OtherContent) ||
      (current == SqliteFileType::OtherContent && old == SqliteFileType::PlainDatabase);
  if (!converted) return;
  RemoveQuietly(backup);
  if (!fs::exists(backup, error)) {
    GetDefaultLogger().warning("Removed " + backup +
                               ", the old file of a password change that did not finish");
  }
}

SqliteFileType DatabaseFileOperations::GetSqliteFileType(const std::string& fileName) {
  // Only the header is read, straight from the file: a stream would first fill a whole buffer.
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) <= kSqliteHeader.size()) {
    return SqliteFileType::NoDatabase;
  }
  const int file = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return SqliteFileType::NoDatabase;
  std::array<char, kSqliteHeader.size()> header{};
  const ssize_t got = pread(file, header.data(), header.size(), 0);
  close(file);
  if (got != static_cast<ssize_t>(header.size())) return SqliteFileType::NoDatabase;
  return header == kSqliteHeader ? SqliteFileType::PlainDatabase : SqliteFileType::OtherContent;
}

bool DatabaseFileOperations::AreSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string DatabaseFileOperations::PasswordChangeBackupFileName(const std::string& fileName) {
  return fileName + kBackupSuffix;
}

int64_t DatabaseFileOperations::CalculateUnusedSpace(ConnectionImpl& connection) {
  Poco::Data::Session& session = connection.GetSession();
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  int64_t freePages = 0;
  int64_t pageSize = 0;
  session << "PRAGMA freelist_count", Poco::Data::Keywords::into(freePages),
      Poco::Data::Keywords::now;
  session << "PRAGMA page_size", Poco::Data::Keywords::into(pageSize), Poco::Data::Keywords::now;
  return freePages * pageSize;
}

ErrorCode DatabaseFileOperations::Compact(ConnectionImpl& connection) {
  if (connection.IsTransaction()) return ErrorCode::TransactionActive;
  if (CalculateUnusedSpace(connection) == 0) return ErrorCode::NothingToCompact;
  const uint64_t freeSpace = AvailableSpace(FolderOf(connection.GetFileName().c_str()));
  if (kCompactionSpaceFactor * FileSizeOf(connection) >= freeSpace)
    return ErrorCode::NotEnoughDiskSpace;
  DatabaseImpl(&connection).Execute(StringImpl("VACUUM"));
  return ErrorCode::Success;
}

ErrorCode DatabaseFileOperations::CheckCopyTarget(ConnectionImpl& connection,
                                                  const std::string& target) {
  if (connection.IsTransaction()) return ErrorCode::TransactionActive;
  // Replacing the notebook's own file under its open connection would leave that connection
  // on a file that is gone.
  if (AreSameFile(target, connection.GetFileName().c_str())) return ErrorCode::FileExists;
  const fs::path folder = FolderOf(target);
  if (!fs::is_directory(folder)) return ErrorCode::FolderNotFound;
  const auto needed =
      static_cast<uint64_t>(static_cast<double>(FileSizeOf(connection)) * kCopySpaceFactor);
  if (needed >= AvailableSpace(folder)) return ErrorCode::NotEnoughDiskSpace;
  return ErrorCode::Success;
}

// The copy is written under a temporary name and only then renamed over the target, so a copy
// that fails half-way never costs the user the previous backup.
template <class WriteCopy>
ErrorCode DatabaseFileOperations::ReplaceTarget(const char* operation, const std::string& target,
                                                WriteCopy&& writeCopy) {
  const std::string temporary = TemporaryNameBeside(target);
  ErrorCode code = ErrorCode::OperationFailed;
  try {
    code = writeCopy(temporary);
  } catch (...) {
    LogCurrentException(operation);
    code = ErrorCode::OperationFailed;
  }
  if (code != ErrorCode::Success) {
    RemoveQuietly(temporary);
    return code;
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) {
    RemoveQuietly(temporary);
    return ErrorCode::CannotRemoveFile;
  }
  return ErrorCode::Success;
}

ErrorCode DatabaseFileOperations::CopyToFile(ConnectionImpl& connection,
                                             const std::string& target) {
  const ErrorCode checked = CheckCopyTarget(connection, target);
  if (checked != ErrorCode::Success) return checked;
  return ReplaceTarget("CopyDatabaseToFile", target, [&](const std::string& temporary) {
    DatabaseImpl database(&connection);
    DestroyingPtr<Statement> statement(database.CreateStatement(StringImpl("VACUUM INTO ?")));
    statement->BindString(StringImpl(temporary));
    return statement->Execute() == StatementResult::Done ? ErrorCode::Success
                                                         : ErrorCode::OperationFailed;
  });
}

ErrorCode DatabaseFileOperations::Backup(ConnectionImpl& connection, const std::string& target,
                                         const std::atomic<bool>* stop) {
  const ErrorCode checked = CheckCopyTarget(connection, target);
  if (checked != ErrorCode::Success) return checked;
  return ReplaceTarget("BackupDatabase", target, [&](const std::string& temporary) {
    const StringImpl name(temporary);
    DestroyingPtr<Fallible<Connection>> opened(
        CreateDatabaseFileConnection(&name, &connection.GetPassword()));
    if (opened == nullptr) throw std::bad_alloc();
    if (!opened->IsValid()) return opened->GetErrorCode();
    DestroyingPtr<Connection> copy(opened->GetValue());
    const bool copied = BackupSqliteDatabase(connection.GetSession(),
                                             static_cast<ConnectionImpl&>(*copy).GetSession(),
                                             kBackupPagesPerStep, kBackupPauseMs, stop);
    return copied ? ErrorCode::Success : ErrorCode::OperationFailed;
  });
}

ErrorCode DatabaseFileOperations::Rename(ConnectionImpl& connection, const std::string& newName) {
  if (TrimAsciiWhiteSpace(newName).empty()) return ErrorCode::InvalidArgument;
  if (connection.IsTransaction()) return ErrorCode::TransactionActive;
  const std::string current = connection.GetFileName().c_str();
  // Names that differ only in case are two files on most Linux volumes: only when both name
  // the same file is this a change of spelling rather than a move over another notebook.
  const bool caseOnly = newName != current && SameTexts(newName, current);
  if (fs::exists(newName) && !(caseOnly && AreSameFile(newName, current)))
    return ErrorCode::FileExists;
  connection.Close();
  try {
    RenameFile(current, newName);
  } catch (...) {
    connection.Open(StringImpl(current));
    throw;
  }
  connection.Open(StringImpl(newName));
  return ErrorCode::Success;
}

ErrorCode DatabaseFileOperations::ChangePassword(ConnectionImpl& connection,
                                                 const String& newPassword) {
  if (connection.IsTransaction()) return ErrorCode::TransactionActive;
  const StringImpl oldKey(connection.GetPassword());
  const StringImpl newKey(newPassword);
  const ScopedPasswordWipe wipeOld(oldKey);
  const ScopedPasswordWipe wipeNew(newKey);
  try {
    if (IsMemoryDatabaseName(connection.GetFileName().c_str())) return ErrorCode::InvalidArgument;
    if (oldKey.Text() == newKey.Text()) return ErrorCode::Success;
    // Both ways end by opening the file at the notebook's name: with the open file moved away or
    // deleted, its latest writes would stay behind in it, and another file there would be taken
    // for the notebook (or, converted, put in its place).
    if (SqliteFileHasMoved(connection.GetSession())) return ErrorCode::FileMoved;
    if (!oldKey.IsEmpty() && !newKey.IsEmpty()) {
      try {
        ChangeEncryptedSessionPassword(connection.GetSession(), newKey.Text());
        connection.SetPassword(newKey);
        return connection.Reconnect() ? ErrorCode::Success : ErrorCode::OperationFailed;
      } catch (...) {
        LogCurrentException(kChangePassword);
        return ErrorCode::OperationFailed;
      }
    }
    return ConvertFile(connection, oldKey, newKey);
  } catch (const std::bad_alloc&) {
    return ErrorCode::OutOfMemory;
  } catch (...) {
    LogCurrentException(kChangePassword);
    return ErrorCode::UnexpectedFailure;
  }
}

// Plain to encrypted or back, through a converted copy. Until the old file's backup is
// deleted there is always a way back to it.
ErrorCode DatabaseFileOperations::ConvertFile(ConnectionImpl& connection,
                                              const StringImpl& oldPassword,
                                              const StringImpl& newPassword) {
  const std::string fileName = connection.GetFileName().c_str();
  const std::string backup = PasswordChangeBackupFileName(fileName);
  if (fs::exists(backup)) return ErrorCode::FileExists;
  const std::string copy =
      oldPassword.IsEmpty()
          ? EncryptPlainSession(connection.GetSession(), fileName, newPassword.Text())
          : ConvertEncryptedSessionToPlain(connection.GetSession(), fileName);
  ReachedStep("copy written");
  std::error_code ignored;
  fs::permissions(copy, fs::status(fileName, ignored).permissions(), ignored);
  Step step = Step::Untouched;
  try {
    connection.Close();
    // The backup is a second name of the notebook, and the copy replaces the notebook's name in
    // one rename: at no moment is the name missing.
    try {
      LinkFile(fileName, backup);
      step = Step::BackupLinked;
    } catch (const std::exception&) {
      RenameFile(fileName, backup);
      step = Step::NotebookMovedAside;
    }
    ReachedStep("backup made");
    RenameFile(copy, fileName);
    step = Step::CopyInPlace;
    ReachedStep("copy in place");
    connection.SetPassword(newPassword);
    if (!connection.Reconnect()) return Restore(connection, step, copy, oldPassword);
    // A plain file opens without reading a page; only a read shows that it is the notebook.
    CheckSqliteDatabaseConsistency(connection.GetSession());
    step = Step::Reopened;
    ReachedStep("copy opened");
    RemoveFile(backup);
    return ErrorCode::Success;
  } catch (...) {
    LogCurrentException(kChangePassword);
    if (step == Step::Reopened) return ErrorCode::CannotRemoveFile;
    return Restore(connection, step, copy, oldPassword);
  }
}

ErrorCode DatabaseFileOperations::Restore(ConnectionImpl& connection, Step step,
                                          const std::string& copy, const StringImpl& oldPassword) {
  const std::string fileName = connection.GetFileName().c_str();
  try {
    if (step == Step::Untouched) {
      const bool reopened = ReconnectOrLog(connection);
      // When the password was being removed the copy is plaintext: it never stays.
      RemoveFile(copy);
      return reopened ? ErrorCode::PasswordChangeRestored : ErrorCode::OperationFailed;
    }
    if (connection.GetSession().isConnected()) connection.Close();
    if (step == Step::BackupLinked) {
      // The notebook never lost its name: only the second one and the copy go.
      RemoveFile(PasswordChangeBackupFileName(fileName));
      connection.SetPassword(oldPassword);
      const bool reopened = ReconnectOrLog(connection);
      RemoveFile(copy);
      return reopened ? ErrorCode::PasswordChangeRestored : ErrorCode::OperationFailed;
    }
    if (fs::exists(fileName)) RenameFile(fileName, copy);
    RenameFile(PasswordChangeBackupFileName(fileName), fileName);
    connection.SetPassword(oldPassword);
    const bool reopened = ReconnectOrLog(connection);
    RemoveFile(copy);
    if (!reopened) return ErrorCode::OperationFailed;
    return step == Step::NotebookMovedAside ? ErrorCode::PasswordChangeRestored
                                            : ErrorCode::OperationFailed;
  } catch (...) {
    LogCurrentException(kChangePassword);
    return ErrorCode::RestoreFailed;
  }
}

uint64_t DatabaseFileOperations::AvailableSpace(const std::filesystem::path& folder) {
  return fs::space(folder).available;
}

void DatabaseFileOperations::RenameFile(const std::string& from, const std::string& to) {
  fs::rename(from, to);
}

void DatabaseFileOperations::LinkFile(const std::string& existing, const std::string& newName) {
  fs::create_hard_link(existing, newName);
}

void DatabaseFileOperations::RemoveFile(const std::string& fileName) {
  fs::remove(fileName + kJournalSuffix);
  fs::remove(fileName);
}

}  // namespace KestrinCore

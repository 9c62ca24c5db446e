// The whole-file operations on an open notebook: measure and compact it, copy or back it up,
// rename it, and change, add or remove its password. Each runs on the caller's connection,
// outside any transaction, and answers an ErrorCode (api/database_file.h); failures the codes
// do not cover raise. The free space of a volume and the renames and removals of the password
// change go through virtual operations, so a test can make one of them fail.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "api/database_file.h"
#include "api/error_code.h"

namespace KestrinCore {

class ConnectionImpl;
class String;
class StringImpl;

// Called with the name of each step a password change has finished on its files; null outside
// tests, which stop the process there as a crash would.
using FileStepHook = void (*)(const char* step);
void SetFileStepHookForTest(FileStepHook hook);

class DatabaseFileOperations {
 public:
  virtual ~DatabaseFileOperations() = default;

  // What a password change that stopped part-way can have left beside the notebook, dealt
  // with before the file is opened: a converted copy (named as the copies are, the notebook's
  // stem, "-", an id and its extension) and its journal go, since a plain one would hold the
  // notes readable; a backup that is only a second name of the notebook goes; when the
  // notebook's name is missing or holds no database while its backup is there, the backup takes
  // the name back; and a backup of the other kind than the notebook (plain beside encrypted, or
  // the reverse) is the old file of a change whose copy was in place: it goes.
  static void RecoverInterruptedPasswordChange(const std::string& fileName);

  static SqliteFileType GetSqliteFileType(const std::string& fileName);
  static std::string PasswordChangeBackupFileName(const std::string& fileName);
  // Both names exist and lead to one file (same device and inode).
  static bool AreSameFile(const std::string& a, const std::string& b);

  // Free pages times page size; NotConnectedException on a closed connection.
  int64_t CalculateUnusedSpace(ConnectionImpl& connection);
  ErrorCode Compact(ConnectionImpl& connection);
  // A compacted copy (VACUUM INTO), keyed like the notebook. This and Backup answer FileExists
  // for a target that is the notebook's own file.
  ErrorCode CopyToFile(ConnectionImpl& connection, const std::string& target);
  // A page-by-page copy through a second connection with the notebook's password; a stop set
  // (when given) ends it between two steps, as a failed copy.
  ErrorCode Backup(ConnectionImpl& connection, const std::string& target,
                   const std::atomic<bool>* stop = nullptr);
  ErrorCode Rename(ConnectionImpl& connection, const std::string& newName);
  // InvalidArgument for an in-memory connection, which has no file to convert.
  ErrorCode ChangePassword(ConnectionImpl& connection, const String& newPassword);

 protected:
  // Bytes the user may still write on the folder's volume.
  virtual uint64_t AvailableSpace(const std::filesystem::path& folder);
  // All raise on failure; removing a missing file is no failure. A rename replaces an
  // existing target at once.
  virtual void RenameFile(const std::string& from, const std::string& to);
  virtual void RemoveFile(const std::string& fileName);
  // A second name for the file (a hard link).
  virtual void LinkFile(const std::string& existing, const std::string& newName);

 private:
  // How far a conversion between plain and encrypted got, for the restore. With the backup
  // linked the notebook keeps its name throughout; only where links are not to be had is it
  // moved aside for a moment.
  enum class Step {
    Untouched = 1,
    NotebookMovedAside = 2,
    CopyInPlace = 3,
    Reopened = 4,
    BackupLinked = 5
  };

  ErrorCode CheckCopyTarget(ConnectionImpl& connection, const std::string& target);
  template <class WriteCopy>
  ErrorCode ReplaceTarget(const char* operation, const std::string& target, WriteCopy&& writeCopy);
  ErrorCode ConvertFile(ConnectionImpl& connection, const StringImpl& oldPassword,
                        const StringImpl& newPassword);
  ErrorCode Restore(ConnectionImpl& connection, Step step, const std::string& copy,
                    const StringImpl& oldPassword);
};

}  // namespace KestrinCore

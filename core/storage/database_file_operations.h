// The whole-file operations on an open notebook: measure and compact it, copy or back it up,
// rename it, and change, add or remove its password. Each runs on the caller's connection,
// outside any transaction, and answers an ErrorCode (api/database_file.h); failures the codes
// do not cover raise. The free space of a volume and the renames and removals of the password
// change go through virtual operations, so a test can make one of them fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "api/database_file.h"
#include "api/error_code.h"

namespace KestrinCore {

class ConnectionImpl;
class String;
class StringImpl;

class DatabaseFileOperations {
 public:
  virtual ~DatabaseFileOperations() = default;

  static SqliteFileType GetSqliteFileType(const std::string& fileName);
  static std::string PasswordChangeBackupFileName(const std::string& fileName);
  // Both names exist and lead to one file (same device and inode).
  static bool AreSameFile(const std::string& a, const std::string& b);

  // Free pages times page size; NotConnectedException on a closed connection.
  int64_t CalculateUnusedSpace(ConnectionImpl& connection);
  ErrorCode Compact(ConnectionImpl& connection);
  // A compacted copy (VACUUM INTO), keyed like the notebook.
  ErrorCode CopyToFile(ConnectionImpl& connection, const std::string& target);
  // A page-by-page copy through a second connection with the notebook's password.
  ErrorCode Backup(ConnectionImpl& connection, const std::string& target);
  ErrorCode Rename(ConnectionImpl& connection, const std::string& newName);
  ErrorCode ChangePassword(ConnectionImpl& connection, const String& newPassword);

 protected:
  // Bytes the user may still write on the folder's volume.
  virtual uint64_t AvailableSpace(const std::filesystem::path& folder);
  // Both raise on failure; removing a missing file is no failure.
  virtual void RenameFile(const std::string& from, const std::string& to);
  virtual void RemoveFile(const std::string& fileName);

 private:
  // How far a conversion between plain and encrypted got, for the restore.
  enum class Step { Untouched = 1, NotebookMovedAside = 2, CopyInPlace = 3, Reopened = 4 };

  ErrorCode CheckCopyTarget(ConnectionImpl& connection, const std::string& target);
  template <class WriteCopy>
  ErrorCode ReplaceTarget(const char* operation, const std::string& target, WriteCopy&& writeCopy);
  ErrorCode ConvertFile(ConnectionImpl& connection, const StringImpl& oldPassword,
                        const StringImpl& newPassword);
  ErrorCode Restore(ConnectionImpl& connection, Step step, const std::string& copy,
                    const StringImpl& oldPassword);
};

}  // namespace KestrinCore

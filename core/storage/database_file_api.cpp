// The exported whole-file operations on a notebook. No exception leaves them.
#include "api/database_file.h"

#include <string_view>

#include "api/large_object.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "cipher/text_seal.h"
#include "storage/connection_impl.h"
#include "storage/database_file_operations.h"
#include "storage/poco_large_object.h"
#include "storage/sqlite_session.h"

using namespace KestrinCore;

namespace {

// Negative, so it cannot be mistaken for an amount of space, where zero is a proper answer.
constexpr int64_t kUnusedSpaceUnknown = -1;

// Runs the operation on the connection's implementation; 4 for a null or foreign connection.
template <class Operation>
ErrorCode OnConnection(const char* name, Connection* connection, Operation&& operation) {
  return Guard(name, ErrorCode::UnexpectedFailure, [&] {
    // The cast gives null both for a null pointer and for another implementation of Connection, so
    // one test covers the two.
    auto* impl = dynamic_cast<ConnectionImpl*>(connection);
    if (impl == nullptr) return ErrorCode::InvalidArgument;
    // Made anew for each call, so the object carries nothing over from one operation to the next.
    DatabaseFileOperations operations;
    return operation(operations, *impl);
  });
}

// The same with a file name that must not be null.
template <class Operation>
ErrorCode OnConnectionAndName(const char* name, Connection* connection, const String* fileName,
                              Operation&& operation) {
  // Adds its check inside the operation, so the connection is tested first and the name after it.
  // Capturing by reference is fine because the lambda runs before this call returns.
  return OnConnection(name, connection,
                      [&](DatabaseFileOperations& operations, ConnectionImpl& impl) {
                        if (fileName == nullptr) return ErrorCode::InvalidArgument;
                        return operation(operations, impl, std::string(fileName->c_str()));
                      });
}

// The seal of the connection's notebook; null for a plain one or a foreign connection.
std::unique_ptr<TextSeal> NotebookSeal(Connection* connection) {
  // Null in, null out: a null pointer fails the cast and is not looked at further.
  auto* impl = dynamic_cast<ConnectionImpl*>(connection);
  if (impl == nullptr) return nullptr;
  const std::shared_ptr<const PageCodec> codec = GetSessionCodec(impl->GetSession());
  return codec ? std::make_unique<TextSeal>(*codec) : nullptr;
}

// A view, not a copy, so the object must outlive it. The size is passed along, so zero bytes
// within the data do not cut it short.
std::string_view BytesOf(const LargeObject& object) {
  return {reinterpret_cast<const char*>(object.GetData()), object.GetSize()};
}

}  // namespace

extern "C" {

// NoDatabase is the answer for a null name and the fallback after an exception too, so a caller
// cannot tell these from a file that is no database.
SqliteFileType GetSqliteFileType(const String* fileName) {
  return Guard("GetSqliteFileType", SqliteFileType::NoDatabase, [&] {
    if (fileName == nullptr) return SqliteFileType::NoDatabase;
    return DatabaseFileOperations::GetSqliteFileType(fileName->c_str());
  });
}

// Does not go through OnConnection, which returns error codes: here the result is a number, and -1
// stands for a null or foreign connection as well as for a failure.
int64_t CalculateUnusedSpaceInDatabase(Connection* connection) {
  return Guard("CalculateUnusedSpaceInDatabase", kUnusedSpaceUnknown, [&] {
    auto* impl = dynamic_cast<ConnectionImpl*>(connection);
    if (impl == nullptr) return kUnusedSpaceUnknown;
    return DatabaseFileOperations().CalculateUnusedSpace(*impl);
  });
}

ErrorCode CompactDatabaseFile(Connection* connection) {
  return OnConnection("CompactDatabaseFile", connection,
                      [](DatabaseFileOperations& operations, ConnectionImpl& impl) {
                        return operations.Compact(impl);
                      });
}

ErrorCode CopyDatabaseToFile(Connection* connection, const String* target) {
  return OnConnectionAndName(
      "CopyDatabaseToFile", connection, target,
      [](DatabaseFileOperations& operations, ConnectionImpl& impl, const std::string& name) {
        return operations.CopyToFile(impl, name);
      });
}

// The flag is handed on as a pointer and is atomic, so another thread may set it while the backup
// runs; it must stay alive until this call returns.
ErrorCode BackupDatabase(Connection* connection, const String* target,
                         const std::atomic<bool>* stop) {
  return OnConnectionAndName(
      "BackupDatabase", connection, target,
      [stop](DatabaseFileOperations& operations, ConnectionImpl& impl, const std::string& name) {
        return operations.Backup(impl, name, stop);
      });
}

ErrorCode RenameDatabaseFile(Connection* connection, const String* newName) {
  return OnConnectionAndName("RenameDatabaseFile", connection, newName,
                             [](DatabaseFileOperations& operations, ConnectionImpl& impl,
                                const std::string& name) { return operations.Rename(impl, name); });
}

ErrorCode ChangeDatabasePassword(Connection* connection, const String* newPassword) {
  return OnConnection("ChangeDatabasePassword", connection,
                      [&](DatabaseFileOperations& operations, ConnectionImpl& impl) {
                        // Only an empty password removes it: a null one is a caller's slip,
                        // not a request to decrypt the notebook.
                        if (newPassword == nullptr) return ErrorCode::InvalidArgument;
                        // An empty password gets through to the operation on purpose, as it asks
                        // for the encryption to be removed.
                        return operations.ChangePassword(impl, *newPassword);
                      });
}

// Reports nothing: a null name is ignored and a failure stays inside Guard, so the caller cannot
// learn from this call whether anything was recovered.
void RecoverInterruptedPasswordChange(const String* fileName) {
  Guard("RecoverInterruptedPasswordChange", [&] {
    if (fileName != nullptr)
      DatabaseFileOperations::RecoverInterruptedPasswordChange(fileName->c_str());
  });
}

String* GetPasswordChangeBackupFileName(const String* fileName) {
  return Guard("GetPasswordChangeBackupFileName", nullptr, [&]() -> String* {
    if (fileName == nullptr) return nullptr;
    // A new string that the caller has to release; null means a null name or a failure.
    return new StringImpl(DatabaseFileOperations::PasswordChangeBackupFileName(fileName->c_str()));
  });
}

// Null covers a plain notebook, a null or foreign connection and a failure alike. A caller must
// therefore not take null for an empty text, nor store the plain one in its place without deciding
// to.
LargeObject* SealWithNotebookKey(Connection* connection, const LargeObject& associated,
                                 const LargeObject& plain) {
  return Guard("SealWithNotebookKey", nullptr, [&]() -> LargeObject* {
    const std::unique_ptr<TextSeal> seal = NotebookSeal(connection);
    if (!seal) return nullptr;
    auto sealed = std::make_shared<std::vector<uint8_t>>(
        seal->Seal(BytesOf(associated), plain.GetData(), plain.GetSize()));
    // The large object takes over the shared buffer, so the sealed bytes outlive this function
    // without another copy being made here.
    return new PocoLargeObject(std::move(sealed));
  });
}

// Pass the same associated bytes that were given to SealWithNotebookKey, as they take part in
// opening too.
LargeObject* OpenWithNotebookKey(Connection* connection, const LargeObject& associated,
                                 const LargeObject& sealed) {
  return Guard("OpenWithNotebookKey", nullptr, [&]() -> LargeObject* {
    const std::unique_ptr<TextSeal> seal = NotebookSeal(connection);
    auto plain = std::make_shared<std::vector<uint8_t>>();
    // The seal is tested first, so Open is not called on a null one. When Open returns false,
    // whatever it put into the buffer is dropped and the caller gets null.
    if (!seal || !seal->Open(BytesOf(associated), sealed.GetData(), sealed.GetSize(), *plain))
      return nullptr;
    return new PocoLargeObject(std::move(plain));
  });
}
}

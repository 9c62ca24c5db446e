// The exported functions that create connections. No exception leaves them.
#include <memory>
#include <new>

#include <Poco/Data/Session.h>

#include "api/connection.h"
#include "storage/connection_impl.h"
#include "storage/database_file_operations.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "storage/sqlite_session.h"
#include "base/string_impl.h"
#include "base/boundary_guard.h"

using namespace KestrinCore;

namespace {

// Takes the name as C text: building the std::string here, inside the try, keeps even a failed
// allocation from leaving the library.
Fallible<Connection>* CreateConnection(const char* operation, const char* fileName,
                                       const String* password) {
  return Guard(operation, nullptr, [&]() -> Fallible<Connection>* {
    const StringImpl name(fileName);
    const StringImpl key(password != nullptr ? password->c_str() : "");
    const ScopedPasswordWipe wipeKey(key);
    try {
      std::unique_ptr<Poco::Data::Session> session = CreateSqliteSessionForCore(fileName);
      if (!key.IsEmpty()) SetSessionEncryption(*session, key.Text());
      auto connection = std::make_unique<ConnectionImpl>(std::move(session), name, key);
      CheckSqliteDatabaseConsistency(connection->GetSession());
      auto* result = new FallibleImpl<Connection>(connection.get());
      connection.release();
      return result;
    } catch (const WrongPasswordException&) {
      return new FallibleImpl<Connection>(ErrorCode::WrongPassword);
    } catch (const InvalidDatabaseException&) {
      return new FallibleImpl<Connection>(ErrorCode::InvalidDatabase);
    } catch (const std::bad_alloc&) {
      return new FallibleImpl<Connection>(ErrorCode::OutOfMemory);
    } catch (...) {
      // A file that cannot be opened is an unexpected failure.
      LogCurrentException(operation);
      return new FallibleImpl<Connection>(ErrorCode::UnexpectedFailure);
    }
  });
}

}  // namespace

extern "C" {

Fallible<Connection>* CreateDatabaseFileConnection(const String* fileName, const String* password) {
  if (fileName == nullptr || fileName->IsEmpty()) {
    return Guard("CreateDatabaseFileConnection", nullptr, [&]() -> Fallible<Connection>* {
      return new FallibleImpl<Connection>(ErrorCode::InvalidArgument);
    });
  }
  Guard("CreateDatabaseFileConnection", [&] {
    DatabaseFileOperations::RecoverInterruptedPasswordChange(fileName->c_str());
  });
  return CreateConnection("CreateDatabaseFileConnection", fileName->c_str(), password);
}

Fallible<Connection>* CreateDatabaseMemoryConnection(const String* password) {
  return CreateConnection("CreateDatabaseMemoryConnection", kMemoryDatabaseName, password);
}

void BeginConnectionReads(Connection* connection) {
  Guard("BeginConnectionReads", [&] {
    if (auto* impl = dynamic_cast<ConnectionImpl*>(connection)) impl->BeginSharedReads();
  });
}

void EndConnectionReads(Connection* connection) {
  Guard("EndConnectionReads", [&] {
    if (auto* impl = dynamic_cast<ConnectionImpl*>(connection)) impl->EndSharedReads();
  });
}

Fallible<Connection>* CreateInvalidFallibleConnection(ErrorCode code) {
  return Guard("CreateInvalidFallibleConnection", nullptr, [&]() -> Fallible<Connection>* {
    return new FallibleImpl<Connection>(code);
  });
}
}

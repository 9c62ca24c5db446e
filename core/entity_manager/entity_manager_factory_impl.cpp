/*
 * Opens notebooks and answers every outcome as a result object with an error code. The overloads
 * lead to one path: a file name, also the one for memory, becomes a connection, and Create wraps
 * that connection in a storage and builds the entity manager on it.
 */
#include "entity_manager/entity_manager_factory_impl.h"

#include <Poco/Data/Session.h>

#include "base/boundary_guard.h"
#include "base/fallible_impl.h"
#include "base/string_impl.h"
#include "entity_manager/connection_storage.h"
#include "entity_manager/entity_manager_impl.h"
#include "storage/connection_impl.h"
#include "storage/database_file_operations.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

// Runs one of the factory's operations: a failure to open (a missing folder, a directory, a file
// that cannot be read) answers a code, like every other failure, instead of an exception.
template <class Body>
Fallible<EntityManager>* Opening(const char* operation, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // The log call reads the exception being handled, so it must stay inside the handler.
    LogCurrentException(operation);
    return new FallibleImpl<EntityManager>(ErrorCode::OutOfMemory);
  } catch (...) {
    LogCurrentException(operation);
    return new FallibleImpl<EntityManager>(ErrorCode::UnexpectedFailure);
  }
}

}  // namespace

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateFromFile(const String& fileName,
                                                                  EntityManagerProfile profile) {
  // Guard stands outside Opening because making the failure result can itself throw; then the
  // caller gets null.
  return Guard("EntityManagerFactory::CreateFromFile", nullptr, [&] {
    return Opening("EntityManagerFactory::CreateFromFile", [&] {
      // Must run before the session opens the file, so that the notebook is read only after the
      // recovery.
      DatabaseFileOperations::RecoverInterruptedPasswordChange(AsStdString(fileName));
      auto session = CreateSqliteSessionForCore(AsStdString(fileName));
      return Create(new ConnectionImpl(std::move(session), fileName, StringImpl()), profile);
    });
  });
}

Fallible<EntityManager>* EntityManagerFactoryImpl::Create(Connection* connection,
                                                          EntityManagerProfile profile) {
  return Guard("EntityManagerFactory::Create", nullptr, [&] {
    return Opening("EntityManagerFactory::Create", [&]() -> Fallible<EntityManager>* {
      auto* impl = dynamic_cast<ConnectionImpl*>(connection);
      if (impl == nullptr) {
        // Create takes the connection over even when it refuses it, so a foreign one is destroyed
        // here and the caller must not use it again.
        if (connection != nullptr) connection->Destroy();
        return new FallibleImpl<EntityManager>(ErrorCode::InvalidArgument);
      }
      return CreateEntityManager(std::make_unique<ConnectionStorage>(impl), profile);
    });
  });
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateInMemory(EntityManagerProfile profile) {
  // SQLite takes this name for a database in memory.
  return CreateFromFile(StringImpl(kMemoryDatabase), profile);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateFromFile(const String& fileName) {
  return CreateFromFile(fileName, 0);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateInMemory() { return CreateInMemory(0); }

}  // namespace KestrinCore

#include "entity_manager/entity_manager_factory_impl.h"

#include <Poco/Data/Session.h>

#include "storage/connection_impl.h"
#include "entity_manager/connection_storage.h"
#include "entity_manager/entity_manager_impl.h"
#include "base/fallible_impl.h"
#include "storage/sqlite_session.h"
#include "base/string_impl.h"

namespace KestrinCore {

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateFromFile(const String& fileName,
                                                                  EntityManagerProfile profile) {
  auto session = CreateSqliteSessionForCore(AsStdString(fileName));
  return Create(new ConnectionImpl(std::move(session), fileName, StringImpl()), profile);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::Create(Connection* connection,
                                                          EntityManagerProfile profile) {
  auto* impl = dynamic_cast<ConnectionImpl*>(connection);
  if (impl == nullptr) {
    if (connection != nullptr) connection->Destroy();
    return new FallibleImpl<EntityManager>(ErrorCode::InvalidArgument);
  }
  return CreateEntityManager(std::make_unique<ConnectionStorage>(impl), profile);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateInMemory(EntityManagerProfile profile) {
  return CreateFromFile(StringImpl(kMemoryDatabase), profile);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateFromFile(const String& fileName) {
  return CreateFromFile(fileName, 0);
}

Fallible<EntityManager>* EntityManagerFactoryImpl::CreateInMemory() { return CreateInMemory(0); }

}  // namespace KestrinCore

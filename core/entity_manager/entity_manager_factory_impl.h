#pragma once

#include "api/entity_manager_factory.h"

namespace KestrinCore {

class EntityManagerFactoryImpl : public EntityManagerFactory {
 public:
  static constexpr const char* kMemoryDatabase = ":memory:";

  // A file that needs a password is opened through Create with a keyed connection.
  Fallible<EntityManager>* CreateFromFile(const String& fileName,
                                          EntityManagerProfile profile) override;
  // A null connection, or one this library did not make, gives InvalidArgument.
  Fallible<EntityManager>* Create(Connection* connection, EntityManagerProfile profile) override;
  Fallible<EntityManager>* CreateInMemory(EntityManagerProfile profile) override;
  Fallible<EntityManager>* CreateFromFile(const String& fileName) override;
  Fallible<EntityManager>* CreateInMemory() override;
};

}  // namespace KestrinCore

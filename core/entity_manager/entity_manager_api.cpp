// The exported functions of the entity manager factory. No exception leaves them.
#include <Poco/Data/SQLite/Connector.h>

#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "base/boundary_guard.h"
#include "base/fallible_impl.h"
#include "entity_manager/entity_manager_factory_impl.h"

using namespace KestrinCore;

extern "C" {

EntityManagerFactory* GetEntityManagerFactory() {
  return Guard("GetEntityManagerFactory", nullptr, [&]() -> EntityManagerFactory* {
    // Made once, safely against concurrent first calls, and never freed.
    static EntityManagerFactory* const factory = [] {
      Poco::Data::SQLite::Connector::registerConnector();
      return new EntityManagerFactoryImpl();
    }();
    return factory;
  });
}

Fallible<EntityManager>* CreateInvalidFallibleEntityManager(ErrorCode code) {
  return Guard("CreateInvalidFallibleEntityManager", nullptr,
               [&]() -> Fallible<EntityManager>* { return new FallibleImpl<EntityManager>(code); });
}
}

// The exported functions of the entity manager factory. No exception leaves them.
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "storage/fallible_impl.h"

using namespace KestrinCore;

extern "C" {

Fallible<EntityManager>* CreateInvalidFallibleEntityManager(ErrorCode code) {
  try {
    return new FallibleImpl<EntityManager>(code);
  } catch (...) {
    return nullptr;
  }
}
}

// The one place where entity managers are made: over a notebook file, over a connection the
// caller opened (with its password), or over a private in-memory database.
#pragma once

#include "api/entity_limits.h"
#include "api/error_code.h"
#include "api/export.h"
#include "api/fallible.h"

namespace KestrinCore {

class Connection;
class EntityManager;
class String;

// Every result is a new Fallible that the caller destroys after taking the entity manager out;
// destroying the entity manager closes its connection. A failed result carries 10 for a file
// that is not a notebook, 8 for a too old and 9 for a too new file format, or the code of the
// failed first commit. The factory itself is never destroyed by callers.
class EntityManagerFactory {
 public:
  virtual ~EntityManagerFactory() = default;
  virtual Fallible<EntityManager>* CreateFromFile(const String& fileName,
                                                  EntityManagerProfile profile) = 0;
  // Takes ownership of the connection, also when it fails.
  virtual Fallible<EntityManager>* Create(Connection* connection, EntityManagerProfile profile) = 0;
  virtual Fallible<EntityManager>* CreateInMemory(EntityManagerProfile profile) = 0;
  virtual Fallible<EntityManager>* CreateFromFile(const String& fileName) = 0;
  virtual Fallible<EntityManager>* CreateInMemory() = 0;
};

}  // namespace KestrinCore

extern "C" {

// The one factory of the process, made on the first call; callers never destroy it. Null only
// when it could not be made.
KESTRIN_CORE_API KestrinCore::EntityManagerFactory* GetEntityManagerFactory();

// A new failed result with no entity manager and the given code; null only when memory runs
// out.
KESTRIN_CORE_API KestrinCore::Fallible<KestrinCore::EntityManager>*
CreateInvalidFallibleEntityManager(KestrinCore::ErrorCode code);
}

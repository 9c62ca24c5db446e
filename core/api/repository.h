#pragma once

#include "api/destroyable.h"

namespace KestrinCore {

class EntityManager;

// The base of every repository: the collection-like access to the entities of one kind. The
// entity manager owns its repositories; callers never destroy them. Entities handed to Add
// belong to the unit of work from then on; lists that repositories return only borrow them.
class Repository : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Repository() override = default;
  virtual EntityManager* GetEntityManager() const = 0;
};

}  // namespace KestrinCore

// Copies a list of entity ids through a resolver, as the column list of a perspective is copied
// into another notebook.
#pragma once

#include "api/collections.h"
#include "api/entity.h"
#include "api/object_deleter.h"

namespace KestrinCore {

class EntityResolver;
class Uuid;

class EntityListCopier {
 public:
  // The resolver is borrowed. Only lists of attributes can be copied.
  EntityListCopier(EntityType kind, EntityResolver& resolver) : kind_(kind), resolver_(resolver) {}

  // A new list owning clones of the resolved ids, in list order; an empty list for an empty
  // one. A non-empty list of any kind but attributes raises NotImplementedException.
  DestroyingPtr<DestroyableList<Uuid*>> CopyEntityList(const List<Uuid*>& ids) const;

 private:
  EntityType kind_;
  EntityResolver& resolver_;
};

}  // namespace KestrinCore

#pragma once

#include "api/export.h"

namespace KestrinCore {

class Uuid;

// Maps the id of a copied, imported or renewed entity to the id to use in the target notebook.
// Every answer stays the resolver's and lives as long as it; the null id means the entity has
// no counterpart, the same id that it needs no change. Owned by whoever made it, never
// destroyed through this interface.
class EntityResolver {
 public:
  virtual const Uuid& ResolveAttributeId(const Uuid& id) = 0;
  virtual const Uuid& ResolveCloneGroupId(const Uuid& id) = 0;
  virtual const Uuid& ResolveFormId(const Uuid& id) = 0;
  virtual const Uuid& ResolveFormattingRuleId(const Uuid& id) = 0;
  virtual const Uuid& ResolveNoteId(const Uuid& id) = 0;
  virtual const Uuid& ResolvePerspectiveId(const Uuid& id) = 0;
  virtual const Uuid& ResolveResourceId(const Uuid& id) = 0;
  virtual const Uuid& ResolveSectionGroupId(const Uuid& id) = 0;
  virtual const Uuid& ResolveSectionId(const Uuid& id) = 0;
  virtual const Uuid& ResolveTagId(const Uuid& id) = 0;

 protected:
  ~EntityResolver() = default;
};

}  // namespace KestrinCore

extern "C" {

// The resolver that answers every id with itself, for copies within one notebook.
KESTRIN_CORE_API KestrinCore::EntityResolver* GetSameValueEntityResolver();
}

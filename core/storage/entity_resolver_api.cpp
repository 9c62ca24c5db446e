// The exported pass-through resolver.
#include "api/entity_resolver.h"
#include "base/boundary_guard.h"
#include "storage/same_value_entity_resolver.h"

extern "C" {

// Hands out the address of a resolver that is held elsewhere, so the caller gains no ownership
// with the pointer.
KestrinCore::EntityResolver* GetSameValueEntityResolver() {
  return KestrinCore::Guard(
      "GetSameValueEntityResolver", nullptr,
      []() -> KestrinCore::EntityResolver* { return &KestrinCore::TheSameValueEntityResolver(); });
}
}

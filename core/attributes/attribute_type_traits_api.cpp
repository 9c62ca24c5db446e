// The exported attribute type traits.
#include "attributes/attribute_tables.h"
#include "attributes/attribute_type_traits_impl.h"
#include "base/boundary_guard.h"

using namespace KestrinCore;

extern "C" {

const List<AttributeTypeTraits*>* GetAllAttributeTypeTraits() {
  return Guard("GetAllAttributeTypeTraits", nullptr,
               [&]() -> const List<AttributeTypeTraits*>* { return &AllAttributeTypeTraits(); });
}

const AttributeTypeTraits* GetAttributeTypeTraitsFor(AttributeType type) {
  return Guard("GetAttributeTypeTraitsFor", nullptr,
               [&]() -> const AttributeTypeTraits* { return &AttributeTypeTraitsFor(type); });
}

bool IsDebugVersion() { return false; }
}

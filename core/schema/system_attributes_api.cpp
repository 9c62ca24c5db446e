// The exported tables of built-in attribute ids.
#include "api/system_attributes.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "schema/system_attributes.h"

using namespace KestrinCore;

extern "C" {

// Both the fallback and the lambda's result are wrapped with std::cref: a lambda without a
// declared return type would otherwise return a Uuid by value, not the long-lived object. The
// wrapper converts back to a reference on return.
const Uuid& GetSystemAttributeId(int32_t index) {
  return Guard("GetSystemAttributeId", std::cref(NullUuid()),
               [&] { return std::cref(SystemAttributeIdAt(index)); });
}

const Uuid& GetVirtualAttributeId(int32_t index) {
  return Guard("GetVirtualAttributeId", std::cref(NullUuid()),
               [&] { return std::cref(VirtualAttributeIdAt(index)); });
}

// False is the fallback handed to Guard.
bool IsSystemAttributeId(const Uuid& id) {
  return Guard("IsSystemAttributeId", false, [&] { return HoldsSystemAttributeId(id); });
}

bool IsVirtualAttributeId(const Uuid& id) {
  return Guard("IsVirtualAttributeId", false, [&] { return HoldsVirtualAttributeId(id); });
}
}

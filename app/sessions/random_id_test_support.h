// A new random id for the tests' sections, notes and notebooks.
#pragma once

#include "api/core_values.h"
#include "interop/core_conversions.h"

namespace Kestrin {

inline CoreUuidPtr NewId() { return CoreUuidPtr(CreateRandomUuid()); }

}  // namespace Kestrin

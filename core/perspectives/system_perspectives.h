// The fixed ids of the system perspectives and the lookup from an id back to its value.
#pragma once

#include "api/system_perspectives.h"

namespace KestrinCore {

// The null id outside 1 to 9; built once, owned by the library.
const Uuid& SystemPerspectiveIdOf(SystemPerspective value);
// None for an id that is not a system perspective's.
SystemPerspective FindSystemPerspective(const Uuid& id);
int32_t DefaultOrderDirectionOf(const Attribute& attribute);

}  // namespace KestrinCore

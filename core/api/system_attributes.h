// The fixed ids of the built-in attributes, which every notebook stores. The ids stay the
// library's; an index outside the table gives the null id.
#pragma once

#include <cstdint>

#include "api/export.h"

namespace KestrinCore {
class Uuid;
}

extern "C" {

// Indexes 0 to 30 ("Attachments" to "URL"; 15 is the note text, 28 the title).
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemAttributeId(int32_t index);
// Indexes 0 to 12: the computed attributes, which have no stored values.
KESTRIN_CORE_API const KestrinCore::Uuid& GetVirtualAttributeId(int32_t index);
KESTRIN_CORE_API bool IsSystemAttributeId(const KestrinCore::Uuid& id);
KESTRIN_CORE_API bool IsVirtualAttributeId(const KestrinCore::Uuid& id);
}

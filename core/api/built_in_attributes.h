// The built-in attributes every notebook carries: 31 system and 13 virtual attributes under
// fixed ids. CreateMissingAttributes creates those a notebook lacks, in the fixed creation
// order, and applies their typed settings again; it neither flushes nor commits.
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/export.h"

namespace KestrinCore {

class AttributeRepository;

KESTRIN_CORE_API void CreateMissingAttributes(AttributeRepository* repository);

}  // namespace KestrinCore

extern "C" {

// True when the attribute's category is "Template".
KESTRIN_CORE_API bool IsTemplateAttribute(const KestrinCore::Attribute& attribute);
// The shared name of the category code ("Document", "Common", "Imported", "Task", "Template"),
// which stays the library's; the empty String for any other code. Attributes store this name.
KESTRIN_CORE_API const KestrinCore::String* GetCategoryString(int32_t category);
}

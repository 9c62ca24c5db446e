// The titles of the system section groups and sections, with their fixed ids.
#pragma once

#include <cstdint>

#include "schema/system_sections.h"

namespace KestrinCore {

namespace BuiltInSections {

// Colour codes of notebooks and sections run from 0 to 16; 16 is no colour, and a stored value
// outside that range reads as 16.
inline constexpr uint32_t NoColor = 16;

inline constexpr const char* SystemRootTitle = "System Root Section Group";
inline constexpr const char* UserRootTitle = "User Root Section Group";
inline constexpr const char* DeletedItemsTitle = "Deleted Items Section Group";
inline constexpr const char* TemplatesGroupTitle = "Templates Section Group";
inline constexpr const char* DeletedNotesTitle = "Deleted Notes";
inline constexpr const char* TemplatesSectionTitle = "Templates";

}  // namespace BuiltInSections

}  // namespace KestrinCore

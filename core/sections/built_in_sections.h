// The fixed ids and titles of the system section groups and sections. Notebooks store the ids,
// so they are the same in every file and never change.
#pragma once

#include <cstdint>

namespace KestrinCore {

class Uuid;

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

// Built once, owned by the library, never destroyed.
const Uuid& SystemRootSectionGroupId();
const Uuid& UserRootSectionGroupId();
const Uuid& DeletedItemsSectionGroupId();
const Uuid& TemplatesSectionGroupId();
const Uuid& DeletedNotesSectionId();
const Uuid& TemplatesSectionId();

// User Root, Deleted Items and Templates; the System Root is not among them.
bool IsSystemSectionGroupId(const Uuid& id);
bool IsSystemSectionId(const Uuid& id);
bool SameIds(const Uuid& a, const Uuid& b);

}  // namespace KestrinCore

// The built-in perspectives: seven system perspectives under fixed ids in the Templates section,
// which every notebook holds, and the default perspective "Main" of each section. Perspectives
// that these functions create belong to the caller until handed to the repository.
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/export.h"
#include "api/perspective.h"

namespace KestrinCore {

class PerspectiveRepository;
class Section;
class SectionRepository;

// 3 and 4 have ids but no settings: they are never created.
enum class SystemPerspective : int32_t {
  None = 0,
  Attachments = 1,
  Completed = 2,
  Reserved3 = 3,
  Reserved4 = 4,
  Overdue = 5,
  Recent = 6,
  Reminders = 7,
  Tagged = 8,
  Tasks = 9,
};

// Clears the own criteria, the group and the sort order, then applies the built-in title,
// visibility, icon, criteria, orderings and shown column. Nothing for None or a null perspective.
KESTRIN_CORE_API void SetupSystemPerspective(SystemPerspective value, Perspective* perspective);
// In the Templates section; the caller owns it.
KESTRIN_CORE_API Perspective* CreateAndSetupSystemPerspective(SystemPerspective value,
                                                              PerspectiveType type);
// Adds the system perspectives the repository lacks, then a "Main" for every section without a
// default perspective. Flushes nothing.
KESTRIN_CORE_API void CreateMissingDefaultPerspectives(PerspectiveRepository* perspectives,
                                                       SectionRepository* sections);
// Adds a "Main" perspective of the type (always a list in the Templates section) and makes it
// the section's default.
KESTRIN_CORE_API void CreateAndSetDefaultSectionPerspective(Section* section, PerspectiveType type,
                                                            PerspectiveRepository* perspectives);

}  // namespace KestrinCore

extern "C" {

// The null id outside 1 to 9; the id stays the library's.
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemPerspectiveId(
    KestrinCore::SystemPerspective value);
KESTRIN_CORE_API bool IsSystemPerspective(const KestrinCore::Uuid& id);
// Under the value's fixed id, of origin 0, with an empty title; not set up.
KESTRIN_CORE_API KestrinCore::Perspective* CreateSystemPerspective(
    KestrinCore::SystemPerspective value, KestrinCore::PerspectiveType type,
    const KestrinCore::Uuid& sectionId);
// Under a new id, of origin 0, with an empty title.
KESTRIN_CORE_API KestrinCore::Perspective* CreateSystemSectionPerspective(
    KestrinCore::PerspectiveType type, const KestrinCore::Uuid& sectionId);
// Sets a system perspective up again; user perspectives and other ids are left alone.
KESTRIN_CORE_API void RevertSystemPerspective(KestrinCore::Perspective* perspective);
// 1 (descending) for the dates and ranks users look at newest or highest first, else 0.
KESTRIN_CORE_API int32_t GetDefaultOrderDirection(const KestrinCore::Attribute& attribute);
}

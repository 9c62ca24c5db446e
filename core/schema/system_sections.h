// The fixed ids of the system section groups and sections. Notebooks store the ids, so they are
// the same in every file and never change; the subsystems that file notes, tags and perspectives
// under them find them here, below the sections.
#pragma once

namespace KestrinCore {

class Uuid;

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

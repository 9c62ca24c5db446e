/*
 * Supplies the fixed ids of system section groups and sections as references to objects that live
 * until the process ends, and tests whether a given id is one of them. The tests go through the
 * same accessors, so the first test may build the ids it compares with.
 */
#include "schema/system_sections.h"

#include "base/poco_uuid.h"

namespace KestrinCore {
// Function-local statics: built on first use, thread-safe, kept until the process ends so that
// callers may hold the references to the very end.
const Uuid& SystemRootSectionGroupId() {
  static const PocoUuid* const id = new PocoUuid("e005a001-f7a5-4513-b171-40a8602c38b0");
  return *id;
}

const Uuid& UserRootSectionGroupId() {
  static const PocoUuid* const id = new PocoUuid("e005a002-376e-4646-8f45-8bf39e7df0ff");
  return *id;
}

const Uuid& DeletedItemsSectionGroupId() {
  static const PocoUuid* const id = new PocoUuid("e005a003-2d54-4274-9ea5-accab0f9cf74");
  return *id;
}

const Uuid& TemplatesSectionGroupId() {
  static const PocoUuid* const id = new PocoUuid("e005a004-b221-4d1f-bef3-4a9c948a47db");
  return *id;
}

const Uuid& DeletedNotesSectionId() {
  static const PocoUuid* const id = new PocoUuid("e002a001-5e7d-4946-8c81-d6c36497b4b3");
  return *id;
}

const Uuid& TemplatesSectionId() {
  static const PocoUuid* const id = new PocoUuid("e002a002-5b6d-4300-8442-aa8bdc7616c1");
  return *id;
}

// Compares the values, not the addresses, so an id parsed elsewhere from the same text matches.
bool SameIds(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

bool IsSystemSectionGroupId(const Uuid& id) {
  return SameIds(id, DeletedItemsSectionGroupId()) || SameIds(id, UserRootSectionGroupId()) ||
         SameIds(id, TemplatesSectionGroupId());
}

// Groups and sections are tested separately: the id of the Templates group gives false here, that
// of the Templates section true.
bool IsSystemSectionId(const Uuid& id) {
  return SameIds(id, DeletedNotesSectionId()) || SameIds(id, TemplatesSectionId());
}

}  // namespace KestrinCore

/*
 * Holds the two tables of built-in attributes and answers lookups by index and by id. The tables
 * are compile-time constants with textual ids; the first lookup in a table parses its ids into a
 * list in the same order, and later lookups reuse that list. An index therefore means the same row
 * in the constants of the header, in the table and in the parsed list. System and virtual
 * attributes are kept apart throughout, each with its own list and its own numbering from 0.
 */
#include "schema/system_attributes.h"

#include <array>
#include <vector>

#include "base/poco_uuid.h"

namespace KestrinCore {

namespace {

using T = AttributeType;

// A row's place is its index, so rows must stay in step with the constants of SystemAttribute:
// Title is 28 and its row is the 29th. Neither titles nor ids give the order; Due Date follows
// External Content. A surplus row fails to compile, but a missing one compiles, shifts the rows
// after it and leaves a null id pointer at the end.
constexpr std::array<BuiltInAttribute, SystemAttribute::kCount> kSystemAttributes = {{
    {"e001a015-f191-4e6d-9c6b-0979703c1acc", "Attachments", T::Attachment},
    {"e001a028-fae6-450f-ada7-fafa3f7f3654", "Auto Title Linked Notes", T::Note},
    {"e001a026-06f1-45c2-9fdf-2876ef9665ef", "Clone Group", T::Uuid},
    {"e001a010-f222-4934-b0d8-9dd6cbc0b591", "Comment", T::Text},
    {"e001a009-d7eb-44e1-b6b5-6dcd3c4f4a60", "Completed At", T::DateTime},
    {"e001a002-b813-4f53-856c-f1eb4a0a0fca", "Created", T::DateTime},
    {"e001a029-241b-4bc1-915e-72f571115914", "Custom Title Linked Notes", T::Note},
    {"e001a016-8f9b-421b-9b5f-5774b7f333b8", "External Content", T::Attachment},
    {"e001a005-4a86-4fae-abb8-4169aa5af5cb", "Due Date", T::DateTime},
    {"e001a020-5d40-4f67-9aa1-e5aece40143c", "Form", T::Form},
    {"e001a022-8335-4087-af87-d0715a81558f", "Formatting", T::Formatting},
    {"e001a013-d8b9-4d32-8d3e-17ce5184af98", "Icon", T::Number},
    {"e001a025-bb59-4ad7-aa63-8b120e0aaee2", "Legacy ID", T::Number},
    {"e001a024-6dfa-4c80-844a-ce12f281425a", "Is Locked", T::Checkbox},
    {"e001a027-d54e-44e5-b66a-2447528761ff", "Note Background", T::ColorCode},
    {"e001a018-71cf-45ab-9056-8829d18a27cb", "Note Content", T::Attachment},
    {"e001a017-2c9f-4f11-af09-26adcf4460e0", "Note Content Resources", T::Attachment},
    {"e001a007-0b71-4716-a805-50b4421a0138", "% Completed", T::Number},
    {"e001a023-3158-4eff-953c-e3b47ff182c8", "Primary Attribute", T::PrimaryAttribute},
    {"e001a011-47b4-4449-97a5-07e666317bd7", "Priority", T::FixedSelect},
    {"e001a004-9950-4421-a757-f956657f4b02", "Reminder At", T::DateTime},
    {"e001a030-5c61-47ba-99de-1d4a99fd9b1c", "Recurring", T::FixedSelect},
    {"e001a012-ef7c-4176-a335-8ad43e970c97", "Sensitivity", T::FixedSelect},
    {"e001a031-e6f0-444d-ad7b-4df95bd36565", "Source URL", T::Url},
    {"e001a008-d469-47b3-b071-65f2e3168bbe", "Started At", T::DateTime},
    {"e001a019-2b98-43fb-a4e3-5a0ac040ae3a", "Tags", T::Tags},
    {"e001a014-24e3-489b-b27b-70adada83cf8", "Template", T::Template},
    {"e001a021-5165-44ad-9e6e-da16b07520f8", "Template Name", T::Text},
    {"e001a001-22a6-4ebd-abf4-08892c479f58", "Title", T::Text},
    {"e001a003-f3c1-4504-8645-741f79d85736", "Updated", T::DateTime},
    {"e001a006-a98a-4a50-af72-412f0cbf896e", "URL", T::Url},
}};

// Numbered independently of the system table: index 0 is Has Attachments here and Attachments
// there. The order must match the constants of VirtualAttribute.
constexpr std::array<BuiltInAttribute, VirtualAttribute::kCount> kVirtualAttributes = {{
    {"e001b013-6a2b-43e4-bceb-5cfb9a83c937", "Has Attachments", T::Checkbox},
    {"e001b001-ed22-4db4-8088-507d35b6fe80", "Has Comment", T::Checkbox},
    {"e001b012-589f-40b2-81da-80795296877f", "Has External Content", T::Checkbox},
    {"e001b002-c945-4063-aa97-b245c5abc90c", "Has Formatting", T::Checkbox},
    {"e001b003-8afb-447f-b89f-c2678f2038e8", "Has Tags", T::Checkbox},
    {"e001b010-aa45-412a-8065-9a8ee17968b0", "Has Text", T::Checkbox},
    {"e001b011-84b1-4e8e-b9fa-b8703cba65f2", "Is Clone", T::Checkbox},
    {"e001b004-8a88-4d74-9b95-5f9265dcb6e4", "Is Task", T::Checkbox},
    {"e001b005-b93c-4431-b076-7f88a3d4aae4", "Level", T::Number},
    {"e001b006-c043-47a1-8e2d-8004ec721338", "Note", T::Uuid},
    {"e001b007-bc08-4da8-a15f-09fd4a1965fc", "Parent Title", T::Text},
    {"e001b008-5342-44ab-a1ff-eb33da364b6c", "Size", T::Number},
    {"e001b009-1d73-4e49-80f7-59b7a9db6aa7", "Tree Position", T::Number},
}};

// Parsed once and never destroyed, so callers may keep the references to the end.
const std::vector<const PocoUuid*>& IdsOf(std::span<const BuiltInAttribute> table) {
  // Each call allocates a new list and new ids that are not freed, so the result belongs in a
  // static, as in the two functions below, and not in a call per lookup.
  auto* ids = new std::vector<const PocoUuid*>();
  for (const BuiltInAttribute& attribute : table) ids->push_back(new PocoUuid(attribute.id));
  return *ids;
}

const std::vector<const PocoUuid*>& SystemIds() {
  // The language runs this initialisation once even when several threads arrive together;
  // afterwards the list is only read.
  static const std::vector<const PocoUuid*>& ids = IdsOf(kSystemAttributes);
  return ids;
}

const std::vector<const PocoUuid*>& VirtualIds() {
  static const std::vector<const PocoUuid*>& ids = IdsOf(kVirtualAttributes);
  return ids;
}

const Uuid& IdAt(const std::vector<const PocoUuid*>& ids, int32_t index) {
  // For the 31 system ids, 30 is the last valid index; 31 and -1 both give the null id instead of
  // reading outside the list.
  if (index < 0 || static_cast<size_t>(index) >= ids.size()) return NullUuid();
  return *ids[static_cast<size_t>(index)];
}

bool Holds(const std::vector<const PocoUuid*>& ids, const Uuid& id) {
  // Compares the id with the entries in turn, at most 31 of them, and stops at the first match.
  for (const PocoUuid* known : ids) {
    if (known->Equals(id)) return true;
  }
  return false;
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// needs no parsed ids.
std::span<const BuiltInAttribute> SystemAttributes() { return kSystemAttributes; }
std::span<const BuiltInAttribute> VirtualAttributes() { return kVirtualAttributes; }

const Uuid& SystemAttributeIdAt(int32_t index) { return IdAt(SystemIds(), index); }
const Uuid& VirtualAttributeIdAt(int32_t index) { return IdAt(VirtualIds(), index); }
bool HoldsSystemAttributeId(const Uuid& id) { return Holds(SystemIds(), id); }
bool HoldsVirtualAttributeId(const Uuid& id) { return Holds(VirtualIds(), id); }

}  // namespace KestrinCore

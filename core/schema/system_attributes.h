// The built-in attributes: their indexes, fixed ids, titles and kinds. The titles and kinds are
// those the entity manager gives the attributes when it creates them in a notebook.
#pragma once

#include <cstdint>
#include <span>

#include "api/attribute_type.h"
#include "api/system_attributes.h"

namespace KestrinCore::SystemAttribute {

inline constexpr int32_t kCount = 31;
inline constexpr int32_t Attachments = 0;
inline constexpr int32_t AutoTitleLinkedNotes = 1;
inline constexpr int32_t CloneGroup = 2;
inline constexpr int32_t Comment = 3;
inline constexpr int32_t CompletedAt = 4;
inline constexpr int32_t Created = 5;
inline constexpr int32_t CustomTitleLinkedNotes = 6;
inline constexpr int32_t ExternalContent = 7;
inline constexpr int32_t DueDate = 8;
inline constexpr int32_t Form = 9;
inline constexpr int32_t Formatting = 10;
inline constexpr int32_t Icon = 11;
inline constexpr int32_t LegacyId = 12;
inline constexpr int32_t IsLocked = 13;
inline constexpr int32_t NoteBackground = 14;
inline constexpr int32_t NoteContent = 15;
inline constexpr int32_t NoteContentResources = 16;
inline constexpr int32_t PercentCompleted = 17;
inline constexpr int32_t PrimaryAttribute = 18;
inline constexpr int32_t Priority = 19;
inline constexpr int32_t ReminderAt = 20;
inline constexpr int32_t Recurring = 21;
inline constexpr int32_t Sensitivity = 22;
inline constexpr int32_t SourceUrl = 23;
inline constexpr int32_t StartedAt = 24;
inline constexpr int32_t Tags = 25;
inline constexpr int32_t Template = 26;
inline constexpr int32_t TemplateName = 27;
inline constexpr int32_t Title = 28;
inline constexpr int32_t Updated = 29;
inline constexpr int32_t Url = 30;

}  // namespace KestrinCore::SystemAttribute

namespace KestrinCore::VirtualAttribute {

inline constexpr int32_t kCount = 13;
inline constexpr int32_t HasAttachments = 0;
inline constexpr int32_t HasComment = 1;
inline constexpr int32_t HasExternalContent = 2;
inline constexpr int32_t HasFormatting = 3;
inline constexpr int32_t HasTags = 4;
inline constexpr int32_t HasText = 5;
inline constexpr int32_t IsClone = 6;
inline constexpr int32_t IsTask = 7;
inline constexpr int32_t Level = 8;
inline constexpr int32_t Note = 9;
inline constexpr int32_t ParentTitle = 10;
inline constexpr int32_t Size = 11;
inline constexpr int32_t TreePosition = 12;

}  // namespace KestrinCore::VirtualAttribute

namespace KestrinCore {

struct BuiltInAttribute {
  const char* id;
  const char* title;
  AttributeType type;
};

// In index order.
std::span<const BuiltInAttribute> SystemAttributes();
std::span<const BuiltInAttribute> VirtualAttributes();

// The built-in ids by index; the null id for an index outside the table.
const Uuid& SystemAttributeIdAt(int32_t index);
const Uuid& VirtualAttributeIdAt(int32_t index);
bool HoldsSystemAttributeId(const Uuid& id);
bool HoldsVirtualAttributeId(const Uuid& id);

}  // namespace KestrinCore

#include "attributes/attribute_tables.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {

namespace {

using T = AttributeType;

constexpr std::array<AttributeKind, 24> kAttributeKinds = {{
    {T::Attachment, "Attachment", false},
    {T::Checkbox, "Checkbox", true},
    {T::ColorCode, "Color Code", false},
    {T::Currency, "Currency", true},
    {T::DateTime, "Date/time", true},
    {T::Duration, "Duration", true},
    {T::Email, "Email", true},
    {T::FixedSelect, "FixedSelect", false},
    {T::Form, "Form", false},
    {T::Formatting, "Formatting", false},
    {T::Location, "Location", false},
    {T::MultiSelectList, "Multi-Select List", true},
    {T::Note, "Note", false},
    {T::Number, "Number", true},
    {T::Phone, "Phone", true},
    {T::Photo, "Photo", false},
    {T::PrimaryAttribute, "Primary Attribute", false},
    {T::Rating, "Rating", true},
    {T::SingleSelectList, "Single-Select List", true},
    {T::Tags, "Tags", false},
    {T::Template, "Template", false},
    {T::Text, "Text", true},
    {T::Url, "URL", true},
    {T::Uuid, "Uuid", false},
}};

constexpr std::array<const char*, 5> kCategoryNames = {"Document", "Common", "Imported", "Task",
                                                       "Template"};

constexpr std::array<const char*, kSystemFormCount> kSystemFormIds = {
    "e006a001-bc88-40eb-911c-37915c292675",  // Bookmark
    "e006a002-37b5-4543-92e1-daa5339ad50e",  // Task
};

constexpr std::array<const char*, kSystemFormattingRuleCount> kSystemFormattingRuleIds = {
    "e007a001-0ce0-4ec6-87be-1afe91d82f9e",  // Empty notes
    "e007a002-7f0e-4bdd-99ab-aa3c25f9790a",  // External documents with content
    "e007a003-eb79-40e0-8f78-4ac953476b70",  // Empty bookmarks
    "e007a004-67a8-4fa6-9d1f-29a74e3a1fe7",  // Bookmarks
    "e007a005-1dcc-40d4-8c2b-b7097cce8417",  // Completed notes
    "e007a006-7555-4e4b-9551-115e17c62417",  // Overdue notes
    "e007a007-5389-4357-895f-d73dba3bd5da",  // Notes with attachments
};

// Built once and never destroyed, so callers may keep the references to the end.
template <size_t N>
const std::vector<const PocoUuid*>& ParseIds(const std::array<const char*, N>& texts) {
  auto* ids = new std::vector<const PocoUuid*>();
  for (const char* text : texts) ids->push_back(new PocoUuid(text));
  return *ids;
}

const Uuid& IdAt(const std::vector<const PocoUuid*>& ids, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= ids.size()) return NullUuid();
  return *ids[static_cast<size_t>(index)];
}

}  // namespace

std::span<const AttributeKind> AttributeKinds() { return kAttributeKinds; }

const String& GetCategoryString(AttributeCategory category) {
  static const std::vector<const StringImpl*>& names = *[] {
    auto* strings = new std::vector<const StringImpl*>();
    for (const char* name : kCategoryNames) strings->push_back(new StringImpl(name));
    return strings;
  }();
  static const StringImpl* const empty = new StringImpl();
  const auto code = static_cast<int32_t>(category);
  if (code < 0 || static_cast<size_t>(code) >= names.size()) return *empty;
  return *names[static_cast<size_t>(code)];
}

bool IsTemplateCategory(const String& category) {
  return std::strcmp(category.c_str(),
                     kCategoryNames[static_cast<size_t>(AttributeCategory::Template)]) == 0;
}

const Uuid& GetSystemFormId(int32_t index) {
  static const std::vector<const PocoUuid*>& ids = ParseIds(kSystemFormIds);
  return IdAt(ids, index);
}

const Uuid& GetSystemFormattingRuleId(int32_t index) {
  static const std::vector<const PocoUuid*>& ids = ParseIds(kSystemFormattingRuleIds);
  return IdAt(ids, index);
}

}  // namespace KestrinCore

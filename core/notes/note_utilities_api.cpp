// The exported note utilities. No exception leaves them.
#include "api/note_utilities.h"

#include "api/attribute_value_map.h"
#include "api/note.h"
#include "api/string.h"
#include "api/value.h"
#include "base/boundary_guard.h"
#include "base/text_utilities.h"
#include "schema/system_attributes.h"

namespace KestrinCore {

namespace {

std::string SystemText(const Note& note, int32_t index) {
  const auto* value =
      dynamic_cast<const TextValue*>(note.GetAttributeValueMap().GetSystemValue(index));
  if (value == nullptr || value->IsNull() || value->GetValue() == nullptr) return {};
  return value->GetValue()->c_str();
}

}  // namespace

std::string GetNoteTemplateName(const Note& note) {
  return Guard("GetNoteTemplateName", std::string(),
               [&] { return SystemText(note, SystemAttribute::TemplateName); });
}

std::string GetNoteUrl(const Note& note) {
  return Guard("GetNoteUrl", std::string(), [&] { return SystemText(note, SystemAttribute::Url); });
}

bool NoteHasNonNullValueForAttribute(const Note& note, const Uuid& attributeId) {
  return Guard("NoteHasNonNullValueForAttribute", false, [&] {
    const Value* value = note.GetAttributeValueMap().GetValue(attributeId);
    return value != nullptr && !value->IsNull();
  });
}

void TouchNoteUpdated(Note& note) {
  Guard("TouchNoteUpdated", [&] { note.SetUpdated(ToEpochDateTime(Now())); });
}

}  // namespace KestrinCore

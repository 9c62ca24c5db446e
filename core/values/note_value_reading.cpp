/*
 * Looks up a value in the note's map and reduces a missing or null one to an empty text or false.
 */
#include "values/note_value_reading.h"

#include "api/attribute_value_map.h"
#include "api/note.h"
#include "api/string.h"
#include "api/value.h"

namespace KestrinCore {

std::string SystemTextOf(const Note& note, int32_t index) {
  const auto* value =
      dynamic_cast<const TextValue*>(note.GetAttributeValueMap().GetSystemValue(index));
  // The cast gives null both for a missing value and for one of another kind.
  if (value == nullptr || value->IsNull() || value->GetValue() == nullptr) return {};
  return value->GetValue()->c_str();
}

bool HoldsNonNullValue(const Note& note, const Uuid& attributeId) {
  const Value* value = note.GetAttributeValueMap().GetValue(attributeId);
  return value != nullptr && !value->IsNull();
}

}  // namespace KestrinCore

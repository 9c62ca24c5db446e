/*
 * Reads from a note's attribute values what its index row needs: texts, ids of related objects,
 * and which attributes have a value. ReadIndexedValues takes the system attributes by index and
 * then walks all values for the user's own, asking the given finder what each attribute is. A
 * missing value and a null one count the same throughout. Id lists and user values are sorted, so
 * equal notes give equal results.
 */
#include "search/indexed_note_values.h"

#include <algorithm>

#include "api/attribute.h"
#include "api/attribute_value_map.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "schema/system_attributes.h"
#include "search/search_fields.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

// Both a missing value and a stored null come out as a null pointer, so the callers need one check
// only.
const Value* NonNullSystemValue(const AttributeValueMap& map, int32_t index) {
  const Value* value = map.GetSystemValue(index);
  return value != nullptr && !value->IsNull() ? value : nullptr;
}

std::string TextOf(const AttributeValueMap& map, int32_t index) {
  // The cast gives null for a null pointer and for a value of another type, so both end as an
  // empty text.
  const auto* value = dynamic_cast<const TextValue*>(NonNullSystemValue(map, index));
  return value != nullptr && value->GetValue() != nullptr ? value->GetValue()->c_str()
                                                          : std::string();
}

// Takes the id from an id value or from a note value; anything else, and no value, gives the null
// id.
Poco::UUID IdOf(const AttributeValueMap& map, int32_t index) {
  const Value* value = NonNullSystemValue(map, index);
  if (value == nullptr) return Poco::UUID::null();
  if (value->GetValueType() == ValueType::Uuid)
    return PocoValueOf(static_cast<const UuidValue&>(*value).GetValue());
  if (value->GetValueType() == ValueType::Note)
    return PocoValueOf(*static_cast<const NoteValue&>(*value).GetValue());
  return Poco::UUID::null();
}

// The ids of a resource, resource list or tag list, sorted.
std::vector<Poco::UUID> IdsOf(const AttributeValueMap& map, int32_t index) {
  std::vector<Poco::UUID> ids;
  const Value* value = NonNullSystemValue(map, index);
  if (value == nullptr) return ids;
  const Collection<Uuid*>* collection = nullptr;
  if (value->GetValueType() == ValueType::ResourceCollection) {
    collection = &static_cast<const ResourceCollectionValue&>(*value).GetValue();
  } else if (value->GetValueType() == ValueType::TagCollection) {
    collection = &static_cast<const TagCollectionValue&>(*value).GetValue();
  } else if (value->GetValueType() == ValueType::Resource) {
    // A single resource gives a list of one, or an empty list when it holds no id.
    if (const Uuid* id = static_cast<const ResourceValue&>(*value).GetValue())
      ids.push_back(PocoValueOf(*id));
  }
  if (collection != nullptr) {
    const DestroyingPtr<Enumerator<Uuid*>> items(collection->GetEnumerator());
    while (items->MoveNext()) ids.push_back(PocoValueOf(*items->GetCurrent()));
  }
  // Sorting makes the first id the same whatever order the collection had; duplicates stay.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// The bit follows the attribute's place in the token table: the third entry gives 4. An attribute
// outside the table gives 0, which changes nothing when combined into a mask.
uint32_t SystemHasBit(int32_t systemIndex) {
  const auto& tokens = SystemAttributeHasTokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].first == systemIndex) return uint32_t{1} << i;
  }
  return 0;
}

void ReadIndexedValues(const AttributeValueMap& map, const IndexedAttributeFinder& find,
                       IndexedNoteValues& values) {
  namespace S = SystemAttribute;
  values.title = TextOf(map, S::Title);
  values.comment = TextOf(map, S::Comment);
  values.url = TextOf(map, S::Url);
  values.templateId = IdOf(map, S::Template);
  values.tagIds = IdsOf(map, S::Tags);
  values.contentIds = IdsOf(map, S::NoteContent);
  values.attachmentIds = IdsOf(map, S::Attachments);
  values.externalContentIds = IdsOf(map, S::ExternalContent);
  // Cleared first, as are the user values below, because the caller may pass values that were
  // filled before.
  values.systemHas = 0;
  const auto& tokens = SystemAttributeHasTokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (NonNullSystemValue(map, tokens[i].first) != nullptr) values.systemHas |= uint32_t{1} << i;
  }
  values.userValues.clear();
  const DestroyingPtr<Enumerator<AttributeValue*>> items(map.GetEnumerator());
  while (items->MoveNext()) {
    const AttributeValue& item = *items->GetCurrent();
    const Value& value = item.GetValue();
    if (value.IsNull()) continue;
    const Attribute* attribute = find(item.GetAttributeId());
    // System attributes were handled above, and a value whose attribute the finder does not know
    // is left out.
    if (attribute == nullptr || attribute->GetOrigin() != Origin::User) continue;
    // Starts without text: a number, for example, keeps hasText false and still counts by its type
    // for the has-tokens.
    IndexedNoteValues::UserValue user{PocoValueOf(item.GetAttributeId()), attribute->GetType(),
                                      false, std::string()};
    if (value.GetValueType() == ValueType::Text) {
      user.hasText = true;
      user.text = AsText(value);
    } else if (value.GetValueType() == ValueType::TextCollection) {
      user.hasText = true;
      user.text = AsDelimitedText(value);
    }
    values.userValues.push_back(std::move(user));
  }
  // The map keeps its values in no order of its own.
  std::sort(values.userValues.begin(), values.userValues.end(),
            [](const auto& a, const auto& b) { return a.attributeId < b.attributeId; });
}

}  // namespace KestrinCore

// The attribute data document: the default value and the typed settings of an attribute as the
// JSON text of its data column. Stored files and other readers rely on the exact texts.
#include <string>

#include <Poco/Dynamic/Var.h>
#include <nlohmann/json.hpp>

#include "api/attribute.h"
#include "attributes/attribute_impl.h"
#include "attributes/attribute_mapper.h"
#include "attributes/attribute_tables.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

namespace Key = AttributeDataKey;
using Json = nlohmann::json;

// A cast to a reference throws std::bad_cast when the class does not match what GetType says, so a
// mismatch cannot go on as a wild access.
template <class Typed>
const Typed& AsKind(const Attribute& attribute) {
  return dynamic_cast<const Typed&>(attribute);
}
template <class Typed>
Typed& AsKind(Attribute& attribute) {
  return dynamic_cast<Typed&>(attribute);
}

std::string TextOf(const String& text) { return AsStdString(text); }

Json TextsOf(const List<String*>& texts) {
  Json array = Json::array();
  DestroyingPtr<Enumerator<String*>> items(texts.GetEnumerator());
  while (items->MoveNext()) array.push_back(TextOf(*items->GetCurrent()));
  return array;
}

// Writes the items in list order. The JSON library keeps the members of an object sorted by key,
// so the order in which they are named here does not show in the text.
Json ItemsOf(const List<FixedSelectItem*>& list) {
  Json array = Json::array();
  DestroyingPtr<Enumerator<FixedSelectItem*>> items(list.GetEnumerator());
  while (items->MoveNext()) {
    const FixedSelectItem& item = *items->GetCurrent();
    array.push_back({{Key::ItemTitle, TextOf(item.GetText())},
                     {Key::ItemIcon, item.GetIcon()},
                     {Key::ItemValue, item.GetValue()}});
  }
  return array;
}

// A member of a group, or null when the document, the group or the member is missing.
const Json* Member(const Json& document, const char* group, const char* member) {
  // A null document counts as empty and gives null, while a document such as [1,2] raises a type
  // error from at().
  if (!document.is_object()) {
    // Looking a member up in anything but an object or null is the reader's type error.
    if (!document.is_null()) (void)document.at(group);
    return nullptr;
  }
  auto groupIt = document.find(group);
  if (groupIt == document.end()) return nullptr;
  if (!groupIt->is_object()) {
    // The same rule one level down: a group that is null counts as missing, a group that is a
    // number or an array raises.
    if (!groupIt->is_null()) (void)groupIt->at(member);
    return nullptr;
  }
  auto memberIt = groupIt->find(member);
  // The pointer leads into the document and holds only as long as that lives. A member whose value
  // is JSON null is found and gives a non-null pointer, so the callers check the kind themselves.
  return memberIt == groupIt->end() ? nullptr : &*memberIt;
}

// Setters apply a member only when it is of the kind the document gives it.
template <class Set>
void ApplyNonNegativeInteger(const Json* member, Set set) {
  // A missing member, a text or a fraction leaves the attribute as it was constructed.
  if (member == nullptr || !member->is_number_integer()) return;
  // The parser gives 3 the unsigned kind and -1 the signed one; a signed number is therefore
  // tested for its sign, and -1 is skipped without an error.
  if (member->is_number_unsigned() || member->get<int64_t>() >= 0) set(member->get<int64_t>());
}

// Only true and false count; "yes" or 1 changes nothing.
template <class Set>
void ApplyBoolean(const Json* member, Set set) {
  if (member != nullptr && member->is_boolean()) set(member->get<bool>());
}

// Adds to what the list already holds and does not clear it, so the attribute is expected to be
// freshly constructed. A member that is no array is skipped, but an element that is no string, as
// in [1], raises a type error.
void ApplyTexts(const Json* member, List<String*>& values) {
  if (member == nullptr || !member->is_array()) return;
  for (const Json& element : *member) {
    StringImpl text(element.get<std::string>());
    values.Add(&text);
  }
}

void ApplyItems(const Json* member, List<FixedSelectItem*>& items) {
  if (member == nullptr || !member->is_array()) return;
  for (const Json& element : *member) {
    // All three members are required, since at() raises when one is missing. Items before the
    // broken one are in the list by then, so after an exception the attribute may be half filled
    // and the caller has to discard or reset it.
    FixedSelectItemImpl item(StringImpl(element.at(Key::ItemTitle).get<std::string>()),
                             element.at(Key::ItemIcon).get<AttributeIcon>(),
                             element.at(Key::ItemValue).get<int32_t>());
    items.Add(&item);
  }
}

// Sets the default value only when both its type and its text are present and usable; otherwise
// the attribute keeps the one it has.
void ApplyDefaultValue(const Json& document, Attribute& attribute) {
  const Json* type = Member(document, Key::DefaultValue, Key::ValueType);
  const Json* value = Member(document, Key::DefaultValue, Key::Value);
  if (type == nullptr || !type->is_number_integer() || value == nullptr || value->is_null()) {
    return;
  }
  // A negative type is passed over quietly, like a negative setting.
  if (!type->is_number_unsigned() && type->get<int64_t>() < 0) return;
  const auto valueType = static_cast<ValueType>(type->get<int32_t>());
  // The value is stored as text whatever its type, so 1.5 is read from "1.5" and a bare 5 raises.
  // A null result leaves the default value alone.
  DestroyingPtr<Value> made(
      CreateValueFrom(valueType, Poco::Dynamic::Var(value->get<std::string>())));
  if (made) attribute.SetDefaultValue(*made);
}

}  // namespace

// Writes only the group that belongs to the attribute's type, plus the default value if there is
// one. With neither, the document stays null and the text is the word null, which
// ApplySettingsJson reads back as nothing to apply.
std::string AttributeMapper::BuildSettingsJson(const Attribute& attribute) {
  Json document;
  const Value& defaultValue = attribute.GetDefaultValue();
  // A null default is left out whole. A default of 1.5 on a number is written as value "1.5" with
  // valueType 4, and the reader needs both to rebuild it.
  if (!defaultValue.IsNull()) {
    document[Key::DefaultValue][Key::Value] =
        ConvertToSerializableVar(defaultValue).convert<std::string>();
    document[Key::DefaultValue][Key::ValueType] = static_cast<int32_t>(defaultValue.GetValueType());
  }
  switch (attribute.GetType()) {
    case AttributeType::Attachment:
      // An attachment shares the group of the text kind but has its own member in it, so the two
      // flags do not mix. ApplySettingsJson must look in the same group.
      document[Key::TextGroup][Key::MultiFile] =
          AsKind<AttachmentAttribute>(attribute).IsMultiFile();
      break;
    case AttributeType::Checkbox: {
      const auto& checkbox = AsKind<CheckboxAttribute>(attribute);
      document[Key::CheckboxGroup][Key::HeaderIcon] = checkbox.GetHeaderIcon();
      document[Key::CheckboxGroup][Key::CheckedIcon] = checkbox.GetCheckedIcon();
      break;
    }
    case AttributeType::Currency: {
      const auto& currency = AsKind<CurrencyAttribute>(attribute);
      document[Key::CurrencyGroup][Key::Format] = currency.GetFormat();
      document[Key::CurrencyGroup][Key::CurrencyCode] = TextOf(currency.GetCurrencyCode());
      break;
    }
    case AttributeType::DateTime:
      document[Key::DateTimeGroup][Key::Format] = AsKind<DateTimeAttribute>(attribute).GetFormat();
      break;
    case AttributeType::FixedSelect: {
      const auto& fixed = AsKind<FixedSelectAttribute>(attribute);
      document[Key::FixedSelectGroup][Key::HeaderIcon] = fixed.GetHeaderIcon();
      document[Key::FixedSelectGroup][Key::Items] = ItemsOf(fixed.GetItems());
      break;
    }
    case AttributeType::Number: {
      const auto& number = AsKind<NumberAttribute>(attribute);
      document[Key::NumberGroup][Key::Format] = number.GetFormat();
      // The increment is optional: a missing member means that none is set, which differs from an
      // increment of 0.
      if (number.HasIncrement()) {
        document[Key::NumberGroup][Key::Increment] =
            static_cast<double>(number.GetIncrement().GetValue());
      }
      break;
    }
    case AttributeType::SingleSelectList:
      document[Key::SingleSelectGroup][Key::Values] =
          TextsOf(AsKind<SelectAttribute>(attribute).GetValues());
      break;
    case AttributeType::Text:
      document[Key::TextGroup][Key::Multiline] = AsKind<TextAttribute>(attribute).IsMultiline();
      break;
    // Single and multi select share one class and differ only in the group their values go to.
    case AttributeType::MultiSelectList:
      document[Key::MultiSelectGroup][Key::Values] =
          TextsOf(AsKind<SelectAttribute>(attribute).GetValues());
      break;
    case AttributeType::Rating:
      document[Key::RatingGroup][Key::MaximalRating] =
          AsKind<RatingAttribute>(attribute).GetMaximalRating();
      break;
    // The remaining kinds have no settings of their own; at most their default value is written.
    default:
      break;
  }
  // Broken UTF-8 in a text must not make the attribute unsavable; it is written replaced.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The counterpart of BuildSettingsJson, with two degrees of strictness. A missing setting or one
// of the wrong kind keeps its constructed value, while text that is no JSON, a group that is no
// object or a broken list element raises an exception of the JSON library. What was applied before
// the exception stays applied.
void AttributeMapper::ApplySettingsJson(Attribute& attribute, const std::string& json) {
  const Json document = Json::parse(json);
  // Comes before the settings, so a default value that raises leaves them untouched.
  ApplyDefaultValue(document, attribute);
  switch (attribute.GetType()) {
    case AttributeType::Attachment:
      ApplyBoolean(Member(document, Key::TextGroup, Key::MultiFile),
                   [&](bool on) { AsKind<AttachmentAttribute>(attribute).SetMultiFile(on); });
      break;
    case AttributeType::Checkbox: {
      auto& checkbox = AsKind<CheckboxAttribute>(attribute);
      ApplyNonNegativeInteger(
          Member(document, Key::CheckboxGroup, Key::HeaderIcon),
          [&](int64_t icon) { checkbox.SetHeaderIcon(static_cast<AttributeIcon>(icon)); });
      ApplyNonNegativeInteger(
          Member(document, Key::CheckboxGroup, Key::CheckedIcon),
          [&](int64_t icon) { checkbox.SetCheckedIcon(static_cast<AttributeIcon>(icon)); });
      break;
    }
    case AttributeType::Currency: {
      auto& currency = AsKind<CurrencyAttribute>(attribute);
      ApplyNonNegativeInteger(
          Member(document, Key::CurrencyGroup, Key::Format),
          [&](int64_t format) { currency.SetFormat(static_cast<int32_t>(format)); });
      const Json* code = Member(document, Key::CurrencyGroup, Key::CurrencyCode);
      // A code that is no string is skipped, unlike a wrong element in a list of values, which
      // raises.
      if (code != nullptr && code->is_string()) {
        currency.SetCurrencyCode(StringImpl(code->get<std::string>()));
      }
      break;
    }
    case AttributeType::DateTime:
      ApplyNonNegativeInteger(
          Member(document, Key::DateTimeGroup, Key::Format), [&](int64_t format) {
            AsKind<DateTimeAttribute>(attribute).SetFormat(static_cast<int32_t>(format));
          });
      break;
    case AttributeType::FixedSelect: {
      auto& fixed = AsKind<FixedSelectAttribute>(attribute);
      ApplyNonNegativeInteger(
          Member(document, Key::FixedSelectGroup, Key::HeaderIcon),
          [&](int64_t icon) { fixed.SetHeaderIcon(static_cast<AttributeIcon>(icon)); });
      ApplyItems(Member(document, Key::FixedSelectGroup, Key::Items), fixed.GetItems());
      break;
    }
    case AttributeType::Number: {
      auto& number = AsKind<NumberAttribute>(attribute);
      ApplyNonNegativeInteger(Member(document, Key::NumberGroup, Key::Format), [&](int64_t format) {
        number.SetFormat(static_cast<int32_t>(format));
      });
      const Json* increment = Member(document, Key::NumberGroup, Key::Increment);
      // Takes integers as well as fractions, so 2 and 2.0 give the same increment; the next save
      // writes 2.0.
      if (increment != nullptr && increment->is_number()) {
        number.SetIncrement(static_cast<float>(increment->get<double>()));
      }
      break;
    }
    case AttributeType::SingleSelectList:
      ApplyTexts(Member(document, Key::SingleSelectGroup, Key::Values),
                 AsKind<SelectAttribute>(attribute).GetValues());
      break;
    case AttributeType::Text:
      ApplyBoolean(Member(document, Key::TextGroup, Key::Multiline),
                   [&](bool on) { AsKind<TextAttribute>(attribute).SetMultiline(on); });
      break;
    case AttributeType::MultiSelectList:
      ApplyTexts(Member(document, Key::MultiSelectGroup, Key::Values),
                 AsKind<SelectAttribute>(attribute).GetValues());
      break;
    case AttributeType::Rating:
      ApplyNonNegativeInteger(
          Member(document, Key::RatingGroup, Key::MaximalRating), [&](int64_t rating) {
            AsKind<RatingAttribute>(attribute).SetMaximalRating(static_cast<uint8_t>(rating));
          });
      break;
    default:
      break;
  }
}

}  // namespace KestrinCore

/*
 * Turns the variants of grids and editors into attribute values and attribute values back into
 * variants. On the way in, the variant is first reduced to its text, so a boolean true and the
 * text "TRUE" follow the same path; the attribute then picks the rule. The criterion and the
 * stored conversion share their helpers and differ in what blank or unreadable input becomes. On
 * the way out, the value's own type and the attribute, if there is one, choose the form.
 */
#include "sessions/value_conversions.h"

#include <QLocale>
#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "api/attribute_type.h"
#include "api/collections.h"
#include "api/core_values.h"
#include "api/mixins.h"
#include "api/system_attributes.h"
#include "api/text_utilities.h"
#include "api/values.h"
#include "base/string_utils.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_set.h"
#include "interop/core_times.h"
#include "sessions/core_lookups.h"
#include "sessions/date_time_text.h"
#include "sessions/tag_parser.h"
#include "widgets/control_utils.h"

namespace Kestrin {

using KestrinCore::Attribute;
using KestrinCore::AttributeType;
using KestrinCore::String;
using KestrinCore::Value;
using KestrinCore::ValueType;

namespace {

using StringSetCollection = CoreSet<String>;

const QString kTagJoin = QStringLiteral(", ");
const QString kTrueText = QStringLiteral("true");

// Takes ownership of what a library factory returned. A null pointer is thrown as std::bad_alloc,
// so callers can dereference the result without a check; a value that is null in the notebook's
// sense is still an object and passes.
CoreValuePtr MadeValue(Value* value) {
  if (!value) throw std::bad_alloc();
  return CoreValuePtr(value);
}

// The As...Value functions are given a non-const pointer; the callers here only read through what
// comes back.
Value* Mutable(const Value& value) { return const_cast<Value*>(&value); }

// Serves both the list and the std::set of texts. The collection is a temporary, destroyed on
// return and also when making the value throws.
template <class Texts>
CoreValuePtr TextCollectionOf(const Texts& texts) {
  const KestrinCore::DestroyingPtr<StringSetCollection> collection(new StringSetCollection);
  for (const QString& text : texts) collection->Add(CreateCoreStringFromUnicode(text));
  return MadeValue(CreateTextCollectionValue(*collection));
}

CoreValuePtr NullOf(ValueType type) { return MadeValue(CreateNullValue(type)); }

// Ignoring case lets the "True" that Variant::ToText writes for a boolean count as well as "true";
// "1" and "yes" do not count.
bool IsTrueText(const QString& text) { return text.compare(kTrueText, Qt::CaseInsensitive) == 0; }

// The editors' date reading; a text that is no date gives a null DateTime value.
CoreValuePtr DateTimeValueOf(const QString& text) {
  DateTime local;
  if (!DateTimeText().FromText(text, local)) return NullOf(ValueType::DateTime);
  // The text is taken as local wall-clock time, while the value holds Unix time, so the result
  // depends on the time zone of the process.
  return MadeValue(CreateDateTimeValue(LocalDateTimeToUnixTime(local)));
}

// Reads in the default locale, the one Variant::ToText writes numbers in, so a number survives the
// trip through text. Where the comma is the decimal sign, "12,5" reads as 12.5.
bool ReadNumber(const QString& text, double& number) {
  bool ok = false;
  number = QLocale().toDouble(text, &ok);
  return ok;
}

CoreValuePtr TagsValueOf(const QString& text) {
  return StringsToTextCollectionValue(GetOtherTags(text, QString()));
}

CoreValuePtr TextValueOf(const QString& text) {
  return MadeValue(CreateTextValue(*ToCoreString(text)));
}

bool IsNoteContent(const Attribute& attribute) {
  return UuidEquals(attribute.GetId(), GetSystemAttributeId(SystemAttributeIndex::kNoteContent));
}

}  // namespace

CoreValuePtr StringsToTextCollectionValue(const QStringList& texts) {
  return TextCollectionOf(texts);
}

CoreValuePtr StringSetToTextCollectionValue(const std::set<QString>& texts) {
  return TextCollectionOf(texts);
}

CoreValuePtr CreateSingleTextCollectionValue(const String& text) {
  const KestrinCore::DestroyingPtr<StringSetCollection> collection(new StringSetCollection);
  // The caller keeps its own String and the collection gets a clone. A String that is not
  // Cloneable raises std::bad_cast.
  const auto& cloneable = dynamic_cast<const KestrinCore::Cloneable<String>&>(text);
  collection->Add(cloneable.Clone());
  return MadeValue(CreateTextCollectionValue(*collection));
}

QStringList TextCollectionToStrings(const Value& value) {
  QStringList texts;
  const KestrinCore::TextCollectionValue* collection = AsTextCollectionValue(Mutable(value));
  if (!collection) return texts;
  // The enumerator is destroyed here, but the strings still belong to the value: items only
  // borrows them for the length of this call.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<String*>> walk(
      collection->GetValue().GetEnumerator());
  std::vector<const String*> items;
  while (walk && walk->MoveNext()) items.push_back(walk->GetCurrent());
  // The library's set enumerates in address order, which changes from run to run: the value's
  // own order instead, as the library writes the value as text.
  std::sort(items.begin(), items.end(), [](const String* a, const String* b) {
    // Two texts can compare as equal and still differ in their bytes; comparing the bytes next
    // keeps such a pair from falling back to address order.
    const KestrinCore::Ordering order = CompareTexts(a, b);
    if (order != KestrinCore::Ordering::Equal) return order == KestrinCore::Ordering::Less;
    return std::string_view(a->c_str(), a->GetSize()) < std::string_view(b->c_str(), b->GetSize());
  });
  for (const String* item : items) texts.append(ToUnicodeString(item));
  return texts;
}

QString GetTextValueText(const Value& value) {
  if (value.GetValueType() != ValueType::Text) return QString();
  const KestrinCore::TextValue* text = AsTextValue(Mutable(value));
  return text ? ToUnicodeString(text->GetValue()) : QString();
}

DateTime DateTimeValueToLocalDateTime(const KestrinCore::DateTimeValue& value) {
  return value.IsNull() ? DateTime::Empty() : UnixTimeToLocalDateTime(value.GetValue());
}

Variant ValueToVariant(const Value& value, const Attribute* attribute) {
  // Null values have to leave first, as the tags and boolean branches below read the held value
  // without asking again.
  if (value.IsNull()) return Variant::Null();
  const ValueType own = value.GetValueType();
  // Asked before the list form further down: the tags alpha and beta read as "alpha, beta", not as
  // ";5:alpha4:beta".
  if (attribute && attribute->GetType() == AttributeType::Tags &&
      own == ValueType::TextCollection) {
    const CoreStringPtr separator = ToCoreString(kTagJoin);
    const CoreStringPtr joined(ImplodeStringCollection(
        &AsTextCollectionValue(Mutable(value))->GetValue(), separator.get()));
    return Variant(ToUnicodeString(joined.get()));
  }
  // Decided by the value alone, so it also works without an attribute. Any other value that gets
  // past the null check ends up as a Text variant, dates included.
  if (own == ValueType::Boolean) return Variant(AsBooleanValue(Mutable(value))->GetValue());
  if (attribute && attribute->GetValueType() == ValueType::DateTime && own == ValueType::DateTime)
    return Variant(
        DateTimeText().ToText(DateTimeValueToLocalDateTime(*AsDateTimeValue(Mutable(value)))));
  if (attribute && attribute->GetValueType() == ValueType::TextCollection)
    return Variant(JoinStrings(TextCollectionToStrings(value)));
  const CoreStringPtr text(value.ToString());
  return Variant(ToUnicodeString(text.get()));
}

// Blank text is not filtered out here as it is in VariantToValue: two spaces stay a Text value of
// two spaces, "yes" gives false and "abc" gives 0. Dates, note ids, uuids and durations come out
// the same from both methods.
CoreValuePtr VariantToCriterionValue(const Variant& variant, const Attribute& attribute) {
  const QString text = variant.ToText();
  // The switch looks at the value type alone, so a Tags attribute has to leave before it for its
  // text to reach the tag parser.
  if (attribute.GetType() == AttributeType::Tags) return TagsValueOf(text);
  switch (const ValueType type = attribute.GetValueType()) {
    case ValueType::Boolean:
      return MadeValue(CreateBooleanValue(IsTrueText(text)));
    case ValueType::DateTime:
      return DateTimeValueOf(text);
    case ValueType::Note:
      return MadeValue(CreateNoteValue(*ToCoreUuid(text)));
    case ValueType::Number: {
      double number = 0;
      return MadeValue(CreateNumberValue(ReadNumber(text, number) ? number : 0.0));
    }
    case ValueType::Text:
      return TextValueOf(text);
    case ValueType::Duration:
      return MadeValue(CreateDurationValueFromText(*ToCoreString(text)));
    default:
      // Note content is told by its id. When its value type has no case above, this line gives it
      // a Text value instead of the null value at the end.
      if (IsNoteContent(attribute)) return TextValueOf(text);
      if (type == ValueType::TextCollection)
        return StringsToTextCollectionValue(SplitToStrings(text));
      if (type == ValueType::Uuid) return MadeValue(CreateUuidValue(*ToCoreUuid(text)));
      return NullOf(type);
  }
}

CoreValuePtr VariantToValue(const Variant& variant, const Attribute& attribute) {
  const QString text = variant.ToText();
  // Used by the tags, text and text list rules. The other types need no such test: an empty
  // number, for one, fails to parse and becomes null that way.
  const bool blank = IsBlank(text);
  const ValueType type = attribute.GetValueType();
  if (attribute.GetType() == AttributeType::Tags) return blank ? NullOf(type) : TagsValueOf(text);
  switch (type) {
    case ValueType::Boolean:
      // A boolean is stored as true or not at all: an unticked box, whose text is "False", gives
      // the null value and not a stored false.
      return IsTrueText(text) ? MadeValue(CreateBooleanValue(true)) : NullOf(type);
    case ValueType::DateTime:
      return DateTimeValueOf(text);
    case ValueType::Note:
      return MadeValue(CreateNoteValue(*ToCoreUuid(text)));
    case ValueType::Number: {
      double number = 0;
      return ReadNumber(text, number) ? MadeValue(CreateNumberValue(number)) : NullOf(type);
    }
    case ValueType::Text:
      return blank ? NullOf(type) : TextValueOf(text);
    case ValueType::TextCollection:
      return blank ? NullOf(type) : StringsToTextCollectionValue(SplitToStrings(text));
    case ValueType::Uuid:
      return MadeValue(CreateUuidValue(*ToCoreUuid(text)));
    case ValueType::Duration:
      return MadeValue(CreateDurationValueFromText(*ToCoreString(text)));
    default:
      return NullOf(type);
  }
}

}  // namespace Kestrin

/*
 * Turns typed values into Poco dynamic values for storage and makes typed values from them again.
 * ConvertToSerializableVar switches on the value's type and reads the content through the
 * accessors or the checked cast behind them; CreateValueFrom switches on the requested type
 * instead, since a Var does not carry it. Group keys enter through CreateGroupValueFrom, which
 * handles computed numbers itself and passes the rest on. The Create functions return objects the
 * caller must destroy, while intermediate objects sit in a DestroyingPtr so that an exception does
 * not leak them.
 */
#include "values/value_conversion.h"

#include <cmath>
#include <limits>

#include <Poco/Exception.h>

#include "api/system_attributes.h"
#include "api/text_utilities.h"
#include "base/text_utilities.h"
#include "value_types/character_formatting_json.h"
#include "value_types/json_forms.h"
#include "values/value_impl.h"

namespace KestrinCore {

using Poco::Dynamic::Var;

namespace {

// Used both to join and to split, so changing it would make text collections already stored read
// back as a single text.
constexpr char kSerializedTextSeparator[] = "\n";

// A value of another kind (a criterion from elsewhere may pair any value with any attribute)
// raises instead of being read as the wrong type.
template <class T>
const T& As(const Value& value) {
  // The pointer form of the cast gives null on a mismatch, which lets the next line raise a Poco
  // exception instead of std::bad_cast.
  const auto* typed = dynamic_cast<const T*>(&value);
  if (typed == nullptr) throw Poco::BadCastException("a value of another kind");
  return *typed;
}

// The caller owns the result; a malformed text raises from the constructor.
Uuid* ParseUuid(const std::string& text) { return new PocoUuid(text); }

// Truncation toward zero that saturates instead of overflowing; NaN reads as 0.
int64_t TruncateToInt64(double d) {
  // 2^63 is exact as a double while the largest int64_t is not, so the limit is tested with >=.
  // The tests must precede the cast, which is undefined for NaN and for values out of range. So
  // 1e300 gives the maximum and -1.9 gives -1.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(d)) return 0;
  if (d >= kLimit) return std::numeric_limits<int64_t>::max();
  if (d <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

bool AsBool(const Value& value) { return As<BooleanValue>(value).GetValue(); }

const Uuid& AsUuid(const Value& value) { return As<UuidValue>(value).GetValue(); }

int64_t AsMicroseconds(const Value& value) { return As<DurationValue>(value).GetValue(); }

double AsNumber(const Value& value) { return As<NumberValue>(value).GetValue(); }

std::string AsText(const Value& value) {
  const String* text = As<TextValue>(value).GetValue();
  return text ? AsStdString(*text) : std::string();
}

Poco::Timestamp AsTimestamp(const Value& value) {
  // Needs the implementation class: the interface's GetValue, as used for storage, yields only
  // seconds.
  return As<DateTimeValueImpl>(value).GetTimestamp();
}

std::string AsDelimitedText(const Value& value) {
  // ToString hands over a new object, which the pointer destroys after the copy.
  DestroyingPtr<String> text(value.ToString());
  return AsStdString(*text);
}

std::set<std::string> AsTextSet(const Value& value) {
  std::set<std::string> texts;
  for (String* s : As<TextCollectionValueImpl>(value).Items().Items())
    texts.insert(AsStdString(*s));
  return texts;
}

std::string AsLocationFullValue(const Value& value) {
  return As<LocationValueImpl>(value).GetFullText();
}

Var ConvertToSerializableVar(const Value& value) {
  // Must come first: the cases below read or dereference content that a null value does not have.
  if (value.IsNull()) return Var();
  switch (value.GetValueType()) {
    case ValueType::Boolean:
      // Written as doubles because the returned expression's type becomes the type the Var holds.
      return AsBool(value) ? 1.0 : 0.0;
    case ValueType::DateTime:
      return static_cast<double>(As<DateTimeValue>(value).GetValue());
    case ValueType::Note:
      return UuidToStdString(*As<NoteValue>(value).GetValue());
    case ValueType::Resource:
      return UuidToStdString(*As<ResourceValue>(value).GetValue());
    case ValueType::Uuid:
      return UuidToStdString(AsUuid(value));
    case ValueType::Number:
      return AsNumber(value);
    case ValueType::Text:
      return AsText(value);
    case ValueType::TextCollection: {
      const StringImpl separator(kSerializedTextSeparator);
      DestroyingPtr<String> joined(
          ImplodeStringCollection(&As<TextCollectionValue>(value).GetValue(), &separator));
      // A null result from the join is treated as failed allocation.
      if (!joined) throw std::bad_alloc();
      return AsStdString(*joined);
    }
    case ValueType::Duration:
      return static_cast<Poco::Int64>(AsMicroseconds(value));
    case ValueType::Location:
      return LocationToJson(As<LocationValue>(value).GetValue());
    case ValueType::ColorCode:
      return static_cast<Poco::Int32>(As<ColorCodeValue>(value).GetValue());
    case ValueType::Formatting:
      return CharacterFormattingToJson(*As<FormattingValue>(value).GetValue());
    // Listed by name instead of under a default, so that a compiler can warn when a new type has
    // no case. They leave the switch and reach the throw.
    case ValueType::ResourceCollection:
    case ValueType::TagCollection:
    case ValueType::NoteCollection:
      break;
  }
  throw Poco::InvalidArgumentException();
}

Value* CreateValueFrom(ValueType type, const Var& var) {
  // Handled before the switch because converting an empty Var raises. The code is checked before
  // the null value is looked up, and the clone gives the caller an object of its own.
  if (var.isEmpty())
    return IsValueType(static_cast<int32_t>(type)) ? NullValue(type).Clone() : nullptr;
  switch (type) {
    case ValueType::Boolean:
      // Any nonzero number is true, so 0.5 gives true; going through double also accepts the text
      // "1".
      return new BooleanValueImpl(var.convert<double>() != 0);
    case ValueType::DateTime:
      return DateTimeValueImpl::FromSeconds(TruncateToInt64(var.convert<double>()));
    case ValueType::Note: {
      DestroyingPtr<Uuid> id(ParseUuid(var.convert<std::string>()));
      return new NoteValueImpl(*id);
    }
    case ValueType::Number:
      return new NumberValueImpl(var.convert<double>());
    case ValueType::Resource:
    case ValueType::ResourceCollection: {
      DestroyingPtr<Uuid> id(ParseUuid(var.convert<std::string>()));
      return new ResourceValueImpl(*id);
    }
    case ValueType::TagCollection:
    case ValueType::TextCollection:
      return CreateTextCollectionValueFromSerializedString(var.convert<std::string>());
    case ValueType::Text:
      return new TextValueImpl(var.convert<std::string>());
    case ValueType::Uuid: {
      DestroyingPtr<Uuid> id(ParseUuid(var.convert<std::string>()));
      return new UuidValueImpl(*id);
    }
    case ValueType::Location:
      return CreateLocationValueFromJson(var.convert<std::string>());
    case ValueType::ColorCode:
      return new ColorCodeValueImpl(var.convert<Poco::Int32>());
    case ValueType::Duration:
      // Reads through double so that a fractional text works too: "60000000.9" becomes 60000000
      // microseconds, one minute.
      return new DurationValueImpl(TruncateToInt64(var.convert<double>()));
    case ValueType::Formatting:
      return CreateFormattingValueFromJson(var.convert<std::string>());
    case ValueType::NoteCollection:
      break;
  }
  return nullptr;
}

Value* CreateGroupValueFrom(const Uuid& attributeId, ValueType type, const Var& var) {
  // Tested first so that a null key keeps the attribute's own type: an empty Boolean key gives a
  // null Boolean, not a null Number.
  if (var.isEmpty()) return CreateValueFrom(type, var);
  const bool numeric =
      type == ValueType::Boolean || type == ValueType::DateTime || type == ValueType::Number;
  // A virtual attribute's Boolean key 3.0 stays the number 3 here; CreateValueFrom would reduce it
  // to true.
  if (numeric && IsVirtualAttributeId(attributeId))
    return new NumberValueImpl(var.convert<double>());
  return CreateValueFrom(type, var);
}

FormattingValue* CreateFormattingValueFromJson(const std::string& json) {
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormattingFromJson(json));
  return new FormattingValueImpl(*formatting);
}

LocationValue* CreateLocationValueFromJson(const std::string& json) {
  DestroyingPtr<Location> location(CreateLocationFromJson(json));
  // Keeps the source text beside the parsed location. AsLocationFullValue returns that text
  // unchanged, whereas the storage form is written anew from the location.
  return new LocationValueImpl(*location, json);
}

TextCollectionValue* CreateTextCollectionValueFromSerializedString(const std::string& text) {
  // A set, so repeated lines collapse: "b\na\n b \n\n" ends as the two texts a and b.
  SetCollection<String*, DestroyReleasePolicy> lines;
  for (const std::string& line : ExplodeStrings(text, kSerializedTextSeparator)) {
    // The pointer keeps the text until Add has returned, so it is freed if Add throws; releasing
    // it afterwards prevents a second delete.
    DestroyingPtr<String> s(new StringImpl(line));
    lines.Add(s.get());
    static_cast<void>(s.release());  // the list owns it now
  }
  return new TextCollectionValueImpl(lines);
}

}  // namespace KestrinCore

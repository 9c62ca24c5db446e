// Plain data out of typed values and back: the accessors that read a value's content, the
// storage form of a value as a Poco dynamic value, and the values made from a stored form.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <Poco/Dynamic/Var.h>
#include <Poco/Timestamp.h>

#include "api/value.h"

namespace KestrinCore {

// The accessors take a value of the kind they name and do not check it. Those that read a
// Boolean, Uuid, Duration, Number or DateTime content raise the null-access error for a null
// value, as GetValue does.
bool AsBool(const Value& value);
const Uuid& AsUuid(const Value& value);
int64_t AsMicroseconds(const Value& value);
double AsNumber(const Value& value);
// The empty text for a null value.
std::string AsText(const Value& value);
// The moment at full precision.
Poco::Timestamp AsTimestamp(const Value& value);
// Any kind: its text form (a text collection's texts joined with ", ").
std::string AsDelimitedText(const Value& value);
// The distinct texts of a text collection, in byte order.
std::set<std::string> AsTextSet(const Value& value);
// The JSON text a Location value was made from.
std::string AsLocationFullValue(const Value& value);

// The storage form: empty for a null value, else a double (Boolean 1 or 0, DateTime whole
// seconds, Number), a 64-bit integer (Duration microseconds), a 32-bit integer (ColorCode) or a
// UTF-8 text (Uuid texts, Text, TextCollection joined with line feeds, Formatting and Location
// JSON). Non-null id collections have no storage form and raise Poco::InvalidArgumentException.
Poco::Dynamic::Var ConvertToSerializableVar(const Value& value);

// A new value of the type from its storage form, or null for NoteCollection and unknown codes.
// An empty Var gives the null value of the type. Resource and ResourceCollection both give a
// Resource value, TagCollection and TextCollection both a TextCollection value. Poco's
// conversion errors and the Uuid parser's errors pass to the caller.
Value* CreateValueFrom(ValueType type, const Poco::Dynamic::Var& var);

// A new value for a group key read back from a grouping query. Virtual attributes group their
// Boolean, DateTime and Number keys by a computed number, so those give a Number value; every
// other key reads as CreateValueFrom does.
Value* CreateGroupValueFrom(const Uuid& attributeId, ValueType type, const Poco::Dynamic::Var& var);

// A new Formatting value holding the formatting read from the JSON text; text that is no JSON
// raises nlohmann::json's parse error.
FormattingValue* CreateFormattingValueFromJson(const std::string& json);
// A new Location value holding the location read from the text and the text itself.
LocationValue* CreateLocationValueFromJson(const std::string& json);
// A new TextCollection value of the distinct trimmed lines of the text.
TextCollectionValue* CreateTextCollectionValueFromSerializedString(const std::string& text);

}  // namespace KestrinCore

// Typed reads with defaults, writes that replace the first pair of a name in place, and a parse
// that never fails, over the program's JSON values.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>

#include "base/json_value.h"

namespace Kestrin {

bool IsJsonArray(const JsonValue& value);
// Only a JSON true or false counts; a missing pair or any other value gives the default.
bool GetJsonBool(const JsonValue& object, const QString& name, bool defaultValue);
// The decimal integer of a number or string value; a fraction, an exponent or a value outside
// 32 bits raises InvalidArgumentException.
int32_t GetJsonInt(const JsonValue& object, const QString& name, int32_t defaultValue);
QString GetJsonString(const JsonValue& object, const QString& name, const QString& defaultValue);
// Raises NotFoundException when the pair is missing.
QString GetRequiredJsonString(const JsonValue& object, const QString& name);

// Replaces the value of the first pair of that name, or appends a pair.
void SetJsonValue(JsonValue& object, const QString& name, JsonValue value);
void SetJsonBool(JsonValue& object, const QString& name, bool value);
void SetJsonNumber(JsonValue& object, const QString& name, int32_t value);
void SetJsonString(JsonValue& object, const QString& name, const QString& text);

// The parsed value of any kind; an empty object for empty, malformed or non-UTF-8 input. Of
// repeated names every pair is kept, and reads take the first.
JsonValue ParseJsonObject(const QByteArray& utf8);
// A compact object of one string pair per entry, in ascending key order; "{}" when empty.
QString StringMapToJson(const std::map<QString, QString>& map);

}  // namespace Kestrin

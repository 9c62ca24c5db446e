/*
 * Parses JSON into JsonValue trees and reads or writes single pairs of an object. ParseJsonObject
 * feeds the bytes to nlohmann's event parser, and ValueBuilder turns the events into a tree with
 * the help of a stack of open containers. The readers look a pair up with Find and convert what it
 * holds, while the typed setters go through SetJsonValue. Malformed input gives an empty object,
 * whereas GetJsonInt and GetRequiredJsonString throw.
 */
#include "base/json_utils.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

// Builds the program's values from the parser's events, keeping every pair of an object in
// the order read (nlohmann's own objects would keep only the last of a repeated name).
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Add(JsonValue()); }
  bool boolean(bool value) override { return Add(JsonValue::Boolean(value)); }
  bool number_integer(number_integer_t value) override { return Add(JsonValue::Integer(value)); }
  // Goes in as text because an unsigned value may exceed the int64_t that Integer takes:
  // 18446744073709551615 keeps all its digits.
  bool number_unsigned(number_unsigned_t value) override {
    return Add(JsonValue::NumberText(QString::number(value)));
  }
  // Keeps the source text and ignores the parsed double, so 1.5e3 is written back as it was read,
  // without rounding.
  bool number_float(number_float_t, const string_t& text) override {
    return Add(JsonValue::NumberText(QString::fromStdString(text)));
  }
  bool string(string_t& value) override {
    return Add(JsonValue::String(QString::fromStdString(value)));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Object()); }
  // The name waits in the top slot until its value is complete. A nested object has a slot of its
  // own, so its names do not overwrite this one.
  bool key(string_t& name) override {
    keys_.back() = QString::fromStdString(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Array()); }
  bool end_array() override { return Close(); }
  // Returning false makes sax_parse stop and answer false instead of throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  JsonValue& Result() { return result_; }

 private:
  // Places a finished value: as the result when no container is open, else as the next element of
  // the innermost array or as a pair under the waiting name.
  bool Add(JsonValue value) {
    if (stack_.empty()) {
      result_ = std::move(value);
    } else if (stack_.back().IsArray()) {
      stack_.back().Elements().push_back(std::move(value));
    } else {
      stack_.back().Pairs().emplace_back(keys_.back(), std::move(value));
    }
    return true;
  }
  // An array gets a key slot too, though it uses none, so that both stacks keep the same height
  // and Close can pop them together.
  bool Open(JsonValue container) {
    stack_.push_back(std::move(container));
    keys_.emplace_back();
    return true;
  }
  // Both stacks are popped before Add, so that it sees the parent. In {"a":[1]} the "]" removes
  // the array, "a" is the top key again, and Add appends the pair to the outer object.
  bool Close() {
    JsonValue done = std::move(stack_.back());
    stack_.pop_back();
    keys_.pop_back();
    return Add(std::move(done));
  }

  JsonValue result_;
  std::vector<JsonValue> stack_;
  std::vector<QString> keys_;
};

}  // namespace

bool IsJsonArray(const JsonValue& value) { return value.IsArray(); }

bool GetJsonBool(const JsonValue& object, const QString& name, bool defaultValue) {
  const JsonValue* value = object.Find(name);
  if (!value || value->GetKind() != JsonValue::Kind::Boolean) return defaultValue;
  return value->GetBoolean();
}

// The default covers a missing pair only: a null, a boolean or a container that is present has no
// integer text and throws.
int32_t GetJsonInt(const JsonValue& object, const QString& name, int32_t defaultValue) {
  const JsonValue* value = object.Find(name);
  if (!value) return defaultValue;
  bool ok = false;
  // Parsing in 64 bits lets the range check see values such as 4294967296; text too large even for
  // that clears ok.
  const qlonglong number = value->GetText().toLongLong(&ok, 10);
  if (!ok || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    throw InvalidArgumentException();
  }
  return static_cast<int32_t>(number);
}

// Takes a value of any kind as text: the number 5 gives "5", and an array or object gives an empty
// string, not the default.
QString GetJsonString(const JsonValue& object, const QString& name, const QString& defaultValue) {
  const JsonValue* value = object.Find(name);
  return value ? value->GetText() : defaultValue;
}

QString GetRequiredJsonString(const JsonValue& object, const QString& name) {
  const JsonValue* value = object.Find(name);
  if (!value) throw NotFoundException();
  return value->GetText();
}

void SetJsonValue(JsonValue& object, const QString& name, JsonValue value) {
  if (JsonValue* existing = object.Find(name)) {
    *existing = std::move(value);
  } else {
    object.Pairs().emplace_back(name, std::move(value));
  }
}

void SetJsonBool(JsonValue& object, const QString& name, bool value) {
  SetJsonValue(object, name, JsonValue::Boolean(value));
}

void SetJsonNumber(JsonValue& object, const QString& name, int32_t value) {
  SetJsonValue(object, name, JsonValue::Integer(value));
}

void SetJsonString(JsonValue& object, const QString& name, const QString& text) {
  SetJsonValue(object, name, JsonValue::String(text));
}

JsonValue ParseJsonObject(const QByteArray& utf8) {
  ValueBuilder builder;
  // The final true demands that the input ends after the value, so "{} x" fails as well. A tree
  // half built before the error is dropped.
  const bool parsed =
      !utf8.isEmpty() && nlohmann::json::sax_parse(utf8.begin(), utf8.end(), &builder,
                                                   nlohmann::json::input_format_t::json, true);
  return parsed ? std::move(builder.Result()) : JsonValue::Object();
}

QString StringMapToJson(const std::map<QString, QString>& map) {
  JsonValue object = JsonValue::Object();
  // Map keys are unique and come in ascending order, so pairs are appended without a search for an
  // existing name.
  for (const auto& [key, text] : map) object.Pairs().emplace_back(key, JsonValue::String(text));
  return object.ToJson();
}

}  // namespace Kestrin

// The JSON that stays inside the program (the saved workspace, clips from the browser relays,
// properties of log messages). An object is an ordered list of pairs that may repeat a name:
// reads find the first pair of a name and writes replace it in place, as the files written by
// older versions expect.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrin {

class JsonValue {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  using Pair = std::pair<QString, JsonValue>;

  JsonValue() = default;  // null
  static JsonValue Boolean(bool value);
  static JsonValue Integer(int64_t value);
  // A number as its JSON text ("1.5e3").
  static JsonValue NumberText(const QString& text);
  static JsonValue String(const QString& text);
  static JsonValue Array();
  static JsonValue Object();

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool GetBoolean() const { return boolean_; }
  // The string itself, the text of a number, "true"/"false", "null"; empty for the containers.
  QString GetText() const;

  std::vector<JsonValue>& Elements() { return elements_; }
  const std::vector<JsonValue>& Elements() const { return elements_; }
  std::vector<Pair>& Pairs() { return pairs_; }
  const std::vector<Pair>& Pairs() const { return pairs_; }
  // The first pair of that name (names compare exactly); null when there is none.
  const JsonValue* Find(const QString& name) const;
  JsonValue* Find(const QString& name);

  // Compact JSON text: no spaces, no line breaks.
  QString ToJson() const;

 private:
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  QString text_;
  std::vector<JsonValue> elements_;
  std::vector<Pair> pairs_;
};

}  // namespace Kestrin

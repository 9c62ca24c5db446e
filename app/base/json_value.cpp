/*
 * Builds JSON values and writes them as compact text. The factories set the kind and the member
 * that kind uses; a number is held as text, so it is written back exactly as given. ToJson passes
 * one output string to Write, which calls itself for elements and pair values and leaves strings
 * and names to AppendEscaped.
 */
#include "base/json_value.h"

namespace Kestrin {
namespace {

// Escapes the quote, the backslash and the control characters below U+0020; the rest, non-ASCII
// letters and "/" included, goes out unchanged.
void AppendEscaped(const QString& text, QString& out) {
  out += u'"';
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'"':
        out += QStringLiteral("\\\"");
        break;
      case u'\\':
        out += QStringLiteral("\\\\");
        break;
      case u'\b':
        out += QStringLiteral("\\b");
        break;
      case u'\f':
        out += QStringLiteral("\\f");
        break;
      case u'\n':
        out += QStringLiteral("\\n");
        break;
      case u'\r':
        out += QStringLiteral("\\r");
        break;
      case u'\t':
        out += QStringLiteral("\\t");
        break;
      default:
        if (c.unicode() < 0x20) {
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
          out += c;
        }
    }
  }
  out += u'"';
}

void Write(const JsonValue& value, QString& out) {
  switch (value.GetKind()) {
    case JsonValue::Kind::Null:
    case JsonValue::Kind::Boolean:
    case JsonValue::Kind::Number:
      // Written without quotes or checks, so a number's text must already be valid JSON.
      out += value.GetText();
      break;
    case JsonValue::Kind::String:
      AppendEscaped(value.GetText(), out);
      break;
    case JsonValue::Kind::Array: {
      out += u'[';
      bool first = true;
      for (const JsonValue& element : value.Elements()) {
        // The comma goes before each element but the first, so an empty array gives "[]" and no
        // comma trails.
        if (!first) out += u',';
        Write(element, out);
        first = false;
      }
      out += u']';
      break;
    }
    case JsonValue::Kind::Object: {
      out += u'{';
      bool first = true;
      // Repeated names are all written, in stored order, so a parsed object keeps its pairs on the
      // way out.
      for (const auto& [name, member] : value.Pairs()) {
        if (!first) out += u',';
        AppendEscaped(name, out);
        out += u':';
        Write(member, out);
        first = false;
      }
      out += u'}';
      break;
    }
  }
}

}  // namespace

JsonValue JsonValue::Boolean(bool value) {
  JsonValue result;
  result.kind_ = Kind::Boolean;
  result.boolean_ = value;
  return result;
}

// Integers share the text form of other numbers: 42 is held as "42".
JsonValue JsonValue::Integer(int64_t value) { return NumberText(QString::number(value)); }

// The text is not examined here; the caller must pass a JSON number.
JsonValue JsonValue::NumberText(const QString& text) {
  JsonValue result;
  result.kind_ = Kind::Number;
  result.text_ = text;
  return result;
}

JsonValue JsonValue::String(const QString& text) {
  JsonValue result;
  result.kind_ = Kind::String;
  result.text_ = text;
  return result;
}

JsonValue JsonValue::Array() {
  JsonValue result;
  result.kind_ = Kind::Array;
  return result;
}

JsonValue JsonValue::Object() {
  JsonValue result;
  result.kind_ = Kind::Object;
  return result;
}

QString JsonValue::GetText() const {
  switch (kind_) {
    case Kind::Null:
      return QStringLiteral("null");
    case Kind::Boolean:
      return boolean_ ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Number:
    case Kind::String:
      return text_;
    default:
      return QString();
  }
}

// The pointer leads into pairs_, so adding or removing pairs may leave it dangling; use it before
// changing the object.
const JsonValue* JsonValue::Find(const QString& name) const {
  for (const auto& [key, value] : pairs_) {
    if (key == name) return &value;
  }
  return nullptr;
}

JsonValue* JsonValue::Find(const QString& name) {
  // Reuses the const search; the cast only takes off the const added on this same line.
  return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(name));
}

QString JsonValue::ToJson() const {
  QString out;
  Write(*this, out);
  return out;
}

}  // namespace Kestrin

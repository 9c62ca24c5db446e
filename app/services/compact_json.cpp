#include "services/compact_json.h"

#include <cstdint>
#include <stdexcept>

#include "base/utf8.h"

namespace Kestrin {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character starting at `at`, moving `at` past it; U+FFFD for a byte that starts no
// well-formed sequence (overlong forms, surrogates and values beyond U+10FFFF included), which
// then takes that byte alone.
char32_t NextCharacter(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int length = 0;
  char32_t character = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, character = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, character = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, character = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || at + length > text.size()) {
    ++at;
    return kReplacementCharacter;
  }
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(byte(at + i))) {
      ++at;
      return kReplacementCharacter;
    }
    character = character << 6 | (byte(at + i) & 0x3F);
  }
  if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return character;
}

// A well-formed character as UTF-8 (a malformed byte arrives here as U+FFFD).
void AppendCharacter(std::string& out, char32_t character) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(character, bytes));
}

void AppendUnitEscape(std::string& out, char16_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

void AppendString(std::string& out, const std::string& text, JsonEscaping escaping) {
  out += '"';
  for (size_t at = 0; at < text.size();) {
    const char32_t character = NextCharacter(text, at);
    switch (character) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '/':
        out += "\\/";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (character > 0x7F && escaping == JsonEscaping::Utf8) {
      AppendCharacter(out, character);
    } else if (character < 0x20 || (character > 0x7F && character <= 0xFFFF)) {
      AppendUnitEscape(out, static_cast<char16_t>(character));
    } else if (character > 0xFFFF) {
      const char32_t offset = character - 0x10000;
      AppendUnitEscape(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
      AppendUnitEscape(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      out += static_cast<char>(character);
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const nlohmann::ordered_json& value, JsonEscaping escaping) {
  switch (value.type()) {
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto member = value.begin(); member != value.end(); ++member) {
        if (!first) out += ',';
        first = false;
        AppendString(out, member.key(), escaping);
        out += ':';
        AppendValue(out, member.value(), escaping);
      }
      out += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element, escaping);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::string:
      AppendString(out, value.get_ref<const std::string&>(), escaping);
      return;
    case nlohmann::json::value_t::binary:
      throw std::invalid_argument("a binary value cannot be written as JSON");
    default:
      // Numbers, booleans and null are ASCII in any writer; nlohmann's own digits are kept.
      out += value.dump();
      return;
  }
}

}  // namespace

std::string WriteCompactJson(const nlohmann::ordered_json& value, JsonEscaping escaping) {
  std::string out;
  AppendValue(out, value, escaping);
  return out;
}

}  // namespace Kestrin

/*
 * Escapes markup characters byte by byte, with one loop for both text and attribute values; longer
 * UTF-8 sequences pass unchanged because none of their bytes is an ASCII character.
 */
#include "markup/html_escape.h"

namespace KestrinCore {
namespace {

std::string Escaped(std::string_view text, bool quote) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        // Only inside a quoted attribute would this character end the value.
        out += quote ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) { return Escaped(text, false); }

std::string EscapeHtmlAttributeText(std::string_view text) { return Escaped(text, true); }

}  // namespace KestrinCore

/*
 * Writes blank runs between tags as character references of a fixed size before parsing, and turns
 * such references back into blanks. ProtectWhitespaceRuns goes through the markup once, taking in
 * turn a construct measured by SkipMarkup and the text up to the next less-than sign, and keeps a
 * depth that tells whether it is inside the root. Both directions rest on the same nine-character
 * form, so AppendReference and RestoreWhitespaceRun have to change together.
 */
#include "markup/nodus_whitespace.h"

#include <cstdio>

namespace KestrinCore {
namespace {

// "&#x" and five hexadecimal digits: a reference that is valid but never written by hand.
constexpr std::string_view kReferenceStart = "&#x000";
// Six characters of kReferenceStart, two digits and the semicolon. RestoreWhitespaceRun cuts its
// text into steps of this size.
constexpr size_t kReferenceSize = 9;

bool IsXmlWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendReference(std::string& out, char c) {
  char reference[kReferenceSize + 1];
  std::snprintf(reference, sizeof reference, "&#x%05X;", static_cast<unsigned char>(c));
  out.append(reference, kReferenceSize);
}

// The end of the construct that starts with "<" at i: one past its closing text.
size_t SkipMarkup(std::string_view markup, size_t i, bool& opensElement, bool& closesElement) {
  opensElement = false;
  closesElement = false;
  // A construct that is never closed reaches to the end of the markup, so the caller's loop still
  // moves forward and ends.
  auto skipTo = [&](std::string_view end) {
    const size_t found = markup.find(end, i);
    return found == std::string_view::npos ? markup.size() : found + end.size();
  };
  const std::string_view rest = markup.substr(i);
  if (rest.starts_with("<!--")) return skipTo("-->");
  if (rest.starts_with("<![CDATA[")) return skipTo("]]>");
  if (rest.starts_with("<?")) return skipTo("?>");
  if (rest.starts_with("<!")) return skipTo(">");
  closesElement = rest.starts_with("</");
  // While a quote is open, a greater-than sign belongs to the attribute value and does not end the
  // tag.
  char quote = 0;
  size_t j = i + 1;
  for (; j < markup.size(); ++j) {
    const char c = markup[j];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  // A tag that ends in a slash, or that the markup breaks off, opens nothing and leaves the
  // caller's depth alone.
  opensElement = !closesElement && j < markup.size() && markup[j - 1] != '/';
  return j < markup.size() ? j + 1 : markup.size();
}

}  // namespace

std::string ProtectWhitespaceRuns(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  int depth = 0;
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == '<') {
      bool opens = false;
      bool closes = false;
      const size_t end = SkipMarkup(markup, i, opens, closes);
      out.append(markup.substr(i, end - i));
      if (opens) ++depth;
      if (closes) --depth;
      i = end;
      continue;
    }
    size_t end = i;
    while (end < markup.size() && markup[end] != '<') ++end;
    const std::string_view text = markup.substr(i, end - i);
    bool blank = true;
    for (char c : text) blank = blank && IsXmlWhitespace(c);
    // Blanks before or after the root, and a text that runs to the end of the markup, are copied
    // unchanged.
    if (blank && depth > 0 && end < markup.size()) {
      for (char c : text) AppendReference(out, c);
    } else {
      out.append(text);
    }
    i = end;
  }
  return out;
}

bool RestoreWhitespaceRun(std::string_view text, std::string& out) {
  if (text.empty() || text.size() % kReferenceSize != 0) return false;
  std::string restored;
  for (size_t i = 0; i < text.size(); i += kReferenceSize) {
    const std::string_view reference = text.substr(i, kReferenceSize);
    if (!reference.starts_with(kReferenceStart) || reference.back() != ';') return false;
    const std::string_view digits = reference.substr(kReferenceStart.size(), 2);
    if (digits == "20") {
      restored += ' ';
    } else if (digits == "09") {
      restored += '\t';
    } else if (digits == "0A") {
      restored += '\n';
    } else if (digits == "0D") {
      restored += '\r';
    } else {
      return false;
    }
  }
  // Assigned last, so a text that fails at a later reference leaves out untouched.
  out = std::move(restored);
  return true;
}

}  // namespace KestrinCore

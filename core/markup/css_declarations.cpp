/*
 * Scans CSS text for the semicolons that really end a declaration. FindCssDeclarationEnd jumps
 * over escapes, closed strings and closed parentheses by means of two helpers that return the
 * position after the closing character, or npos. SplitCssDeclarations calls it repeatedly and
 * trims each piece.
 */
#include "markup/css_declarations.h"

namespace KestrinCore {
namespace {

bool IsCssBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string TrimmedCss(std::string_view text) {
  while (!text.empty() && IsCssBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCssBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The position just after the string that opens at the quote, or npos when it never closes.
size_t CssStringEnd(std::string_view text, size_t quote) {
  for (size_t i = quote + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Steps over the escaped character, so the middle quote in "C\";D" does not close the
      // string.
      ++i;
    } else if (text[i] == text[quote]) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The position just after the ")" that closes the parenthesis, or npos when none does.
size_t CssGroupEnd(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      const size_t end = CssStringEnd(text, i);
      // The loop's own increment then lands on the character after the string, so a ")" inside
      // quotes is not counted. An unclosed quote moves nothing.
      if (end != std::string_view::npos) i = end - 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

size_t FindCssDeclarationEnd(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    size_t skip = std::string_view::npos;
    if (c == ';') return i;
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      skip = CssStringEnd(text, i);
    } else if (c == '(') {
      skip = CssGroupEnd(text, i);
    }
    // With npos the scan simply goes on after the quote or parenthesis, so "x: (1;2" still ends at
    // its semicolon.
    if (skip != std::string_view::npos) i = skip - 1;
  }
  return std::string_view::npos;
}

std::vector<std::string> SplitCssDeclarations(std::string_view text) {
  std::vector<std::string> declarations;
  size_t start = 0;
  // For "a;b" start takes the values 0, 2 and 4, and 4 is past the size of 3. Replacing npos by
  // the size matters: npos + 1 would wrap to 0 and the loop would never end.
  while (start <= text.size()) {
    size_t end = FindCssDeclarationEnd(text, start);
    if (end == std::string_view::npos) end = text.size();
    std::string declaration = TrimmedCss(text.substr(start, end - start));
    if (!declaration.empty()) declarations.push_back(std::move(declaration));
    start = end + 1;
  }
  return declarations;
}

}  // namespace KestrinCore

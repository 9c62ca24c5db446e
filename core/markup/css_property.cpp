/*
 * Splits one declaration at its first colon and prints it back, leaving the search for the end to
 * FindCssDeclarationEnd.
 */
#include "markup/css_property.h"
#include "base/text_utilities.h"
#include "markup/css_declarations.h"

#include <stdexcept>
#include <string_view>

namespace KestrinCore {

namespace {

std::string Trim(std::string_view text) { return TrimAsciiWhiteSpace(text); }

}  // namespace

const CssProperty& CssProperty::Empty() {
  static const CssProperty empty;
  return empty;
}

CssProperty CssProperty::Parse(const std::string& text) {
  const size_t colon = text.find(':');
  // Only a colon at the very end counts as a missing value. "a: " and "a:;" pass and give an empty
  // value.
  if (colon == std::string::npos || colon + 1 == text.size()) {
    throw std::invalid_argument("value not found");
  }
  size_t end = FindCssDeclarationEnd(text);
  // A ";" before the ":" ends nothing after it: the value runs to the end.
  if (end != std::string::npos && end < colon) end = std::string::npos;
  const std::string_view view(text);
  const std::string_view value =
      end == std::string::npos ? view.substr(colon + 1) : view.substr(colon + 1, end - colon - 1);
  // A later colon stays in the value, so "a: b:c" gives "b:c". An empty name is accepted here and
  // shows up through IsValid.
  return CssProperty(Trim(view.substr(0, colon)), Trim(value));
}

std::string CssProperty::ToString() const { return name_ + ": " + value_ + ";"; }

}  // namespace KestrinCore

#include "markup/css_property.h"

#include <stdexcept>
#include <string_view>

namespace KestrinCore {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

const CssProperty& CssProperty::Empty() {
  static const CssProperty empty;
  return empty;
}

CssProperty CssProperty::Parse(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) {
    throw std::invalid_argument("value not found");
  }
  size_t end = text.find(';');
  // A ";" before the ":" ends nothing after it: the value runs to the end.
  if (end != std::string::npos && end < colon) end = std::string::npos;
  const std::string_view view(text);
  const std::string_view value =
      end == std::string::npos ? view.substr(colon + 1) : view.substr(colon + 1, end - colon - 1);
  return CssProperty(Trim(view.substr(0, colon)), Trim(value));
}

std::string CssProperty::ToString() const { return name_ + ": " + value_ + ";"; }

}  // namespace KestrinCore

/*
 * Turns free text into a class name by trimming and lower-casing it and then applying three
 * patterns in a fixed order.
 */
#include "markup/css_identifier.h"

#include "base/regex_pattern.h"
#include "base/unicode.h"

namespace KestrinCore {
namespace {

// The pattern is created on first use and never destroyed, so it stays usable while the program
// shuts down.
const RegexPattern& DisallowedRuns() {
  static const RegexPattern* const pattern = new RegexPattern("[^-_\\p{L}\\p{N}]+");
  return *pattern;
}

const RegexPattern& LeadingDashes() {
  static const RegexPattern* const pattern = new RegexPattern("^[-_]+");
  return *pattern;
}

const RegexPattern& LeadingDigit() {
  static const RegexPattern* const pattern = new RegexPattern("^[0-9]");
  return *pattern;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Dashes must go before the digit check: "(1st)" becomes "-1st-", then "1st-", then "ast-". Text
// with only disallowed characters, such as "!!", ends as an empty string, not as nullopt.
std::optional<std::string> CreateCssIdentifier(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string identifier = ToLowerCase(text);
  identifier = DisallowedRuns().ReplaceAll(identifier, "-");
  identifier = LeadingDashes().ReplaceAll(identifier, "");
  return LeadingDigit().ReplaceAll(identifier, "a");
}

}  // namespace KestrinCore

/*
 * Holds two caseless patterns for finding addresses in plain text, each built once and shared by
 * all callers.
 */
#include "markup/link_patterns.h"

namespace KestrinCore {

// The object is never deleted, so the reference stays valid even while static objects are
// destroyed at exit.
const RegexPattern& UrlPattern() {
  static const RegexPattern* const pattern = new RegexPattern(
      R"(((?:https?|ftp|file|gopher|telnet|wais)://[^\s<>"{}|\\^`\[\]]+|news:[^\s<>"{}|\\^`\[\]]+|mailto:[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}))",
      RegexPattern::kCaseless);
  return *pattern;
}

// A label has at most 63 characters, 1 + 61 + 1, and neither starts nor ends with a hyphen.
const RegexPattern& HostNamePattern() {
  static const RegexPattern* const pattern = new RegexPattern(
      R"(\b(?:www\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*(?:\.[a-zA-Z]{2,})|ftp\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*(?:\.[a-zA-Z]{2,}))(?:[/?#][^\s<>"{}|\\^`\[\]]*)?)",
      RegexPattern::kCaseless);
  return *pattern;
}

// The patterns are compiled when the library loads, not at the first conversion.
[[maybe_unused]] const bool kLinkPatternsCompiled = (UrlPattern(), HostNamePattern(), true);

}  // namespace KestrinCore

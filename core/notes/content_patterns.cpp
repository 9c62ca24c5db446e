#include "notes/content_patterns.h"

namespace KestrinCore {
namespace {

constexpr auto kPatternFlags = std::regex::ECMAScript | std::regex::icase;

}  // namespace

const std::regex& UrlPattern() {
  static const std::regex* const pattern = new std::regex(
      R"(((?:https?|ftp|file|gopher|telnet|wais)://[^\s<>\x22{}|\\^\x60\[\]]+|news:[^\s<>\x22{}|\\^\x60\[\]]+|mailto:[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}))",
      kPatternFlags);
  return *pattern;
}

const std::regex& HostNamePattern() {
  static const std::regex* const pattern = new std::regex(
      R"(\b(?:www\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*(?:\.[a-zA-Z]{2,})|ftp\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*(?:\.[a-zA-Z]{2,}))(?:[/?#][^\s<>\x22{}|\\^\x60\[\]]*)?)",
      kPatternFlags);
  return *pattern;
}

// The patterns are compiled when the library loads, not at the first search or conversion.
[[maybe_unused]] const bool kPatternsCompiled = (UrlPattern(), HostNamePattern(), true);

std::string FindAllQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::AlwaysTrueToken;
}

std::string FindNothingQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::NeverTrueToken;
}

}  // namespace KestrinCore

#include "resources/resource_uri.h"

#include "api/resource.h"
#include "api/string.h"
#include "base/poco_uuid.h"
#include "base/regex_pattern.h"
#include "base/string_impl.h"

namespace KestrinCore {
namespace {

constexpr size_t kIdGroup = 1;

// Groups 2 to 6 are the digits' own groups and serve nothing; group 7 is what follows the id.
const RegexPattern& ResourceUriPattern() {
  static const RegexPattern* const pattern = new RegexPattern(
      std::string(R"((?:https?://)") + kResourceHostName +
          R"(/)?(([0-9]|[a-f]){8}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){12})(.*))",
      RegexPattern::kCaseless);
  return *pattern;
}

// Compiled when the library loads, not at the first note that is read.
[[maybe_unused]] const bool kPatternCompiled = (ResourceUriPattern(), true);

}  // namespace

std::string CreateUriForResource(const Resource& resource) {
  return UuidToStdString(resource.GetId()) + "." + AsStdString(resource.GetExtension());
}

bool IsResourceEntityUri(std::string_view text) { return ResourceUriPattern().FullMatch(text); }

DestroyingPtr<Uuid> ExtractResourceIdFromUri(std::string_view text) {
  RegexMatch match;
  if (!ResourceUriPattern().FullMatch(text, &match)) {
    return DestroyingPtr<Uuid>(NullUuid().Clone());
  }
  // The identifier parser takes all four hyphens or none and answers null for the rest.
  return DestroyingPtr<Uuid>(CreateUuidFromStdString(std::string(match.Text(text, kIdGroup))));
}

std::string ReplaceUriResourceId(std::string_view text, const Uuid& newId) {
  if (!IsResourceEntityUri(text)) return std::string(text);
  return ResourceUriPattern().ReplaceAll(text, UuidToStdString(newId) + "$7");
}

}  // namespace KestrinCore

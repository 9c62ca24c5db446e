#include "notes/content_patterns.h"

#include <unordered_map>

#include "base/string_impl.h"

namespace KestrinCore {
namespace {

const std::unordered_map<std::string, std::string>& MimeTypeExtensions() {
  static const auto* const table = new std::unordered_map<std::string, std::string>{
      {"application/vnd.evernote.ink", "ink"},
      {"image/bmp", "bmp"},
      {"image/emf", "emf"},
      {"image/gif", "gif"},
      {"image/x-icon", "ico"},
      {"image/jpe", "jpg"},
      {"image/jpeg", "jpg"},
      {"image/jpg", "jpg"},
      {"image/pjp", "jpg"},
      {"image/pjpeg", "jpg"},
      {"image/jfi", "jpg"},
      {"image/jif", "jpg"},
      {"image/jfif", "jpg"},
      {"image/png", "png"},
      {"image/svg+xml", "svg"},
      // An entry of its own beside image/svg+xml.
      {"image/svg xml", "svg"},
      {"image/tiff", "tif"},
      {"image/webp", "webp"},
  };
  return *table;
}

constexpr auto kPatternFlags = std::regex::ECMAScript | std::regex::icase;

}  // namespace

std::string FileExtensionForMimeType(const std::string& mimeType) {
  const auto& table = MimeTypeExtensions();
  auto it = table.find(mimeType);
  return it == table.end() ? std::string() : it->second;
}

String* FileExtensionForMimeType(const String& mimeType) {
  return new StringImpl(FileExtensionForMimeType(AsStdString(mimeType)));
}

const std::regex& ResourceUriPattern() {
  static const std::regex* const pattern = new std::regex(
      R"((?:http[s]?\://app/)?(([0-9]|[a-f]){8}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){4}-?([0-9]|[a-f]){12})(.*))",
      kPatternFlags);
  return *pattern;
}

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
[[maybe_unused]] const bool kPatternsCompiled =
    (ResourceUriPattern(), UrlPattern(), HostNamePattern(), true);

std::string FindAllQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::AlwaysTrueToken;
}

std::string FindNothingQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::NeverTrueToken;
}

}  // namespace KestrinCore

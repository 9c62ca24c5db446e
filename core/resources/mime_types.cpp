#include "resources/mime_types.h"

#include <cstring>
#include <unordered_map>

namespace KestrinCore {
namespace {

struct Signature {
  size_t offset;
  std::string_view bytes;
};

struct SniffRule {
  // Every signature must stand at its offset.
  Signature first;
  Signature second;
  const char* mimeType;
};

using namespace std::string_view_literals;

// Whole signatures at the start of the data; RIFF containers also need their form type.
const SniffRule kSniffRules[] = {
    {{0, "\x00\x00\x01\x00"sv}, {}, "image/x-icon"},
    {{0, "\x00\x00\x02\x00"sv}, {}, "image/x-icon"},
    {{0, "BM"sv}, {}, "image/bmp"},
    {{0, "GIF87a"sv}, {}, "image/gif"},
    {{0, "GIF89a"sv}, {}, "image/gif"},
    {{0, "II*\x00"sv}, {}, "image/tiff"},
    {{0, "MM\x00*"sv}, {}, "image/tiff"},
    {{0, "RIFF"sv}, {8, "WEBP"sv}, "image/webp"},
    {{0, "\x89PNG\r\n\x1a\n"sv}, {}, "image/png"},
    {{0, "\xFF\xD8\xFF"sv}, {}, "image/jpeg"},
};

bool HasSignature(const uint8_t* data, size_t size, const Signature& signature) {
  if (signature.bytes.empty()) return true;
  return signature.offset + signature.bytes.size() <= size &&
         std::memcmp(data + signature.offset, signature.bytes.data(), signature.bytes.size()) == 0;
}

const std::unordered_map<std::string_view, std::string_view>& MimeTypeExtensions() {
  static const auto* const table = new std::unordered_map<std::string_view, std::string_view>{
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

}  // namespace

std::string MimeTypeForData(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kMinimumSniffedSize) return {};
  for (const SniffRule& rule : kSniffRules) {
    if (HasSignature(data, size, rule.first) && HasSignature(data, size, rule.second)) {
      return rule.mimeType;
    }
  }
  return {};
}

std::string FileExtensionForMimeType(std::string_view mimeType) {
  const auto& table = MimeTypeExtensions();
  auto it = table.find(mimeType);
  return it == table.end() ? std::string() : std::string(it->second);
}

}  // namespace KestrinCore

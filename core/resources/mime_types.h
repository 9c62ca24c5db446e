// Picture types recognised by their first bytes, and the file extension of a MIME type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace KestrinCore {

// Fewer bytes than this are never sniffed.
inline constexpr size_t kMinimumSniffedSize = 16;

// "image/png", "image/jpeg", ...; empty for data the table does not know.
std::string MimeTypeForData(const uint8_t* data, size_t size);
// Without a dot; compared byte for byte, empty for an unknown type.
std::string FileExtensionForMimeType(std::string_view mimeType);

}  // namespace KestrinCore

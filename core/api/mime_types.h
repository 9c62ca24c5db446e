// Picture types by their first bytes, and file extensions by MIME type.
#pragma once

#include <cstdint>

#include "api/export.h"

namespace KestrinCore {
class String;
}

extern "C" {

// New Strings that the caller destroys; null only when one could not be made.
// ICO, BMP, GIF, TIFF, WebP, PNG or JPEG; empty for anything else and for fewer than 16 bytes.
KESTRIN_CORE_API KestrinCore::String* MimeTypeForData(const uint8_t* data, uint32_t size);
// The extension without a dot; empty for a type the table does not hold, compared exactly.
KESTRIN_CORE_API KestrinCore::String* FileExtensionForMimeType(const KestrinCore::String& mimeType);
}

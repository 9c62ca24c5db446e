// The exported picture sniffing and extension table.
#include "api/mime_types.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "resources/mime_types.h"

extern "C" {

KestrinCore::String* MimeTypeForData(const uint8_t* data, uint32_t size) {
  return KestrinCore::Guard("MimeTypeForData", nullptr, [&]() -> KestrinCore::String* {
    return new KestrinCore::StringImpl(KestrinCore::MimeTypeForData(data, size));
  });
}

KestrinCore::String* FileExtensionForMimeType(const KestrinCore::String& mimeType) {
  return KestrinCore::Guard("FileExtensionForMimeType", nullptr, [&]() -> KestrinCore::String* {
    return new KestrinCore::StringImpl(KestrinCore::FileExtensionForMimeType(
        std::string_view(mimeType.c_str(), mimeType.GetSize())));
  });
}

}  // extern "C"

// Exported MD5 and SHA-1 digests, as lower-case hexadecimal text (32 and 40 characters).
#pragma once

#include "api/export.h"
#include "api/string.h"

namespace KestrinCore {
class LargeObject;
}

extern "C" {

// Digests of the text's UTF-8 bytes. New Strings that the caller destroys; null only when one
// could not be made.
KESTRIN_CORE_API KestrinCore::String* Md5HashFromString(const KestrinCore::String& text);
KESTRIN_CORE_API KestrinCore::String* Sha1HashFromString(const KestrinCore::String& text);

// Digests of exactly the object's bytes.
KESTRIN_CORE_API KestrinCore::String* Md5HashFromObject(const KestrinCore::LargeObject& object);
KESTRIN_CORE_API KestrinCore::String* Sha1HashFromObject(const KestrinCore::LargeObject& object);

// The digests of no bytes, computed once; shared Strings that stay the library's.
KESTRIN_CORE_API const KestrinCore::String* NullMd5Hash();
KESTRIN_CORE_API const KestrinCore::String* NullSha1Hash();
}

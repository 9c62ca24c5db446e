// Exported decoding of HTML character references.
#pragma once

#include "api/export.h"
#include "api/string.h"

extern "C" {

// A new String holding the text with its named, decimal and hexadecimal character references
// decoded; anything that is no known reference stays as written. The caller destroys the
// result; null only when it could not be made.
KESTRIN_CORE_API KestrinCore::String* DecodeHtmlEntities(const KestrinCore::String& text);
}

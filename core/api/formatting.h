// Exported functions that create character and paragraph formattings. The caller destroys what
// a Create... function returns; null only when it could not be made.
#pragma once

#include "api/export.h"
#include "api/paragraph_formatting.h"

extern "C" {

KESTRIN_CORE_API KestrinCore::ParagraphFormatting* CreateParagraphFormatting();
}

// Exported functions that create and combine character and paragraph formattings. The caller
// destroys what a Create... function returns (null only when it could not be made); the
// combining functions do nothing when given a null formatting.
#pragma once

#include "api/character_formatting.h"
#include "api/export.h"
#include "api/paragraph_formatting.h"

extern "C" {

KESTRIN_CORE_API KestrinCore::CharacterFormatting* CreateCharacterFormatting();
// One shared formatting with nothing set; it stays the library's and must not be changed.
KESTRIN_CORE_API const KestrinCore::CharacterFormatting* GetEmptyCharacterFormatting();

// Every property that from has is copied onto to, in property order.
KESTRIN_CORE_API void ApplyCharacterFormattingToAnother(
    const KestrinCore::CharacterFormatting* from, KestrinCore::CharacterFormatting* to);
// Every property that to lacks and from has is copied onto to, in property order.
KESTRIN_CORE_API void FillMissingCharacterFormatting(const KestrinCore::CharacterFormatting* from,
                                                     KestrinCore::CharacterFormatting* to);
// Every property whose value is the same in target and reference is cleared in target.
KESTRIN_CORE_API void RemoveCommonCharacterFormatting(
    KestrinCore::CharacterFormatting* target, const KestrinCore::CharacterFormatting* reference);

KESTRIN_CORE_API KestrinCore::ParagraphFormatting* CreateParagraphFormatting();
}

// The exported formatting functions. No exception leaves them.
#include "api/formatting.h"
#include "base/boundary_guard.h"
#include "value_types/character_formatting_impl.h"
#include "value_types/paragraph_formatting_impl.h"

using namespace KestrinCore;

extern "C" {

// Each call makes a new object that belongs to the caller.
CharacterFormatting* CreateCharacterFormatting() {
  return Guard("CreateCharacterFormatting", nullptr,
               [&]() -> CharacterFormatting* { return new CharacterFormattingImpl(); });
}

// Hands out the address of a shared object, not a new one, so the caller must not destroy it.
const CharacterFormatting* GetEmptyCharacterFormatting() {
  return Guard("GetEmptyCharacterFormatting", nullptr,
               [&]() -> const CharacterFormatting* { return &EmptyCharacterFormatting(); });
}

// A failure part-way leaves the properties copied so far; there is nothing else to undo.
void ApplyCharacterFormattingToAnother(const CharacterFormatting* from, CharacterFormatting* to) {
  Guard("ApplyCharacterFormattingToAnother", [&] {
    // A null on either side makes the call do nothing. The qualified name picks the function in
    // KestrinCore that takes references, not this exported one.
    if (from && to) KestrinCore::ApplyCharacterFormattingToAnother(*from, *to);
  });
}

void FillMissingCharacterFormatting(const CharacterFormatting* from, CharacterFormatting* to) {
  Guard("FillMissingCharacterFormatting", [&] {
    if (from && to) KestrinCore::FillMissingCharacterFormatting(*from, *to);
  });
}

// The object to change comes first here, while the two functions above take it last.
void RemoveCommonCharacterFormatting(CharacterFormatting* target,
                                     const CharacterFormatting* reference) {
  Guard("RemoveCommonCharacterFormatting", [&] {
    if (target && reference) KestrinCore::RemoveCommonCharacterFormatting(*target, *reference);
  });
}

// The lambda names its return type so that it yields the interface pointer, not a
// ParagraphFormattingImpl pointer.
ParagraphFormatting* CreateParagraphFormatting() {
  return Guard("CreateParagraphFormatting", nullptr,
               [&]() -> ParagraphFormatting* { return new ParagraphFormattingImpl(); });
}

}  // extern "C"

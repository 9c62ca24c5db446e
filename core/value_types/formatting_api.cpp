// The exported formatting functions. No exception leaves them.
#include "api/formatting.h"
#include "value_types/character_formatting_impl.h"
#include "value_types/paragraph_formatting_impl.h"

using namespace KestrinCore;

extern "C" {

CharacterFormatting* CreateCharacterFormatting() {
  try {
    return new CharacterFormattingImpl();
  } catch (...) {
    return nullptr;
  }
}

const CharacterFormatting* GetEmptyCharacterFormatting() {
  try {
    return &EmptyCharacterFormatting();
  } catch (...) {
    return nullptr;
  }
}

// A failure part-way leaves the properties copied so far; there is nothing else to undo.
void ApplyCharacterFormattingToAnother(const CharacterFormatting* from, CharacterFormatting* to) {
  try {
    if (from && to) KestrinCore::ApplyCharacterFormattingToAnother(*from, *to);
  } catch (...) {
  }
}

void FillMissingCharacterFormatting(const CharacterFormatting* from, CharacterFormatting* to) {
  try {
    if (from && to) KestrinCore::FillMissingCharacterFormatting(*from, *to);
  } catch (...) {
  }
}

void RemoveCommonCharacterFormatting(CharacterFormatting* target,
                                     const CharacterFormatting* reference) {
  try {
    if (target && reference) KestrinCore::RemoveCommonCharacterFormatting(*target, *reference);
  } catch (...) {
  }
}

ParagraphFormatting* CreateParagraphFormatting() {
  try {
    return new ParagraphFormattingImpl();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"

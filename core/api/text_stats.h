// The text statistics of a note's markup: paragraphs, words, characters that are no space,
// and all characters.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"
#include "api/mixins.h"

namespace KestrinCore {

class TextStats : public Destroyable, public Cloneable<TextStats> {
 public:
  void Destroy() override = 0;
  ~TextStats() override = default;
  // Adds the other's four counts to this one's; answers this.
  virtual TextStats& Add(const TextStats& other) = 0;
  virtual int32_t GetParagraphCount() const = 0;
  virtual int32_t GetWordCount() const = 0;
  virtual int32_t GetNonSpaceCharacterCount() const = 0;
  virtual int32_t GetCharacterCount() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New statistics that the caller destroys; null only when they could not be made.
KESTRIN_CORE_API KestrinCore::TextStats* CreateTextStats(int32_t paragraphs, int32_t words,
                                                         int32_t nonSpaceCharacters,
                                                         int32_t characters);
KESTRIN_CORE_API KestrinCore::TextStats* CreateEmptyTextStats();
}

/*
 * Keeps four counts of a text and sums them in place, as a heap object that is made by new or
 * Clone() and ended by Destroy().
 */
#pragma once

#include <cstdint>

#include "api/text_stats.h"

namespace KestrinCore {

class TextStatsImpl : public TextStats {
 public:
  TextStatsImpl() = default;
  TextStatsImpl(int32_t paragraphs, int32_t words, int32_t nonSpaceCharacters, int32_t characters)
      : paragraphs_(paragraphs),
        words_(words),
        nonSpaceCharacters_(nonSpaceCharacters),
        characters_(characters) {}

  // Needs an object made by new; no pointer to it may be used afterwards.
  void Destroy() override { delete this; }
  // Reads the other object only through its getters. Adding an object to itself doubles it: 3
  // words become 6.
  TextStats& Add(const TextStats& other) override {
    paragraphs_ += other.GetParagraphCount();
    words_ += other.GetWordCount();
    nonSpaceCharacters_ += other.GetNonSpaceCharacterCount();
    characters_ += other.GetCharacterCount();
    return *this;
  }
  int32_t GetParagraphCount() const override { return paragraphs_; }
  int32_t GetWordCount() const override { return words_; }
  int32_t GetNonSpaceCharacterCount() const override { return nonSpaceCharacters_; }
  int32_t GetCharacterCount() const override { return characters_; }
  // The copy has its own counts and needs its own Destroy().
  TextStats* Clone() const override { return new TextStatsImpl(*this); }

 private:
  int32_t paragraphs_ = 0;
  int32_t words_ = 0;
  int32_t nonSpaceCharacters_ = 0;
  int32_t characters_ = 0;
};

}  // namespace KestrinCore

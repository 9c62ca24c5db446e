// The phrase of a search term and its text forms: how a typed word becomes a phrase with a
// wildcard position, and how a phrase is written back for a target syntax.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/search.h"
#include "base/string_impl.h"

namespace KestrinCore {

// Which wildcard markers the syntax a phrase is written for accepts.
enum class WildcardSupport : int32_t { None = 0, TrailingOnly = 1, Full = 2 };

class PhraseImpl : public Phrase {
 public:
  PhraseImpl(std::string text, WildcardPosition position)
      : text_(std::make_unique<StringImpl>(std::move(text))), position_(position) {}
  PhraseImpl(const PhraseImpl& other) : PhraseImpl(other.text_->Text(), other.position_) {}
  PhraseImpl& operator=(const PhraseImpl& other);

  Phrase* Clone() const override { return new PhraseImpl(*this); }
  const String& GetText() const override { return *text_; }
  WildcardPosition GetWildcardPosition() const override { return position_; }
  void Destroy() override { delete this; }

  const std::string& Text() const { return text_->Text(); }

 private:
  std::unique_ptr<StringImpl> text_;
  WildcardPosition position_;
};

// A lone "*" is the text "*"; otherwise a "*" at either end (of a text longer than the markers)
// is taken off and recorded as the position.
PhraseImpl ParsePhrase(const std::string& text);

// The phrase for a single-quoted SQL literal: apostrophes doubled, double quotes around a text
// with punctuation, separators or one of + < = > | ~, then the markers the syntax accepts.
std::string FormatPhrase(const Phrase& phrase, WildcardSupport support);

// The phrase as an FTS5 string for a bound MATCH text: bare when it is an FTS5 bareword (ASCII
// letters and digits, "_", U+001A and every byte from 0x80) and no keyword (AND, OR, NOT,
// NEAR), otherwise in double quotes with inner ones doubled; "*" after it for a prefix. A
// leading wildcard is dropped, as FTS5 has none.
std::string FormatFts5Phrase(const Phrase& phrase);

}  // namespace KestrinCore

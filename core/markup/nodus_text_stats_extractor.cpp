/*
 * Adds up text statistics while tinyxml2 walks a document. VisitEnter raises the paragraph count,
 * Visit decodes a text node and raises the word and character counts, and GetStats copies the four
 * counters into a new object. The counters run on from one walk to the next, so a caller that
 * wants the figures of a single document calls Reset before the walk.
 */
#include "markup/nodus_text_stats_extractor.h"

#include <string>

#include "base/unicode.h"
#include "markup/html_entities.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_whitespace.h"
#include "markup/text_stats_impl.h"

namespace KestrinCore {
namespace {

constexpr char32_t kSpace = U' ';

bool CountsAsParagraph(const tinyxml2::XMLElement& element) {
  return IsParagraphElement(element) || IsHeadingElement(element) || IsListItemElement(element) ||
         IsDataCellElement(element) || IsDivElement(element);
}

}  // namespace

bool NodusTextStatsExtractor::VisitEnter(const tinyxml2::XMLElement& element,
                                         const tinyxml2::XMLAttribute*) {
  if (CountsAsParagraph(element)) ++paragraphs_;
  return true;
}

bool NodusTextStatsExtractor::Visit(const tinyxml2::XMLText& text) {
  // White space between tags counts as no text, kept only so a rewrite can print it back.
  std::string blanks;
  if (RestoreWhitespaceRun(text.Value(), blanks)) return true;
  const std::string decoded = DecodeHtmlEntities(text.Value());
  // Starting as if after a space keeps leading separators from ending a word that never began.
  char32_t previous = kSpace;
  for (size_t i = 0; i < decoded.size();) {
    const char32_t c = NextCodePoint(decoded, i);
    if (c == 0) continue;
    ++characters_;
    const bool separator = IsSeparatorCodePoint(c);
    if (separator && !IsSeparatorCodePoint(previous)) {
      ++words_;
    } else if (!separator) {
      ++nonSpaceCharacters_;
    }
    previous = c;
  }
  // A word is counted at the separator after it, so a last word without one is added here: "Hello
  // world" gives one at the space and one at the end.
  if (!IsSeparatorCodePoint(previous)) ++words_;
  return true;
}

void NodusTextStatsExtractor::Reset() {
  paragraphs_ = 0;
  words_ = 0;
  nonSpaceCharacters_ = 0;
  characters_ = 0;
}

DestroyingPtr<TextStats> NodusTextStatsExtractor::GetStats() const {
  return DestroyingPtr<TextStats>(
      new TextStatsImpl(paragraphs_, words_, nonSpaceCharacters_, characters_));
}

}  // namespace KestrinCore

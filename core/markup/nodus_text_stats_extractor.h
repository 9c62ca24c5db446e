#pragma once

#include <cstdint>

#include "api/object_deleter.h"
#include "api/text_stats.h"
#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

// Counts the paragraphs ("p", "h1" to "h6", "li", "td", "div"), words, characters that are no
// separator, and all characters of a document's texts, entity references decoded. Separators
// are the Unicode category Z (U+00A0 included); tab and line breaks are none. Words are
// counted per text node.
class NodusTextStatsExtractor : public BaseNodusVisitor {
 public:
  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  bool Visit(const tinyxml2::XMLText& text) override;
  void Reset() override;
  bool IsModified() const override { return false; }

  // New statistics of the last document that the caller owns.
  DestroyingPtr<TextStats> GetStats() const;

 private:
  int32_t paragraphs_ = 0;
  int32_t words_ = 0;
  int32_t nonSpaceCharacters_ = 0;
  int32_t characters_ = 0;
};

}  // namespace KestrinCore

// The note editor's paragraph format: a set of numbered properties, each either known with a
// whole-number value or unknown (a selection of paragraphs that differ). Indents and spaces are
// points; the line spacing is in percent of a single line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Kestrin {

enum class ParagraphProperty : int {
  Alignment = 1,  // 1 left, 2 centred, 3 right, 4 justified
  FirstLineIndent = 2,
  LeftIndent = 4,
  LineSpacing = 6,  // 100 single, 150 one and a half, 200 double
  RightIndent = 7,
  SpaceAfter = 8,
  SpaceBefore = 9,
};

class ParagraphFormatting {
 public:
  bool IsKnown(ParagraphProperty property) const { return values_[Index(property)].has_value(); }
  // The value of a known property; 0 for an unknown one.
  int32_t Get(ParagraphProperty property) const { return values_[Index(property)].value_or(0); }
  void Set(ParagraphProperty property, int32_t value) { values_[Index(property)] = value; }
  void MakeUnknown(ParagraphProperty property) { values_[Index(property)].reset(); }

 private:
  static constexpr int kPropertySlots = 10;
  static int Index(ParagraphProperty property) { return static_cast<int>(property); }
  std::array<std::optional<int32_t>, kPropertySlots> values_{};
};

}  // namespace Kestrin

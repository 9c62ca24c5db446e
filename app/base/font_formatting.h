// The editors' font state of a text: which font properties it knows, which styles are on, and
// one value per property. Setting a value or a style also marks its property known, so a record
// that names one property changes only that property where it is applied.
#pragma once

#include <QString>
#include <cstdint>
#include <set>

#include "platform/color.h"

namespace Kestrin {

// The editors' numbering; 4 is not used.
enum class FontProperty : int32_t {
  BackgroundColor = 1,
  Bold = 2,
  Color = 3,
  Italic = 5,
  FontName = 6,
  FontSize = 7,
  StrikeOut = 8,
  Subscript = 9,
  Superscript = 10,
  Underline = 11,
};

enum class FontStyle : int32_t {
  Bold = 0,
  Italic = 1,
  Underline = 2,
  StrikeOut = 3,
  Subscript = 4,
  Superscript = 5,
};

// The property that a style's flag is.
FontProperty FontStyleProperty(FontStyle style);

class FontFormatting {
 public:
  // No property known, no style on, the colours none.
  void Clear();

  bool HasProperty(FontProperty property) const { return known_.count(property) != 0; }
  bool HasStyle(FontStyle style) const { return styles_.count(style) != 0; }
  // True when no property is known: such a record applies nothing.
  bool IsEmpty() const { return known_.empty(); }

  Color GetBackgroundColor() const { return backgroundColor_; }
  Color GetColor() const { return color_; }
  const QString& GetFontName() const { return fontName_; }
  // In points.
  uint16_t GetFontSize() const { return fontSize_; }

  void SetBackgroundColor(Color color);
  void SetColor(Color color);
  void SetFontName(const QString& name);
  void SetFontSize(uint16_t points);
  void SetStyle(FontStyle style, bool on);

 private:
  std::set<FontProperty> known_;
  std::set<FontStyle> styles_;
  Color backgroundColor_{Color::kNone};
  Color color_{Color::kNone};
  QString fontName_;
  uint16_t fontSize_ = 0;
};

// Whatever shows text whose font the editors' font commands change: an editor, or a list whose
// selected notes take the formatting as a whole. A colour of Color::kNone is no colour.
class FontFormatter {
 public:
  virtual ~FontFormatter() = default;
  virtual void GetFontFormatting(FontFormatting& formatting) = 0;
  // Whether the text's colour, or its background colour, is known and equals the colour.
  virtual bool HasTextColor(Color color);
  virtual bool HasBackgroundColor(Color color);
  virtual void ApplyFontFormatting(const FontFormatting& formatting) = 0;
};

}  // namespace Kestrin

#include "base/font_formatting.h"

namespace Kestrin {

FontProperty FontStyleProperty(FontStyle style) {
  switch (style) {
    case FontStyle::Bold:
      return FontProperty::Bold;
    case FontStyle::Italic:
      return FontProperty::Italic;
    case FontStyle::Underline:
      return FontProperty::Underline;
    case FontStyle::StrikeOut:
      return FontProperty::StrikeOut;
    case FontStyle::Subscript:
      return FontProperty::Subscript;
    case FontStyle::Superscript:
      return FontProperty::Superscript;
  }
  return FontProperty::Bold;
}

void FontFormatting::Clear() { *this = FontFormatting(); }

void FontFormatting::SetBackgroundColor(Color color) {
  backgroundColor_ = color;
  known_.insert(FontProperty::BackgroundColor);
}

void FontFormatting::SetColor(Color color) {
  color_ = color;
  known_.insert(FontProperty::Color);
}

void FontFormatting::SetFontName(const QString& name) {
  fontName_ = name;
  known_.insert(FontProperty::FontName);
}

void FontFormatting::SetFontSize(uint16_t points) {
  fontSize_ = points;
  known_.insert(FontProperty::FontSize);
}

void FontFormatting::SetStyle(FontStyle style, bool on) {
  if (on)
    styles_.insert(style);
  else
    styles_.erase(style);
  known_.insert(FontStyleProperty(style));
}

bool FontFormatter::HasTextColor(Color color) {
  FontFormatting formatting;
  GetFontFormatting(formatting);
  return !color.IsNone() && formatting.HasProperty(FontProperty::Color) &&
         formatting.GetColor() == color;
}

bool FontFormatter::HasBackgroundColor(Color color) {
  FontFormatting formatting;
  GetFontFormatting(formatting);
  return !color.IsNone() && formatting.HasProperty(FontProperty::BackgroundColor) &&
         formatting.GetBackgroundColor() == color;
}

}  // namespace Kestrin

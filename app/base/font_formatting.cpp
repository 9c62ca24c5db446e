#include "base/font_formatting.h"

namespace Kestrin {

FontProperty FontStyleToProperty(FontStyle style) {
  switch (style) {
    case FontStyle::Bold:
      return FontProperty::Bold;
    case FontStyle::Italic:
      return FontProperty::Italic;
    case FontStyle::Underline:
      return FontProperty::Underline;
    case FontStyle::Strikeout:
      return FontProperty::Strikeout;
    case FontStyle::Subscript:
      return FontProperty::Subscript;
    case FontStyle::Superscript:
      return FontProperty::Superscript;
  }
  return FontProperty::Bold;
}

void FontFormatting::Clear() { *this = FontFormatting(); }

void FontFormatting::AddAllProperties() {
  for (int32_t p = 1; p <= 11; ++p) properties_.insert(static_cast<FontProperty>(p));
}

void FontFormatting::SetBackgroundColor(Color color) {
  backgroundColor_ = color;
  properties_.insert(FontProperty::BackgroundColor);
}

void FontFormatting::SetColor(Color color) {
  color_ = color;
  properties_.insert(FontProperty::Color);
}

void FontFormatting::SetHyperlink(bool hyperlink) {
  hyperlink_ = hyperlink;
  properties_.insert(FontProperty::Hyperlink);
}

void FontFormatting::SetName(const QString& name) {
  name_ = name;
  properties_.insert(FontProperty::Name);
}

void FontFormatting::SetSize(int32_t points) {
  size_ = points;
  properties_.insert(FontProperty::Size);
}

void FontFormatting::SetStyle(FontStyle style, bool on) {
  if (on)
    styles_.insert(style);
  else
    styles_.erase(style);
  properties_.insert(FontStyleToProperty(style));
}

void FontFormatting::CopyRequestedFrom(const FontFormatting& source) {
  auto style = [&](FontStyle s) {
    if (source.HasStyle(s))
      styles_.insert(s);
    else
      styles_.erase(s);
  };
  for (const FontProperty property : properties_) {
    switch (property) {
      case FontProperty::BackgroundColor:
        backgroundColor_ = source.backgroundColor_;
        break;
      case FontProperty::Bold:
        style(FontStyle::Bold);
        break;
      case FontProperty::Color:
        color_ = source.color_;
        break;
      case FontProperty::Hyperlink:
        hyperlink_ = source.hyperlink_;
        break;
      case FontProperty::Italic:
        style(FontStyle::Italic);
        break;
      case FontProperty::Name:
        name_ = source.name_;
        break;
      case FontProperty::Size:
        size_ = source.size_;
        break;
      case FontProperty::Strikeout:
        style(FontStyle::Strikeout);
        break;
      case FontProperty::Subscript:
        style(FontStyle::Subscript);
        break;
      case FontProperty::Superscript:
        style(FontStyle::Superscript);
        break;
      case FontProperty::Underline:
        style(FontStyle::Underline);
        break;
    }
  }
}

void ParagraphFormatting::Clear() { *this = ParagraphFormatting(); }

void ParagraphFormatting::SetAlignment(int32_t alignment) {
  alignment_ = alignment;
  properties_.insert(ParagraphProperty::Alignment);
}

void ParagraphFormatting::SetFirstIndent(int32_t points) {
  firstIndent_ = points;
  properties_.insert(ParagraphProperty::FirstIndent);
}

void ParagraphFormatting::ChangeFirstIndent(int32_t delta) {
  firstIndentDelta_ = delta;
  properties_.insert(ParagraphProperty::FirstIndentDelta);
}

void ParagraphFormatting::SetLeftIndent(int32_t points) {
  leftIndent_ = points;
  properties_.insert(ParagraphProperty::LeftIndent);
}

void ParagraphFormatting::ChangeLeftIndent(int32_t delta) {
  leftIndentDelta_ = delta;
  properties_.insert(ParagraphProperty::LeftIndentDelta);
}

void ParagraphFormatting::SetLineSpacing(int32_t percent) {
  lineSpacing_ = percent;
  properties_.insert(ParagraphProperty::LineSpacing);
}

void ParagraphFormatting::SetRightIndent(int32_t points) {
  rightIndent_ = points;
  properties_.insert(ParagraphProperty::RightIndent);
}

void ParagraphFormatting::SetSpacingAfter(int32_t points) {
  spacingAfter_ = points;
  properties_.insert(ParagraphProperty::SpacingAfter);
}

void ParagraphFormatting::SetSpacingBefore(int32_t points) {
  spacingBefore_ = points;
  properties_.insert(ParagraphProperty::SpacingBefore);
}

void ParagraphFormatting::MergeFrom(const ParagraphFormatting& source) {
  if (source.HasProperty(ParagraphProperty::Alignment)) SetAlignment(source.alignment_);
  if (source.HasProperty(ParagraphProperty::FirstIndent)) SetFirstIndent(source.firstIndent_);
  if (source.HasProperty(ParagraphProperty::LeftIndent)) SetLeftIndent(source.leftIndent_);
  if (source.HasProperty(ParagraphProperty::LineSpacing)) SetLineSpacing(source.lineSpacing_);
  if (source.HasProperty(ParagraphProperty::RightIndent)) SetRightIndent(source.rightIndent_);
  if (source.HasProperty(ParagraphProperty::SpacingAfter)) SetSpacingAfter(source.spacingAfter_);
  if (source.HasProperty(ParagraphProperty::SpacingBefore)) SetSpacingBefore(source.spacingBefore_);
}

bool FontFormatter::IsCurrentColor(Color color) {
  return !color.IsNone() && GetCurrentColor() == color;
}

bool FontFormatter::IsCurrentBackgroundColor(Color color) {
  return !color.IsNone() && GetCurrentBackgroundColor() == color;
}

Color FontFormatter::GetCurrentColor() {
  FontFormatting request;
  request.AddProperty(FontProperty::Color);
  GetFontFormatting(request);
  return request.HasProperty(FontProperty::Color) ? request.GetColor() : Color(Color::kNone);
}

Color FontFormatter::GetCurrentBackgroundColor() {
  FontFormatting request;
  request.AddProperty(FontProperty::BackgroundColor);
  GetFontFormatting(request);
  return request.HasProperty(FontProperty::BackgroundColor) ? request.GetBackgroundColor()
                                                            : Color(Color::kNone);
}

QString GetFontName(FontFormatter& formatter) {
  FontFormatting request;
  request.AddProperty(FontProperty::Name);
  formatter.GetFontFormatting(request);
  return request.HasProperty(FontProperty::Name) ? request.GetName() : QString();
}

int32_t GetFontSize(FontFormatter& formatter) {
  FontFormatting request;
  request.AddProperty(FontProperty::Size);
  formatter.GetFontFormatting(request);
  return request.HasProperty(FontProperty::Size) ? request.GetSize() : 0;
}

bool IsFontStyleActive(FontFormatter& formatter, FontStyle style) {
  FontFormatting request;
  request.AddProperty(FontStyleToProperty(style));
  formatter.GetFontFormatting(request);
  return request.HasProperty(FontStyleToProperty(style)) && request.HasStyle(style);
}

void SetFontName(FontFormatter& formatter, const QString& name) {
  FontFormatting change;
  change.SetName(name);
  formatter.ApplyFontFormatting(change);
}

void SetFontSize(FontFormatter& formatter, int32_t points) {
  FontFormatting change;
  change.SetSize(points);
  formatter.ApplyFontFormatting(change);
}

void SetFontStyle(FontFormatter& formatter, FontStyle style, bool on) {
  FontFormatting change;
  change.SetStyle(style, on);
  formatter.ApplyFontFormatting(change);
}

void SetFontColor(FontFormatter& formatter, Color color) {
  FontFormatting change;
  change.SetColor(color);
  formatter.ApplyFontFormatting(change);
}

void SetFontBackgroundColor(FontFormatter& formatter, Color color) {
  FontFormatting change;
  change.SetBackgroundColor(color);
  formatter.ApplyFontFormatting(change);
}

bool IsParagraphAlignment(ParagraphFormatter& formatter, int32_t alignment) {
  ParagraphFormatting request;
  request.AddProperty(ParagraphProperty::Alignment);
  formatter.GetParagraphFormatting(request);
  return request.HasProperty(ParagraphProperty::Alignment) && request.GetAlignment() == alignment;
}

void SetParagraphAlignment(ParagraphFormatter& formatter, int32_t alignment) {
  ParagraphFormatting change;
  change.SetAlignment(alignment);
  formatter.ApplyParagraphFormatting(change);
}

}  // namespace Kestrin

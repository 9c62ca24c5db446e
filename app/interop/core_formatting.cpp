/*
 * Translates character formatting between the library's CharacterFormatting, Qt's font and text
 * format classes, and the program's FontFormatting. Each direction copies just the properties that
 * are set on the source, so whatever the target held for the others remains. For the Qt classes
 * one walk, Apply, decides what is applied, and a small adapter per class knows how to set it.
 * FontFormatting has its own pair of functions, because it also holds the background colour,
 * subscript and superscript and can express a colour of none.
 */
#include "interop/core_formatting.h"

#include <QBrush>
#include <QFont>
#include <QTextCharFormat>

#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"

namespace Kestrin {

using KestrinCore::CharacterFormatting;
using KestrinCore::Nullable;

namespace {

// Walks the applied properties in their order and hands each to the target's setter.
template <class Target>
void Apply(const CharacterFormatting& formatting, Target&& target) {
  if (formatting.HasBold()) target.Bold(formatting.GetBold().GetValue());
  // A colour can be set and still be empty. ToVclColor would throw for it, so it is passed over
  // and the target keeps its colour.
  if (formatting.HasColor() && !formatting.GetColor().IsEmpty())
    target.TextColor(ToVclColor(formatting.GetColor()));
  // An empty name would replace the family already in the target with nothing, so it counts as not
  // set.
  if (formatting.HasFontName() && !formatting.GetFontName().IsEmpty())
    target.Name(ToUnicodeString(formatting.GetFontName()));
  if (formatting.HasFontSize()) target.Size(formatting.GetFontSize().GetValue());
  if (formatting.HasItalic()) target.Italic(formatting.GetItalic().GetValue());
  if (formatting.HasStrikeout()) target.StrikeOut(formatting.GetStrikeout().GetValue());
  if (formatting.HasUnderline()) target.Underline(formatting.GetUnderline().GetValue());
}

// QFont has no colour, so the text colour goes to a separate variable of the caller. The adapter
// holds references and must not outlive the call it is made for.
struct FontTarget {
  QFont& font;
  Color& color;
  void Bold(bool on) { font.setBold(on); }
  void TextColor(Color value) { color = value; }
  void Name(const QString& name) { font.setFamily(name); }
  void Size(int points) { font.setPointSize(points); }
  void Italic(bool on) { font.setItalic(on); }
  void StrikeOut(bool on) { font.setStrikeOut(on); }
  void Underline(bool on) { font.setUnderline(on); }
};

// Offers the same setters as FontTarget, as Apply calls them by name on either type. Here the
// colour is part of the format, as its foreground brush, and bold switched off becomes the normal
// weight.
struct CharFormatTarget {
  QTextCharFormat& format;
  void Bold(bool on) { format.setFontWeight(on ? QFont::Bold : QFont::Normal); }
  void TextColor(Color value) { format.setForeground(QBrush(value.ToQColor())); }
  void Name(const QString& name) { format.setFontFamilies({name}); }
  void Size(int points) { format.setFontPointSize(points); }
  void Italic(bool on) { format.setFontItalic(on); }
  void StrikeOut(bool on) { format.setFontStrikeOut(on); }
  void Underline(bool on) { format.setFontUnderline(on); }
};

// The font state knows no default colour: there none is the automatic colour (no colour of
// its own for the text, no highlight), which the library calls the default colour. Its channels
// read as black, a colour nobody chose.
Color ToFontStateColor(const KestrinCore::Color& color) {
  // The default colour has to be caught before the conversion. A colour that is empty without
  // being the default one still raises InvalidArgumentException in ToVclColor.
  return color.IsDefault() ? Color(Color::kNone) : ToVclColor(color);
}

// Hands on false as well as true: formatting that switches a style off differs from formatting
// that does not mention it. Callers check the matching Has... method first, so the flag holds a
// value.
void SetStyle(const Nullable<bool>& flag, FontStyle style, FontFormatting& target) {
  target.SetStyle(style, flag.GetValue());
}

}  // namespace

// The colour is written only when the formatting has one that is not empty, so the caller should
// give it a meaningful value beforehand.
void ApplyCharacterFormatting(const CharacterFormatting& formatting, QFont& font, Color& color) {
  Apply(formatting, FontTarget{font, color});
}

void ApplyCharacterFormatting(const CharacterFormatting& formatting, QTextCharFormat& format) {
  Apply(formatting, CharFormatTarget{format});
}

// Stays closer to the source than Apply: an empty font name is passed on, and a default colour is
// recorded as none instead of being skipped.
void ToFontFormatting(const CharacterFormatting& formatting, FontFormatting& target) {
  if (formatting.HasBackgroundColor())
    target.SetBackgroundColor(ToFontStateColor(formatting.GetBackgroundColor()));
  if (formatting.HasBold()) SetStyle(formatting.GetBold(), FontStyle::Bold, target);
  if (formatting.HasColor()) target.SetColor(ToFontStateColor(formatting.GetColor()));
  if (formatting.HasFontName()) target.SetName(ToUnicodeString(formatting.GetFontName()));
  if (formatting.HasFontSize()) target.SetSize(formatting.GetFontSize().GetValue());
  if (formatting.HasItalic()) SetStyle(formatting.GetItalic(), FontStyle::Italic, target);
  if (formatting.HasStrikeout()) SetStyle(formatting.GetStrikeout(), FontStyle::Strikeout, target);
  if (formatting.HasSubscript()) SetStyle(formatting.GetSubscript(), FontStyle::Subscript, target);
  if (formatting.HasSuperscript())
    SetStyle(formatting.GetSuperscript(), FontStyle::Superscript, target);
  if (formatting.HasUnderline()) SetStyle(formatting.GetUnderline(), FontStyle::Underline, target);
}

// HasProperty tells whether a property was set at all, HasStyle whether it is on. With Bold set
// but switched off, the target receives a definite false; with Bold not set, its own value stays.
void ToCharacterFormatting(const FontFormatting& font, CharacterFormatting& target) {
  auto flag = [&](FontStyle style) { return Nullable<bool>(font.HasStyle(style)); };
  // The colour made here is a temporary that is destroyed at the end of the statement, and so is
  // the String for the font name below. The setters have to be done with them by then.
  if (font.HasProperty(FontProperty::BackgroundColor))
    target.SetBackgroundColor(*ToCoreColor(font.GetBackgroundColor()));
  if (font.HasProperty(FontProperty::Bold)) target.SetBold(flag(FontStyle::Bold));
  if (font.HasProperty(FontProperty::Color)) target.SetColor(*ToCoreColor(font.GetColor()));
  if (font.HasProperty(FontProperty::Name)) target.SetFontName(*ToCoreString(font.GetName()));
  if (font.HasProperty(FontProperty::Size))
    target.SetFontSize(Nullable<int16_t>(static_cast<int16_t>(font.GetSize())));
  if (font.HasProperty(FontProperty::Italic)) target.SetItalic(flag(FontStyle::Italic));
  if (font.HasProperty(FontProperty::Strikeout)) target.SetStrikeout(flag(FontStyle::Strikeout));
  if (font.HasProperty(FontProperty::Subscript)) target.SetSubscript(flag(FontStyle::Subscript));
  if (font.HasProperty(FontProperty::Superscript))
    target.SetSuperscript(flag(FontStyle::Superscript));
  if (font.HasProperty(FontProperty::Underline)) target.SetUnderline(flag(FontStyle::Underline));
}

// Center and Right have counterparts here; any other value, Left included, becomes left alignment.
Qt::Alignment ToVclAlignment(KestrinCore::ParagraphAlignment alignment) {
  switch (alignment) {
    case KestrinCore::ParagraphAlignment::Center:
      return Qt::AlignHCenter;
    case KestrinCore::ParagraphAlignment::Right:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

}  // namespace Kestrin

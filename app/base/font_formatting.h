// The editor-neutral formatting records. A record travels both ways: as a request it marks the
// properties the caller wants to know (the editor fills them and takes out the marks of those that
// differ over the selection); as a change it marks what the caller wants changed. A value whose
// property is not marked means nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <set>

#include "platform/color.h"

namespace Kestrin {

// The editors' numbering, from 1.
enum class FontProperty : int32_t {
  BackgroundColor = 1,
  Bold = 2,
  Color = 3,
  Hyperlink = 4,
  Italic = 5,
  Name = 6,
  Size = 7,
  Strikeout = 8,
  Subscript = 9,
  Superscript = 10,
  Underline = 11,
};

enum class FontStyle : int32_t {
  Bold = 0,
  Italic = 1,
  Underline = 2,
  Strikeout = 3,
  Subscript = 4,
  Superscript = 5,
};

// The property that marks a style; a value outside the styles gives Bold's.
FontProperty FontStyleToProperty(FontStyle style);

class FontFormatting {
 public:
  // No marks, no style on, no colours, no name, size 0, not a hyperlink.
  void Clear();

  void AddProperty(FontProperty property) { properties_.insert(property); }
  // How many marks went: 0 or 1.
  int RemoveProperty(FontProperty property) {
    return static_cast<int>(properties_.erase(property));
  }
  bool HasProperty(FontProperty property) const { return properties_.count(property) != 0; }
  bool HasAnyProperty() const { return !properties_.empty(); }
  // Marks every property: a request for the whole current formatting.
  void AddAllProperties();
  // Whether the style is on, whatever its mark.
  bool HasStyle(FontStyle style) const { return styles_.count(style) != 0; }

  Color GetBackgroundColor() const { return backgroundColor_; }
  Color GetColor() const { return color_; }
  bool IsHyperlink() const { return hyperlink_; }
  const QString& GetName() const { return name_; }
  // Whole points; 0 is no size.
  int32_t GetSize() const { return size_; }

  // Each setter marks its property.
  void SetBackgroundColor(Color color);
  void SetColor(Color color);
  void SetHyperlink(bool hyperlink);
  void SetName(const QString& name);
  void SetSize(int32_t points);
  void SetStyle(FontStyle style, bool on);

  // Takes from the source the values of the properties marked here; the marks stay as they are.
  void CopyRequestedFrom(const FontFormatting& source);

 private:
  std::set<FontProperty> properties_;
  std::set<FontStyle> styles_;
  Color backgroundColor_{Color::kNone};
  Color color_{Color::kNone};
  bool hyperlink_ = false;
  QString name_;
  int32_t size_ = 0;
};

// Alignment codes: 0 none, 1 left, 2 center, 3 right, 4 justify. Indents and spaces in points,
// the line spacing in percent.
enum class ParagraphProperty : int32_t {
  Alignment = 1,
  FirstIndent = 2,
  FirstIndentDelta = 3,
  LeftIndent = 4,
  LeftIndentDelta = 5,
  LineSpacing = 6,
  RightIndent = 7,
  SpacingAfter = 8,
  SpacingBefore = 9,
};

// The two deltas are commands that move the current indent; an editor never reports them.
class ParagraphFormatting {
 public:
  // No marks, the alignment none.
  void Clear();

  void AddProperty(ParagraphProperty property) { properties_.insert(property); }
  int RemoveProperty(ParagraphProperty property) {
    return static_cast<int>(properties_.erase(property));
  }
  bool HasProperty(ParagraphProperty property) const { return properties_.count(property) != 0; }
  bool HasAnyProperty() const { return !properties_.empty(); }

  int32_t GetAlignment() const { return alignment_; }
  int32_t GetFirstIndent() const { return firstIndent_; }
  int32_t GetFirstIndentDelta() const { return firstIndentDelta_; }
  int32_t GetLeftIndent() const { return leftIndent_; }
  int32_t GetLeftIndentDelta() const { return leftIndentDelta_; }
  int32_t GetLineSpacing() const { return lineSpacing_; }
  int32_t GetRightIndent() const { return rightIndent_; }
  int32_t GetSpacingAfter() const { return spacingAfter_; }
  int32_t GetSpacingBefore() const { return spacingBefore_; }

  void SetAlignment(int32_t alignment);
  void SetFirstIndent(int32_t points);
  void ChangeFirstIndent(int32_t delta);
  void SetLeftIndent(int32_t points);
  void ChangeLeftIndent(int32_t delta);
  void SetLineSpacing(int32_t percent);
  void SetRightIndent(int32_t points);
  void SetSpacingAfter(int32_t points);
  void SetSpacingBefore(int32_t points);

  // Sets here every absolute property the source marks; the deltas are never taken.
  void MergeFrom(const ParagraphFormatting& source);

 private:
  std::set<ParagraphProperty> properties_;
  int32_t alignment_ = 0;
  int32_t firstIndent_ = 0;
  int32_t firstIndentDelta_ = 0;
  int32_t leftIndent_ = 0;
  int32_t leftIndentDelta_ = 0;
  int32_t lineSpacing_ = 0;
  int32_t rightIndent_ = 0;
  int32_t spacingAfter_ = 0;
  int32_t spacingBefore_ = 0;
};

// Text styles by name.
class StyleFormatter {
 public:
  virtual ~StyleFormatter() = default;
  // The text style at the caret or selection; empty when none.
  virtual QString GetStyleName() = 0;
  virtual void ApplyStyle(const QString& name) = 0;
};

// Whatever shows text whose font the font commands change: an editor, or a list whose selected
// notes take the formatting as a whole.
class FontFormatter {
 public:
  virtual ~FontFormatter() = default;
  // Fills the marked properties of the request and unmarks those that differ over the selection.
  virtual void GetFontFormatting(FontFormatting& formatting) = 0;
  // Whether the colour is not Color::kNone and is the current text (background) colour.
  virtual bool IsCurrentColor(Color color);
  virtual bool IsCurrentBackgroundColor(Color color);
  // Applies exactly the marked properties.
  virtual void ApplyFontFormatting(const FontFormatting& formatting) = 0;

  // The current colour, Color::kNone when unknown or mixed.
  Color GetCurrentColor();
  Color GetCurrentBackgroundColor();
};

class ParagraphFormatter {
 public:
  virtual ~ParagraphFormatter() = default;
  virtual void GetParagraphFormatting(ParagraphFormatting& formatting) = 0;
  virtual void ApplyParagraphFormatting(const ParagraphFormatting& formatting) = 0;
};

// One exchange with the editor each. The getters answer empty, 0 or false for a mixed selection.
QString GetFontName(FontFormatter& formatter);
int32_t GetFontSize(FontFormatter& formatter);
bool IsFontStyleActive(FontFormatter& formatter, FontStyle style);
void SetFontName(FontFormatter& formatter, const QString& name);
void SetFontSize(FontFormatter& formatter, int32_t points);
void SetFontStyle(FontFormatter& formatter, FontStyle style, bool on);
void SetFontColor(FontFormatter& formatter, Color color);
void SetFontBackgroundColor(FontFormatter& formatter, Color color);
bool IsParagraphAlignment(ParagraphFormatter& formatter, int32_t alignment);
void SetParagraphAlignment(ParagraphFormatter& formatter, int32_t alignment);

}  // namespace Kestrin

#include "base/font_formatting.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

// An editor that keeps its current formatting in a record and reports some properties as mixed.
class CachedEditor : public FontFormatter, public ParagraphFormatter {
 public:
  void GetFontFormatting(FontFormatting& request) override {
    ++exchanges;
    for (FontProperty mixed : mixedFont) request.RemoveProperty(mixed);
    request.CopyRequestedFrom(font);
  }
  void ApplyFontFormatting(const FontFormatting& change) override { applied = change; }
  void GetParagraphFormatting(ParagraphFormatting& request) override {
    ParagraphFormatting answer;
    answer.MergeFrom(paragraph);
    for (int32_t p = 1; p <= 9; ++p) {
      const auto property = static_cast<ParagraphProperty>(p);
      if (!answer.HasProperty(property)) request.RemoveProperty(property);
    }
    if (request.HasProperty(ParagraphProperty::Alignment))
      request.SetAlignment(answer.GetAlignment());
  }
  void ApplyParagraphFormatting(const ParagraphFormatting& change) override {
    paragraph.MergeFrom(change);
  }

  FontFormatting font;
  std::set<FontProperty> mixedFont;
  FontFormatting applied;
  ParagraphFormatting paragraph;
  int exchanges = 0;
};

TEST(FontFormattingTest, EveryStyleMapsToItsPropertyAndStrayValuesToBold) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 5},  {2, 11}, {3, 8},
                                               {4, 9}, {5, 10}, {6, 2},  {-1, 2}};
  for (const auto& [style, property] : cases) {
    EXPECT_EQ(static_cast<int32_t>(FontStyleToProperty(static_cast<FontStyle>(style))), property)
        << style;
  }
}

TEST(FontFormattingTest, SettersMarkAndClearForgetsEverything) {
  FontFormatting f;
  EXPECT_FALSE(f.HasAnyProperty());
  f.SetBackgroundColor(Color::FromRgb(1, 2, 3));
  f.SetColor(Color::FromRgb(4, 5, 6));
  f.SetHyperlink(true);
  f.SetName(QStringLiteral("Serif"));
  f.SetSize(14);
  f.SetStyle(FontStyle::Italic, true);
  f.SetStyle(FontStyle::Bold, false);
  for (int32_t p : {1, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(f.HasProperty(FontProperty(p))) << p;
  for (int32_t p : {8, 9, 10, 11}) EXPECT_FALSE(f.HasProperty(FontProperty(p))) << p;
  // Bold is marked but off: applying the record turns bold off.
  EXPECT_FALSE(f.HasStyle(FontStyle::Bold));
  EXPECT_TRUE(f.HasStyle(FontStyle::Italic));
  EXPECT_EQ(f.RemoveProperty(FontProperty::Name), 1);
  EXPECT_EQ(f.RemoveProperty(FontProperty::Name), 0);

  f.Clear();
  EXPECT_FALSE(f.HasAnyProperty());
  EXPECT_TRUE(f.GetBackgroundColor().IsNone());
  EXPECT_TRUE(f.GetColor().IsNone());
  EXPECT_EQ(f.GetColor().Value(), 0x1FFFFFFFu);
  EXPECT_FALSE(f.IsHyperlink());
  EXPECT_TRUE(f.GetName().isEmpty());
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_FALSE(f.HasStyle(FontStyle::Italic));
  f.AddAllProperties();
  for (int32_t p = 1; p <= 11; ++p) EXPECT_TRUE(f.HasProperty(FontProperty(p))) << p;
}

TEST(FontFormattingTest, CopyRequestedFromTakesOnlyTheMarkedValues) {
  FontFormatting source;
  source.SetName(QStringLiteral("Serif"));
  source.SetSize(12);
  source.SetHyperlink(true);
  source.SetStyle(FontStyle::Underline, true);
  FontFormatting request;
  request.AddProperty(FontProperty::Name);
  request.AddProperty(FontProperty::Bold);
  request.AddProperty(FontProperty::Underline);
  request.SetStyle(FontStyle::Bold, true);
  request.CopyRequestedFrom(source);
  EXPECT_EQ(request.GetName(), QStringLiteral("Serif"));
  EXPECT_EQ(request.GetSize(), 0);
  EXPECT_FALSE(request.IsHyperlink());
  EXPECT_FALSE(request.HasStyle(FontStyle::Bold));
  EXPECT_TRUE(request.HasStyle(FontStyle::Underline));
  EXPECT_FALSE(request.HasProperty(FontProperty::Size));
}

TEST(FontFormattingTest, TheFreeFunctionsAskOnePropertyAndAnswerMixedAsUnknown) {
  CachedEditor editor;
  editor.font.SetName(QStringLiteral("Sans"));
  editor.font.SetSize(11);
  editor.font.SetStyle(FontStyle::Bold, true);
  editor.font.SetColor(Color::FromRgb(200, 0, 0));
  EXPECT_EQ(GetFontName(editor), QStringLiteral("Sans"));
  EXPECT_EQ(GetFontSize(editor), 11);
  EXPECT_TRUE(IsFontStyleActive(editor, FontStyle::Bold));
  EXPECT_FALSE(IsFontStyleActive(editor, FontStyle::Italic));
  EXPECT_TRUE(editor.IsCurrentColor(Color::FromRgb(200, 0, 0)));
  EXPECT_FALSE(editor.IsCurrentBackgroundColor(Color::FromRgb(200, 0, 0)));
  EXPECT_EQ(editor.exchanges, 6);

  editor.mixedFont = {FontProperty::Name, FontProperty::Size, FontProperty::Bold,
                      FontProperty::Color};
  EXPECT_EQ(GetFontName(editor), QString());
  EXPECT_EQ(GetFontSize(editor), 0);
  EXPECT_FALSE(IsFontStyleActive(editor, FontStyle::Bold));
  EXPECT_TRUE(editor.GetCurrentColor().IsNone());

  // No colour is ever the current one, even when the text has none.
  editor.mixedFont.clear();
  editor.font.SetColor(Color(Color::kNone));
  EXPECT_FALSE(editor.IsCurrentColor(Color(Color::kNone)));

  FontFormatting empty;
  editor.GetFontFormatting(empty);
  EXPECT_FALSE(empty.HasAnyProperty());
}

TEST(FontFormattingTest, TheSettersHandOverOneMarkedProperty) {
  CachedEditor editor;
  SetFontStyle(editor, FontStyle::Strikeout, false);
  EXPECT_TRUE(editor.applied.HasProperty(FontProperty::Strikeout));
  EXPECT_FALSE(editor.applied.HasStyle(FontStyle::Strikeout));
  SetFontName(editor, QStringLiteral("Mono"));
  EXPECT_EQ(editor.applied.GetName(), QStringLiteral("Mono"));
  SetFontSize(editor, 9);
  EXPECT_EQ(editor.applied.GetSize(), 9);
  SetFontColor(editor, Color::FromRgb(0, 0, 1));
  SetFontBackgroundColor(editor, Color::FromRgb(0, 1, 0));
  EXPECT_TRUE(editor.applied.HasProperty(FontProperty::BackgroundColor));
  EXPECT_FALSE(editor.applied.HasProperty(FontProperty::Color));
}

TEST(ParagraphFormattingTest, MergeFromTakesTheAbsoluteValuesButNeverTheDeltas) {
  ParagraphFormatting deltaOnly;
  deltaOnly.ChangeLeftIndent(12);
  deltaOnly.ChangeFirstIndent(-6);
  ParagraphFormatting target;
  target.MergeFrom(deltaOnly);
  EXPECT_FALSE(target.HasAnyProperty());
  EXPECT_EQ(target.GetLeftIndentDelta(), 0);

  ParagraphFormatting source;
  source.SetAlignment(3);
  source.SetFirstIndent(4);
  source.SetLeftIndent(10);
  source.SetLineSpacing(150);
  source.SetRightIndent(2);
  source.SetSpacingAfter(6);
  source.SetSpacingBefore(8);
  target.MergeFrom(source);
  EXPECT_EQ(target.GetAlignment(), 3);
  EXPECT_EQ(target.GetFirstIndent(), 4);
  EXPECT_EQ(target.GetLeftIndent(), 10);
  EXPECT_EQ(target.GetLineSpacing(), 150);
  EXPECT_EQ(target.GetRightIndent(), 2);
  EXPECT_EQ(target.GetSpacingAfter(), 6);
  EXPECT_EQ(target.GetSpacingBefore(), 8);
  for (int32_t p : {1, 2, 4, 6, 7, 8, 9}) EXPECT_TRUE(target.HasProperty(ParagraphProperty(p)));
  for (int32_t p : {3, 5}) EXPECT_FALSE(target.HasProperty(ParagraphProperty(p)));

  target.Clear();
  EXPECT_FALSE(target.HasAnyProperty());
  EXPECT_EQ(target.GetAlignment(), 0);
}

TEST(ParagraphFormattingTest, AlignmentIsAskedAndSetThroughTheFormatter) {
  CachedEditor editor;
  EXPECT_FALSE(IsParagraphAlignment(editor, 0));
  SetParagraphAlignment(editor, 2);
  EXPECT_TRUE(IsParagraphAlignment(editor, 2));
  EXPECT_FALSE(IsParagraphAlignment(editor, 3));
}

}  // namespace
}  // namespace Kestrin

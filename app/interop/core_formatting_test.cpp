/*
 * Checks that conversions between the library's character formatting and the program's font
 * objects touch only what is set. Targets start with non-default values, so an unwanted write
 * shows up as a change. One test applies formatting to a QFont and a text format, two convert the
 * font state in both directions, and the last maps alignments. The tests share nothing but the
 * NewFormatting helper.
 */
#include "interop/core_formatting.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextCharFormat>

#include "api/color.h"
#include "api/formatting.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

using FormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

FormattingPtr NewFormatting() { return FormattingPtr(CreateCharacterFormatting()); }

TEST(CoreFormattingTest, OnlySetPropertiesReachAFont) {
  QFont font(QStringLiteral("Serif"), 10);
  font.setBold(true);
  Color color = Color::FromRgb(1, 1, 1);

  // Neither property set here is applied by the formatting functions, so font and colour must come
  // out as they went in.
  const FormattingPtr subscriptOnly = NewFormatting();
  subscriptOnly->SetSubscript(true);
  subscriptOnly->SetBackgroundColor(*ToCoreColor(Color::FromRgb(9, 9, 9)));
  ApplyCharacterFormatting(*subscriptOnly, font, color);
  EXPECT_EQ(font, QFont(QStringLiteral("Serif"), 10, QFont::Bold));
  EXPECT_EQ(color, Color::FromRgb(1, 1, 1));

  const FormattingPtr all = NewFormatting();
  // A set false differs from an unset property: it has to clear the bold that the font still
  // carries from the start of the test.
  all->SetBold(false);
  all->SetColor(*ToCoreColor(Color::FromRgb(200, 0, 0)));
  all->SetFontName(*ToCoreString(QStringLiteral("Sans")));
  all->SetFontSize(static_cast<int16_t>(14));
  all->SetItalic(true);
  all->SetStrikeout(true);
  all->SetUnderline(true);
  ApplyCharacterFormatting(*all, font, color);
  EXPECT_FALSE(font.bold());
  EXPECT_EQ(font.family(), QStringLiteral("Sans"));
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_TRUE(font.italic() && font.strikeOut() && font.underline());
  EXPECT_EQ(color, Color::FromRgb(200, 0, 0));

  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  ApplyCharacterFormatting(*subscriptOnly, format);
  EXPECT_EQ(format.fontWeight(), QFont::Bold);
  EXPECT_FALSE(format.hasProperty(QTextFormat::BackgroundBrush));
  ApplyCharacterFormatting(*all, format);
  EXPECT_EQ(format.fontWeight(), QFont::Normal);
  EXPECT_EQ(format.foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Sans")});
  EXPECT_EQ(format.fontPointSize(), 14.0);
  EXPECT_TRUE(format.fontItalic() && format.fontStrikeOut() && format.fontUnderline());
}

TEST(CoreFormattingTest, FontStateRoundTripKeepsWhatIsKnown) {
  FontFormatting state;
  state.SetStyle(FontStyle::Bold, true);
  state.SetSize(12);
  const FormattingPtr formatting = NewFormatting();
  ToCharacterFormatting(state, *formatting);
  EXPECT_TRUE(formatting->GetBold() == KestrinCore::Nullable<bool>(true));
  EXPECT_TRUE(formatting->GetFontSize() == KestrinCore::Nullable<int16_t>(12));
  const FormattingPtr expected = NewFormatting();
  expected->SetBold(true);
  expected->SetFontSize(static_cast<int16_t>(12));
  // Comparing whole objects also catches an extra property that the two getters above would not
  // reveal.
  EXPECT_TRUE(formatting->Equals(*expected));

  FontFormatting back;
  ToFontFormatting(*formatting, back);
  // Only bold and size went in, so just two of the property values 1 to 11 may be known; the
  // streamed p tells which one failed.
  for (int p = 1; p <= 11; ++p) {
    const auto property = static_cast<FontProperty>(p);
    EXPECT_EQ(back.HasProperty(property), p == 2 || p == 7) << p;
  }
  EXPECT_TRUE(back.HasStyle(FontStyle::Bold));
  EXPECT_EQ(back.GetSize(), 12);

  // Unknown properties leave the target alone; a style known as off clears it.
  FontFormatting italicOff;
  italicOff.SetStyle(FontStyle::Italic, false);
  // The state applied next knows nothing of underline, so this value must survive, as must the
  // bold left by the first conversion.
  formatting->SetUnderline(true);
  ToCharacterFormatting(italicOff, *formatting);
  EXPECT_TRUE(formatting->GetItalic() == KestrinCore::Nullable<bool>(false));
  EXPECT_TRUE(formatting->GetUnderline() == KestrinCore::Nullable<bool>(true));
  EXPECT_TRUE(formatting->GetBold() == KestrinCore::Nullable<bool>(true));
}

TEST(CoreFormattingTest, ColoursBothWays) {
  FontFormatting state;
  state.SetColor(Color::FromRgb(10, 20, 30));
  // None is a known value in the font state but leaves the formatting's background unset, so on
  // the way back the property is not known at all.
  state.SetBackgroundColor(Color(Color::kNone));
  const FormattingPtr formatting = NewFormatting();
  ToCharacterFormatting(state, *formatting);
  EXPECT_TRUE(formatting->HasColor());
  EXPECT_FALSE(formatting->HasBackgroundColor());
  FontFormatting back;
  ToFontFormatting(*formatting, back);
  EXPECT_EQ(back.GetColor(), Color::FromRgb(10, 20, 30));
  EXPECT_FALSE(back.HasProperty(FontProperty::BackgroundColor));

  // The default colour's channels are black; the font state has it as the automatic colour.
  formatting->SetColor(*GetDefaultColor());
  formatting->SetBackgroundColor(*GetDefaultColor());
  FontFormatting automatic;
  ToFontFormatting(*formatting, automatic);
  // Known and none is a different result from unknown, so HasProperty is tested together with
  // IsNone.
  EXPECT_TRUE(automatic.HasProperty(FontProperty::Color) && automatic.GetColor().IsNone());
  EXPECT_TRUE(automatic.HasProperty(FontProperty::BackgroundColor) &&
              automatic.GetBackgroundColor().IsNone());
}

TEST(CoreFormattingTest, AlignmentKeepsCentreAndRightOnly) {
  using A = KestrinCore::ParagraphAlignment;
  EXPECT_EQ(ToVclAlignment(A::Left), Qt::AlignLeft);
  EXPECT_EQ(ToVclAlignment(A::Center), Qt::AlignHCenter);
  EXPECT_EQ(ToVclAlignment(A::Right), Qt::AlignRight);
  EXPECT_EQ(ToVclAlignment(A::Justify), Qt::AlignLeft);
  // A value cast from 7 is none of the four tested above and takes the fallback to left.
  EXPECT_EQ(ToVclAlignment(static_cast<A>(7)), Qt::AlignLeft);
}

}  // namespace
}  // namespace Kestrin

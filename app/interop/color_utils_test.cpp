/*
 * Pins the colour helpers to exact or narrowly bounded results, so a change in a rounding rule, a
 * threshold or a step size shows up as a failed expectation. The contrast tests go from the plain
 * ratio to the functions that search for a legible colour, and compare outcomes through
 * ColorContrastRatio itself. The arithmetic tests use channel values whose results can be worked
 * out by hand. Plain RGB inputs and none are used throughout, so no application palette is needed
 * here.
 */
#include "interop/color_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Kestrin {
namespace {

constexpr Color kBlack = Color::FromRgb(0, 0, 0);
constexpr Color kWhite = Color::FromRgb(255, 255, 255);
const Color kNone(Color::kNone);

TEST(ColorContrastTest, MeasuresAndAdjustsContrast) {
  EXPECT_NEAR(ColorContrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_TRUE(IsDarkColor(kBlack));
  EXPECT_FALSE(IsDarkColor(kWhite));
  // The limit sits between these two lines: 132 − 100 = 32 still counts as greyish, 133 − 100 = 33
  // does not.
  EXPECT_TRUE(IsGrayishColor(Color::FromRgb(100, 132, 100)));
  EXPECT_FALSE(IsGrayishColor(Color::FromRgb(100, 133, 100)));

  // Already at the minimum: unchanged; none on either side: unchanged.
  const Color grey = Color::FromRgb(0x76, 0x76, 0x76);
  // The measured ratio itself serves as the minimum, so the comparison has to accept equality; a
  // strict one would change the grey.
  const double reached = ColorContrastRatio(grey, kWhite);
  EXPECT_EQ(AdjustColorContrast(grey, kWhite, reached), grey);
  EXPECT_EQ(AdjustColorContrast(grey, kNone, 21), grey);
  // Black on black never gets there by brightening: white comes back.
  EXPECT_EQ(AdjustColorContrast(kBlack, kBlack, 21.5), kWhite);
  // On a dark background the search brightens step by step and stops at the first candidate that
  // reaches 4.5, so the test bounds the ratio instead of naming a colour.
  const Color adjusted = AdjustColorContrast(Color::FromRgb(40, 40, 90), kBlack, 4.5);
  EXPECT_GE(ColorContrastRatio(adjusted, kBlack), 4.5);
}

TEST(ColorContrastTest, BalancedContrastAsksLessOfGreysOnMidGrey) {
  // The channels spread over 200 − 30 = 170, far beyond greyish, so the balanced variant must give
  // the same result as the plain one.
  const Color red = Color::FromRgb(200, 30, 30);
  const Color midGrey = Color::FromRgb(119, 119, 119);
  EXPECT_EQ(EnsureColorContrastBalanced(red, midGrey), EnsureColorContrast(red, midGrey));
  const Color grey = Color::FromRgb(128, 128, 128);
  const Color balanced = EnsureColorContrastBalanced(grey, midGrey);
  const double best =
      std::max(ColorContrastRatio(kWhite, midGrey), ColorContrastRatio(kBlack, midGrey));
  EXPECT_LT(std::sqrt(best), 4.5);
  EXPECT_GE(ColorContrastRatio(balanced, midGrey), std::sqrt(best));
  // Staying under 4.5 shows that the search stopped at the lowered goal and did not go on to the
  // usual minimum.
  EXPECT_LT(ColorContrastRatio(balanced, midGrey), 4.5);
}

TEST(ColorContrastTest, LegibleColoursFallBackToWhiteOrBlack) {
  EXPECT_EQ(LegibleTextColor(Color::FromRgb(20, 20, 20), kBlack), kWhite);
  EXPECT_EQ(LegibleTextColor(Color::FromRgb(240, 240, 240), kWhite), kBlack);
  EXPECT_EQ(LegibleTextColor(kNone, kWhite), kNone);
  // Four steps of 0.1 at most: the last candidate even when it is not legible.
  const Color dim = Color::FromRgb(250, 250, 250);
  EXPECT_EQ(MakeTextColorLegible(dim, kWhite), DarkenTColor(dim, 0.4));
}

TEST(ColorArithmeticTest, BlendsShadesAndConverts) {
  // Per channel (30 × 0 + 70 × 255 + 50) div 100 = 17900 div 100 = 179.
  EXPECT_EQ(LightenColor(kBlack), Color::FromRgb(179, 179, 179));
  EXPECT_EQ(BlendColors(Color::FromRgb(10, 20, 30), kWhite, 100), Color::FromRgb(10, 20, 30));
  EXPECT_EQ(BlendColors(Color::FromRgb(10, 20, 30), kWhite, 0), kWhite);
  // 10 − 64 would be negative and stops at 0; the others give 100 − 64 = 36 and 200 − 64 = 136.
  EXPECT_EQ(ShadeColor(Color::FromRgb(10, 100, 200)), Color::FromRgb(0, 36, 136));
  // Truncated, not rounded: 0.2126 × 200 is 42.52.
  EXPECT_EQ(ColorToGray(Color::FromRgb(200, 0, 0)), Color::FromRgb(42, 42, 42));
  // The three weights add up to 1, so white has to survive the truncation; a floating-point sum
  // just below 255 would give 254.
  EXPECT_EQ(ColorToGray(kWhite), kWhite);
  // HLS luminance 120 × 1.5 = 180 of 240.
  EXPECT_EQ(ScaleColorLuminance(Color::FromRgb(128, 128, 128), 0.5, 0),
            Color::FromRgb(191, 191, 191));
  const LchColor red = ColorToLch(Color::FromRgb(255, 0, 0));
  EXPECT_NEAR(red.lightness, 53.24, 0.1);
  EXPECT_NEAR(red.chroma, 104.55, 0.1);
  EXPECT_NEAR(red.hue, 40.0, 0.1);
}

TEST(ColorArithmeticTest, WritesAndReadsCssRgb) {
  EXPECT_EQ(ColorToCssRgb(kNone), QString());
  EXPECT_EQ(ColorToCssRgb(Color::FromRgb(1, 2, 3)), QStringLiteral("rgb(1, 2, 3)"));
  struct Case {
    const char* text;
    Color color;
  };
  // The rows cover a missing, a single and a doubled space after the comma, tab and newline as
  // that space, the first of two matches, case sensitivity, and the cut to the low byte: 256 gives
  // 0, 257 gives 1, 511 gives 255.
  const Case cases[] = {
      {"rgb(1,2,3)", kNone},
      {"rgb(1, 2, 3)", Color::FromRgb(1, 2, 3)},
      {"x rgb(1,\t2,\n3) rgb(9, 9, 9)", Color::FromRgb(1, 2, 3)},
      {"rgb(1,  2, 3)", kNone},
      {"rgb(256, 257, 511)", Color::FromRgb(0, 1, 255)},
      {"RGB(1, 2, 3)", kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CssRgbToColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

}  // namespace
}  // namespace Kestrin

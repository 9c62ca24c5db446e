/*
 * Checks colour equality, contrast, lightness changes and parsing against fixed values, mostly
 * through the exported functions. The expected channels are exact, so a slip in a constant, in
 * rounding or in clamping can show as a difference of a single step. The special colours turn up
 * in several tests because they calculate as black, while equality keeps the empty one apart.
 */
#include "value_types/color_impl.h"
#include "api/object_deleter.h"

#include <memory>

#include <gtest/gtest.h>

#include "api/color.h"
#include "base/string_impl.h"

namespace KestrinCore {
namespace {

using OwnedColor = DestroyingPtr<Color>;

// Holds ints because GoogleTest and streams would show uint8_t values as characters.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
Rgb ChannelsOf(const Color& c) { return {c.GetRed(), c.GetGreen(), c.GetBlue()}; }
// GoogleTest picks this up to print the channels when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Equals is called on the implementation class. Casting to a reference throws std::bad_cast for
// any other kind of Color, so a wrong type fails the test instead of giving a null.
bool Same(const Color& a, const Color& b) { return dynamic_cast<const ColorImpl&>(a).Equals(b); }

TEST(ColorTest, EqualityOfSpecialAndOrdinaryColours) {
  OwnedColor black(CreateColor(0, 0, 0));
  OwnedColor red(CreateColor(255, 0, 0));
  // A clone keeps the kind, so it still equals the shared empty colour although it is a separate
  // object.
  OwnedColor emptyCopy(dynamic_cast<const ColorImpl*>(GetEmptyColor())->Clone());
  const Color& defaultColor = *GetDefaultColor();
  const Color& empty = *GetEmptyColor();
  EXPECT_TRUE(Same(defaultColor, *black));
  EXPECT_TRUE(Same(*black, defaultColor));
  // All channels are 0 on both sides, so only the kind can make these two differ.
  EXPECT_FALSE(Same(empty, *black));
  EXPECT_FALSE(Same(*black, empty));
  EXPECT_TRUE(Same(empty, *emptyCopy));
  EXPECT_FALSE(Same(defaultColor, empty));
  EXPECT_FALSE(Same(*red, *black));
  EXPECT_TRUE(emptyCopy->IsEmpty());
  EXPECT_NE(emptyCopy.get(), GetEmptyColor());
  EXPECT_EQ(GetDefaultColor(), GetDefaultColor());
  EXPECT_TRUE(GetDefaultColor()->IsDefault());
  EXPECT_FALSE(black->IsDefault() || black->IsEmpty());
}

TEST(ColorTest, ContrastAndLegibility) {
  OwnedColor black(CreateColor(0, 0, 0));
  OwnedColor white(CreateColor(255, 255, 255));
  OwnedColor grey(CreateColor(128, 128, 128));
  // Neighbouring greys on either side of the 4.5 limit against white: 118 gives about 4.54 and 119
  // about 4.48.
  OwnedColor legible(CreateColor(118, 118, 118));
  OwnedColor illegible(CreateColor(119, 119, 119));
  EXPECT_NEAR(ColorContrast(black.get(), white.get()), 21.0, 1e-12);
  EXPECT_NEAR(ColorContrast(white.get(), black.get()), 21.0, 1e-12);
  EXPECT_DOUBLE_EQ(ColorContrast(grey.get(), grey.get()), 1.0);
  EXPECT_NEAR(ColorContrast(grey.get(), white.get()), 3.95, 0.01);
  EXPECT_NEAR(ColorContrast(legible.get(), white.get()), 4.54, 0.01);
  EXPECT_TRUE(IsTextColorLegible(white.get(), legible.get()));
  EXPECT_FALSE(IsTextColorLegible(white.get(), illegible.get()));
  EXPECT_NEAR(ColorLuminance(white.get()), 1.0, 1e-12);
  // The default colour and a null both calculate as black.
  EXPECT_DOUBLE_EQ(ColorLuminance(GetDefaultColor()), 0.0);
  EXPECT_DOUBLE_EQ(ColorLuminance(nullptr), 0.0);
}

TEST(ColorTest, BrightenAndDarkenReferenceValues) {
  struct Case {
    Rgb input;
    bool brighten;
    double amount;
    Rgb expected;
  };
  // For black brightened by 0.1, the lightness 0.1 cubed is 0.001 in linear light, and 0.001 *
  // 12.92 * 255 = 3.29 rounds to 3. Amounts of 1.0 show the two ends: brightening reaches white
  // through clamping, while darkening a strong colour leaves a remainder of it. In the last row a
  // negative amount brightens to the same result as darkening red by 0.1.
  const Case cases[] = {
      {{255, 255, 255}, false, 0.1, {222, 222, 222}},
      {{255, 255, 255}, false, 0.4, {128, 128, 128}},
      {{0, 0, 0}, true, 0.1, {3, 3, 3}},
      {{255, 0, 0}, true, 0.1, {255, 70, 54}},
      {{255, 0, 0}, false, 0.1, {217, 0, 0}},
      {{255, 255, 255}, true, 0.3, {255, 255, 255}},
      {{0, 0, 0}, false, 0.3, {0, 0, 0}},
      {{128, 128, 128}, false, 1.0, {0, 0, 0}},
      {{255, 0, 0}, false, 1.0, {16, 0, 0}},
      {{0, 0, 255}, false, 1.0, {30, 0, 95}},
      {{255, 0, 0}, true, 1.0, {255, 255, 255}},
      {{0, 0, 255}, true, 1.0, {255, 255, 255}},
      {{0, 128, 0}, true, 1.0, {255, 255, 255}},
      {{77, 77, 77}, true, 1.0, {255, 255, 255}},
      {{12, 34, 56}, true, 0.0, {12, 34, 56}},
      {{255, 0, 0}, true, -0.1, {217, 0, 0}},
  };
  for (const Case& c : cases) {
    OwnedColor input(CreateColor(c.input.red, c.input.green, c.input.blue));
    OwnedColor result(c.brighten ? BrightenColor(input.get(), c.amount)
                                 : DarkenColor(input.get(), c.amount));
    ASSERT_TRUE(result);
    EXPECT_EQ(ChannelsOf(*result), c.expected)
        << c.input << (c.brighten ? " brightened by " : " darkened by ") << c.amount;
    // Holds for the black results too: channels of 0 do not make a colour special.
    EXPECT_FALSE(result->IsDefault() || result->IsEmpty());
  }
  // An amount of 0 copies only the channels, so the empty colour comes back as ordinary black.
  OwnedColor fromSpecial(BrightenColor(GetEmptyColor(), 0.0));
  EXPECT_FALSE(fromSpecial->IsEmpty());
  EXPECT_EQ(ChannelsOf(*fromSpecial), (Rgb{0, 0, 0}));
}

TEST(ColorTest, ParseColorStringGivesOpaqueColoursOrTheEmptyColour) {
  struct Case {
    const char* text;
    bool empty;
    Rgb expected;
  };
  // In the short form each digit is doubled, so #F0a is FF, 00, AA, or 255, 0, 170. The hsl row
  // gives a green of 2 * 0.25 * 255 = 127.5, expected as 128.
  const Case cases[] = {
      {" #F0a ", false, {255, 0, 170}},
      {"#12345", true, {}},
      {"transparent", true, {}},
      {"White", false, {255, 255, 255}},
      {"rgba(10, 20, 30, 0.5)", false, {10, 20, 30}},
      {"rgba(10, 20, 30, 0)", true, {}},
      {"hsl(120, 100%, 25%)", false, {0, 128, 0}},
      {"nocolour", true, {}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    StringImpl text(c.text);
    OwnedColor color(ParseColorString(text));
    ASSERT_TRUE(color);
    EXPECT_EQ(color->IsEmpty(), c.empty) << c.text;
    // Rows that expect the empty colour leave their channels at {}, so there is nothing to
    // compare.
    if (!c.empty) {
      EXPECT_EQ(ChannelsOf(*color), c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace KestrinCore

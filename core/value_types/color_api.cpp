// The exported colour functions. No exception leaves them: a colour that cannot be made is null.
#include <string>

#include "api/color.h"
#include "base/boundary_guard.h"
#include "value_types/color_impl.h"
#include "value_types/css_color.h"

using namespace KestrinCore;

namespace {

// Lets the functions below take null. It counts as the empty colour, whose channels are 0, so it
// calculates as black.
const Color& OrEmpty(const Color* color) { return color ? *color : EmptyColor(); }

}  // namespace

extern "C" {

// Gives a new object that the caller has to destroy, unlike the two getters below, which return
// shared ones.
Color* CreateColor(uint8_t red, uint8_t green, uint8_t blue) {
  return Guard("CreateColor", nullptr, [&]() -> Color* { return new ColorImpl(red, green, blue); });
}

const Color* GetDefaultColor() {
  return Guard("GetDefaultColor", nullptr, [&]() -> const Color* { return &DefaultColor(); });
}

const Color* GetEmptyColor() {
  return Guard("GetEmptyColor", nullptr, [&]() -> const Color* { return &EmptyColor(); });
}

Color* ParseColorString(const String& text) {
  return Guard("ParseColorString", nullptr,
               [&]() -> Color* { return ParseCssColor(std::string(text.c_str())); });
}

double ColorLuminance(const Color* color) {
  return Guard("ColorLuminance", 0, [&]() -> double { return Luminance(OrEmpty(color)); });
}

// The 1 handed to Guard is the ratio of two equal colours, the lowest that Contrast gives.
double ColorContrast(const Color* color1, const Color* color2) {
  return Guard("ColorContrast", 1,
               [&]() -> double { return Contrast(OrEmpty(color1), OrEmpty(color2)); });
}

// A ratio of exactly 4.5 is legible. Two nulls have the ratio 1 and are not.
bool IsTextColorLegible(const Color* background, const Color* text) {
  constexpr double kLegibleContrast = 4.5;
  return Guard("IsTextColorLegible", false, [&]() -> bool {
    return Contrast(OrEmpty(background), OrEmpty(text)) >= kLegibleContrast;
  });
}

Color* BrightenColor(const Color* color, double amount) {
  return Guard("BrightenColor", nullptr,
               [&]() -> Color* { return ShiftLightness(OrEmpty(color), amount); });
}

// Darkening is brightening by the negated amount, so a negative amount brightens. The amount is a
// step in OKLab lightness, where white is about 1, and not a percentage.
Color* DarkenColor(const Color* color, double amount) {
  return Guard("DarkenColor", nullptr,
               [&]() -> Color* { return ShiftLightness(OrEmpty(color), -amount); });
}

}  // extern "C"

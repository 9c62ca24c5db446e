// The exported colour functions. No exception leaves them: a colour that cannot be made is null.
#include <string>

#include "api/color.h"
#include "value_types/color_impl.h"
#include "value_types/css_color.h"

using namespace KestrinCore;

namespace {

const Color& OrEmpty(const Color* color) { return color ? *color : EmptyColor(); }

}  // namespace

extern "C" {

Color* CreateColor(uint8_t red, uint8_t green, uint8_t blue) {
  try {
    return new ColorImpl(red, green, blue);
  } catch (...) {
    return nullptr;
  }
}

const Color* GetDefaultColor() {
  try {
    return &DefaultColor();
  } catch (...) {
    return nullptr;
  }
}

const Color* GetEmptyColor() {
  try {
    return &EmptyColor();
  } catch (...) {
    return nullptr;
  }
}

Color* ParseColorString(const String* text) {
  try {
    return ParseCssColor(text ? std::string(text->c_str()) : std::string());
  } catch (...) {
    return nullptr;
  }
}

double ColorLuminance(const Color* color) {
  try {
    return Luminance(OrEmpty(color));
  } catch (...) {
    return 0;
  }
}

double ColorContrast(const Color* color1, const Color* color2) {
  try {
    return Contrast(OrEmpty(color1), OrEmpty(color2));
  } catch (...) {
    return 1;
  }
}

bool IsTextColorLegible(const Color* background, const Color* text) {
  constexpr double kLegibleContrast = 4.5;
  try {
    return Contrast(OrEmpty(background), OrEmpty(text)) >= kLegibleContrast;
  } catch (...) {
    return false;
  }
}

Color* BrightenColor(const Color* color, double amount) {
  try {
    return ShiftLightness(OrEmpty(color), amount);
  } catch (...) {
    return nullptr;
  }
}

Color* DarkenColor(const Color* color, double amount) {
  try {
    return ShiftLightness(OrEmpty(color), -amount);
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"

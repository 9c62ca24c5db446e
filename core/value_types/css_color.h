// Colour texts of CSS: names, "#rgb", "#rrggbb" and the rgb(), rgba(), hsl() and hsla()
// functions, as they occur in "style" attributes and text style definitions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace KestrinCore {

class Color;

struct ColorStruct {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  float alpha = 1.0f;   // 0 transparent to 1 opaque
  bool invalid = true;  // the text was no colour
};

struct NamedCssColor {
  std::string_view name;
  ColorStruct color;
};

// "transparent" and the 147 colour keywords, sorted by name.
std::span<const NamedCssColor> NamedCssColors();

// Reads a colour text; spaces (U+0020 only) are ignored anywhere and letter case does not
// matter. Text that is no colour gives a ColorStruct with the invalid flag set; never throws.
ColorStruct ParseCssColorStruct(const std::string& text);

// A new colour that the caller destroys: the colour of the text when it is one and not fully
// transparent (any other alpha is dropped), else a copy of the empty colour.
Color* ParseCssColor(const std::string& text);

// "#" and red, green and blue as two upper-case hexadecimal digits each, as in "#0A80FF".
std::string ToHexColorString(const Color& color);

// A new copy of any colour, the default and the empty colour included; the caller destroys it.
Color* CopyColor(const Color& color);

}  // namespace KestrinCore

/*
 * Turns CSS colour texts into ColorStruct values and Color objects, and writes a Color back as
 * hexadecimal text. ParseCssColorStruct strips spaces and lowers the case once, then tries the
 * name table, the "#" form and the function form in that order, so the helpers compare against
 * plain lower-case text. A text that is no colour travels upward as the invalid flag, and
 * ParseCssColor turns that into a copy of the empty colour. The name table is constant and checked
 * while compiling, so parsing keeps no state between calls.
 */
#include "value_types/css_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

#include "api/color.h"
#include "api/mixins.h"

namespace KestrinCore {

namespace {

// The last member must be given as false, because a ColorStruct starts out invalid.
constexpr ColorStruct Opaque(uint8_t red, uint8_t green, uint8_t blue) {
  return ColorStruct{red, green, blue, 1.0f, false};
}

// The lookup is exact, so both spellings of a grey ("gray" and "grey") need an entry of their own.
// The size is fixed by hand: an extra entry does not compile, and a missing one leaves an empty
// name at the end, which the sort check rejects.
constexpr std::array<NamedCssColor, 148> kNamedColors = {{
    {"aliceblue", Opaque(0xF0, 0xF8, 0xFF)},
    {"antiquewhite", Opaque(0xFA, 0xEB, 0xD7)},
    {"aqua", Opaque(0x00, 0xFF, 0xFF)},
    {"aquamarine", Opaque(0x7F, 0xFF, 0xD4)},
    {"azure", Opaque(0xF0, 0xFF, 0xFF)},
    {"beige", Opaque(0xF5, 0xF5, 0xDC)},
    {"bisque", Opaque(0xFF, 0xE4, 0xC4)},
    {"black", Opaque(0x00, 0x00, 0x00)},
    {"blanchedalmond", Opaque(0xFF, 0xEB, 0xCD)},
    {"blue", Opaque(0x00, 0x00, 0xFF)},
    {"blueviolet", Opaque(0x8A, 0x2B, 0xE2)},
    {"brown", Opaque(0xA5, 0x2A, 0x2A)},
    {"burlywood", Opaque(0xDE, 0xB8, 0x87)},
    {"cadetblue", Opaque(0x5F, 0x9E, 0xA0)},
    {"chartreuse", Opaque(0x7F, 0xFF, 0x00)},
    {"chocolate", Opaque(0xD2, 0x69, 0x1E)},
    {"coral", Opaque(0xFF, 0x7F, 0x50)},
    {"cornflowerblue", Opaque(0x64, 0x95, 0xED)},
    {"cornsilk", Opaque(0xFF, 0xF8, 0xDC)},
    {"crimson", Opaque(0xDC, 0x14, 0x3C)},
    {"cyan", Opaque(0x00, 0xFF, 0xFF)},
    {"darkblue", Opaque(0x00, 0x00, 0x8B)},
    {"darkcyan", Opaque(0x00, 0x8B, 0x8B)},
    {"darkgoldenrod", Opaque(0xB8, 0x86, 0x0B)},
    {"darkgray", Opaque(0xA9, 0xA9, 0xA9)},
    {"darkgreen", Opaque(0x00, 0x64, 0x00)},
    {"darkgrey", Opaque(0xA9, 0xA9, 0xA9)},
    {"darkkhaki", Opaque(0xBD, 0xB7, 0x6B)},
    {"darkmagenta", Opaque(0x8B, 0x00, 0x8B)},
    {"darkolivegreen", Opaque(0x55, 0x6B, 0x2F)},
    {"darkorange", Opaque(0xFF, 0x8C, 0x00)},
    {"darkorchid", Opaque(0x99, 0x32, 0xCC)},
    {"darkred", Opaque(0x8B, 0x00, 0x00)},
    {"darksalmon", Opaque(0xE9, 0x96, 0x7A)},
    {"darkseagreen", Opaque(0x8F, 0xBC, 0x8F)},
    {"darkslateblue", Opaque(0x48, 0x3D, 0x8B)},
    {"darkslategray", Opaque(0x2F, 0x4F, 0x4F)},
    {"darkslategrey", Opaque(0x2F, 0x4F, 0x4F)},
    {"darkturquoise", Opaque(0x00, 0xCE, 0xD1)},
    {"darkviolet", Opaque(0x94, 0x00, 0xD3)},
    {"deeppink", Opaque(0xFF, 0x14, 0x93)},
    {"deepskyblue", Opaque(0x00, 0xBF, 0xFF)},
    {"dimgray", Opaque(0x69, 0x69, 0x69)},
    {"dimgrey", Opaque(0x69, 0x69, 0x69)},
    {"dodgerblue", Opaque(0x1E, 0x90, 0xFF)},
    {"firebrick", Opaque(0xB2, 0x22, 0x22)},
    {"floralwhite", Opaque(0xFF, 0xFA, 0xF0)},
    {"forestgreen", Opaque(0x22, 0x8B, 0x22)},
    {"fuchsia", Opaque(0xFF, 0x00, 0xFF)},
    {"gainsboro", Opaque(0xDC, 0xDC, 0xDC)},
    {"ghostwhite", Opaque(0xF8, 0xF8, 0xFF)},
    {"gold", Opaque(0xFF, 0xD7, 0x00)},
    {"goldenrod", Opaque(0xDA, 0xA5, 0x20)},
    {"gray", Opaque(0x80, 0x80, 0x80)},
    {"green", Opaque(0x00, 0x80, 0x00)},
    {"greenyellow", Opaque(0xAD, 0xFF, 0x2F)},
    {"grey", Opaque(0x80, 0x80, 0x80)},
    {"honeydew", Opaque(0xF0, 0xFF, 0xF0)},
    {"hotpink", Opaque(0xFF, 0x69, 0xB4)},
    {"indianred", Opaque(0xCD, 0x5C, 0x5C)},
    {"indigo", Opaque(0x4B, 0x00, 0x82)},
    {"ivory", Opaque(0xFF, 0xFF, 0xF0)},
    {"khaki", Opaque(0xF0, 0xE6, 0x8C)},
    {"lavender", Opaque(0xE6, 0xE6, 0xFA)},
    {"lavenderblush", Opaque(0xFF, 0xF0, 0xF5)},
    {"lawngreen", Opaque(0x7C, 0xFC, 0x00)},
    {"lemonchiffon", Opaque(0xFF, 0xFA, 0xCD)},
    {"lightblue", Opaque(0xAD, 0xD8, 0xE6)},
    {"lightcoral", Opaque(0xF0, 0x80, 0x80)},
    {"lightcyan", Opaque(0xE0, 0xFF, 0xFF)},
    {"lightgoldenrodyellow", Opaque(0xFA, 0xFA, 0xD2)},
    {"lightgray", Opaque(0xD3, 0xD3, 0xD3)},
    {"lightgreen", Opaque(0x90, 0xEE, 0x90)},
    {"lightgrey", Opaque(0xD3, 0xD3, 0xD3)},
    {"lightpink", Opaque(0xFF, 0xB6, 0xC1)},
    {"lightsalmon", Opaque(0xFF, 0xA0, 0x7A)},
    {"lightseagreen", Opaque(0x20, 0xB2, 0xAA)},
    {"lightskyblue", Opaque(0x87, 0xCE, 0xFA)},
    {"lightslategray", Opaque(0x77, 0x88, 0x99)},
    {"lightslategrey", Opaque(0x77, 0x88, 0x99)},
    {"lightsteelblue", Opaque(0xB0, 0xC4, 0xDE)},
    {"lightyellow", Opaque(0xFF, 0xFF, 0xE0)},
    {"lime", Opaque(0x00, 0xFF, 0x00)},
    {"limegreen", Opaque(0x32, 0xCD, 0x32)},
    {"linen", Opaque(0xFA, 0xF0, 0xE6)},
    {"magenta", Opaque(0xFF, 0x00, 0xFF)},
    {"maroon", Opaque(0x80, 0x00, 0x00)},
    {"mediumaquamarine", Opaque(0x66, 0xCD, 0xAA)},
    {"mediumblue", Opaque(0x00, 0x00, 0xCD)},
    {"mediumorchid", Opaque(0xBA, 0x55, 0xD3)},
    {"mediumpurple", Opaque(0x93, 0x70, 0xDB)},
    {"mediumseagreen", Opaque(0x3C, 0xB3, 0x71)},
    {"mediumslateblue", Opaque(0x7B, 0x68, 0xEE)},
    {"mediumspringgreen", Opaque(0x00, 0xFA, 0x9A)},
    {"mediumturquoise", Opaque(0x48, 0xD1, 0xCC)},
    {"mediumvioletred", Opaque(0xC7, 0x15, 0x85)},
    {"midnightblue", Opaque(0x19, 0x19, 0x70)},
    {"mintcream", Opaque(0xF5, 0xFF, 0xFA)},
    {"mistyrose", Opaque(0xFF, 0xE4, 0xE1)},
    {"moccasin", Opaque(0xFF, 0xE4, 0xB5)},
    {"navajowhite", Opaque(0xFF, 0xDE, 0xAD)},
    {"navy", Opaque(0x00, 0x00, 0x80)},
    {"oldlace", Opaque(0xFD, 0xF5, 0xE6)},
    {"olive", Opaque(0x80, 0x80, 0x00)},
    {"olivedrab", Opaque(0x6B, 0x8E, 0x23)},
    {"orange", Opaque(0xFF, 0xA5, 0x00)},
    {"orangered", Opaque(0xFF, 0x45, 0x00)},
    {"orchid", Opaque(0xDA, 0x70, 0xD6)},
    {"palegoldenrod", Opaque(0xEE, 0xE8, 0xAA)},
    {"palegreen", Opaque(0x98, 0xFB, 0x98)},
    {"paleturquoise", Opaque(0xAF, 0xEE, 0xEE)},
    {"palevioletred", Opaque(0xDB, 0x70, 0x93)},
    {"papayawhip", Opaque(0xFF, 0xEF, 0xD5)},
    {"peachpuff", Opaque(0xFF, 0xDA, 0xB9)},
    {"peru", Opaque(0xCD, 0x85, 0x3F)},
    {"pink", Opaque(0xFF, 0xC0, 0xCB)},
    {"plum", Opaque(0xDD, 0xA0, 0xDD)},
    {"powderblue", Opaque(0xB0, 0xE0, 0xE6)},
    {"purple", Opaque(0x80, 0x00, 0x80)},
    {"red", Opaque(0xFF, 0x00, 0x00)},
    {"rosybrown", Opaque(0xBC, 0x8F, 0x8F)},
    {"royalblue", Opaque(0x41, 0x69, 0xE1)},
    {"saddlebrown", Opaque(0x8B, 0x45, 0x13)},
    {"salmon", Opaque(0xFA, 0x80, 0x72)},
    {"sandybrown", Opaque(0xF4, 0xA4, 0x60)},
    {"seagreen", Opaque(0x2E, 0x8B, 0x57)},
    {"seashell", Opaque(0xFF, 0xF5, 0xEE)},
    {"sienna", Opaque(0xA0, 0x52, 0x2D)},
    {"silver", Opaque(0xC0, 0xC0, 0xC0)},
    {"skyblue", Opaque(0x87, 0xCE, 0xEB)},
    {"slateblue", Opaque(0x6A, 0x5A, 0xCD)},
    {"slategray", Opaque(0x70, 0x80, 0x90)},
    {"slategrey", Opaque(0x70, 0x80, 0x90)},
    {"snow", Opaque(0xFF, 0xFA, 0xFA)},
    {"springgreen", Opaque(0x00, 0xFF, 0x7F)},
    {"steelblue", Opaque(0x46, 0x82, 0xB4)},
    {"tan", Opaque(0xD2, 0xB4, 0x8C)},
    {"teal", Opaque(0x00, 0x80, 0x80)},
    {"thistle", Opaque(0xD8, 0xBF, 0xD8)},
    {"tomato", Opaque(0xFF, 0x63, 0x47)},
    {"transparent", ColorStruct{0, 0, 0, 0.0f, false}},
    {"turquoise", Opaque(0x40, 0xE0, 0xD0)},
    {"violet", Opaque(0xEE, 0x82, 0xEE)},
    {"wheat", Opaque(0xF5, 0xDE, 0xB3)},
    {"white", Opaque(0xFF, 0xFF, 0xFF)},
    {"whitesmoke", Opaque(0xF5, 0xF5, 0xF5)},
    {"yellow", Opaque(0xFF, 0xFF, 0x00)},
    {"yellowgreen", Opaque(0x9A, 0xCD, 0x32)},
}};

// The comparison is strict, so a name entered twice fails as well as one out of order.
constexpr bool IsSortedByName() {
  for (size_t i = 1; i < kNamedColors.size(); ++i) {
    if (!(kNamedColors[i - 1].name < kNamedColors[i].name)) return false;
  }
  return true;
}
static_assert(IsSortedByName(), "the colour names must stay sorted for the binary search");

// Relies on the member defaults of ColorStruct, where invalid is true.
constexpr ColorStruct kInvalid{};
constexpr float kMaxChannel = 255.0f;
constexpr float kPercent = 100.0f;
constexpr float kFullCircle = 360.0f;
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;
constexpr size_t kShortHexLength = 4;  // "#" and three digits
constexpr size_t kLongHexLength = 7;   // "#" and six digits
constexpr long long kShortHexLimit = 0xFFF;
constexpr long long kLongHexLimit = 0xFFFFFF;
constexpr uint8_t kDigitToChannel = 17;  // a single hexadecimal digit d stands for dd

// Gives a pointer into the constant table, which stays valid for the whole run, or null when no
// entry has exactly this name.
const ColorStruct* FindNamedColor(std::string_view name) {
  const auto it = std::lower_bound(
      kNamedColors.begin(), kNamedColors.end(), name,
      [](const NamedCssColor& entry, std::string_view key) { return entry.name < key; });
  // lower_bound finds the first entry that is not less than the key, which need not be equal:
  // "redd" lands on "rosybrown", and "zzz" lands on the end, which must not be read.
  if (it == kNamedColors.end() || it->name != name) return nullptr;
  return &it->color;
}

// Limits the value before the cast, since converting a float outside the range of uint8_t is
// undefined. The cast drops the fraction (254.9 gives 254), so callers that want the nearest
// channel round first.
uint8_t ClampToChannel(float value) {
  // NaN falls through to 0.
  if (value > kMaxChannel) return 255;
  if (value > 0.0f) return static_cast<uint8_t>(value);
  return 0;
}

// Keeps alpha, saturation and lightness within 0 to 1. NaN fails both comparisons and gives 0.
float ClampToFraction(float value) {
  if (value > 1.0f) return 1.0f;
  if (value > 0.0f) return value;
  return 0.0f;
}

// An argument can be empty, as the first one in "rgb(,2,3)", and back() must not be called on an
// empty string.
bool EndsWithPercent(const std::string& text) { return !text.empty() && text.back() == '%'; }

// strtof stops at the first character that does not belong to the number, so a closing "%" needs
// no removal, and text without a number gives 0. It also accepts "inf" and "nan", which the
// callers have to cope with.
float ReadFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// A channel is a percentage of 255 or a whole number; a fractional part of a number is ignored.
uint8_t ReadChannel(const std::string& text) {
  // "50%" gives 0.5 * 255 = 127.5, which rounds to 128; "200%" gives 510 and is limited to 255.
  if (EndsWithPercent(text)) {
    return ClampToChannel(std::round(ReadFloat(text) / kPercent * kMaxChannel));
  }
  // "12.9" stops at the point and gives 12. A number too large for long long comes back as its
  // limit, so the clamp still yields 0 or 255.
  const long long value = std::strtoll(text.c_str(), nullptr, kDecimalBase);
  return static_cast<uint8_t>(std::clamp<long long>(value, 0, 255));
}

// Without a percent sign the number itself is the fraction: "0.5" and "50%" both give 0.5, while
// "7" is limited to 1.
float ReadFraction(const std::string& text) {
  const float value = ReadFloat(text);
  return ClampToFraction(EndsWithPercent(text) ? value / kPercent : value);
}

// The CSS Color Module Level 3 step from hue to one channel.
float HueToChannel(float m1, float m2, float x) {
  // One step is enough, because FromHsl passes a hue from 0 to 1 shifted by at most a third of a
  // turn.
  if (x < 0.0f) {
    x += 1.0f;
  } else if (x > 1.0f) {
    x -= 1.0f;
  }
  // Over one turn the channel climbs from m1 to m2 in the first sixth, holds m2 up to a half,
  // falls back by two thirds and then stays at m1. The tests run in ascending order, so each one
  // may assume that the earlier ones failed.
  if (x * 6.0f < 1.0f) return m1 + (m2 - m1) * x * 6.0f;
  if (x * 2.0f < 1.0f) return m2;
  if (x * 3.0f < 2.0f) return m1 + (m2 - m1) * (2.0f / 3.0f - x) * 6.0f;
  return m1;
}

// Brings a hue (in turns) into 0 to 1 the way repeatedly adding or taking away one turn would,
// without looping over huge values: a whole number of turns above 1 stays 1.
float NormalizeHue(float h) {
  // A hue of 480 degrees arrives as 1.333 turns and becomes 0.333. At 720 degrees the remainder of
  // 2 turns is 0, which is set to 1. Exactly 1 is not touched at all.
  if (h > 1.0f) {
    h = std::fmod(h, 1.0f);
    if (h == 0.0f) h = 1.0f;
  } else if (h < 0.0f) {
    // fmod keeps the sign of its first argument, so -240 degrees stays at -0.667 turns until one
    // turn is added, giving 0.333.
    h = std::fmod(h, 1.0f);
    if (h < 0.0f) h += 1.0f;
  }
  return h;
}

// Needs at least three arguments, which FromFunction has checked. The alpha is already a fraction,
// so "hsl" and "hsla" share this path.
ColorStruct FromHsl(const std::vector<std::string>& args, float alpha) {
  const float turns = ReadFloat(args[0]) / kFullCircle;
  // Catches "inf", "nan" and numbers too large for a float before NormalizeHue, where fmod of an
  // infinity would give NaN.
  if (!std::isfinite(turns)) return kInvalid;
  const float h = NormalizeHue(turns);
  const float s = ReadFraction(args[1]);
  const float l = ReadFraction(args[2]);
  // m1 and m2 are the lowest and highest channel values. For "hsl(240, 100%, 75%)" m2 is 0.75 + 1
  // - 0.75 = 1 and m1 is 1.5 - 1 = 0.5, so red and green become 128 and blue 255. With a
  // saturation of 0 both equal the lightness, which gives a grey.
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  const float third = 1.0f / 3.0f;
  ColorStruct color;
  // Red, green and blue read the same curve a third of a turn apart.
  color.red = ClampToChannel(std::round(HueToChannel(m1, m2, h + third) * kMaxChannel));
  color.green = ClampToChannel(std::round(HueToChannel(m1, m2, h) * kMaxChannel));
  color.blue = ClampToChannel(std::round(HueToChannel(m1, m2, h - third) * kMaxChannel));
  color.alpha = alpha;
  color.invalid = false;
  return color;
}

// Expects text that begins with "#"; only its total length decides between the short and the long
// form.
ColorStruct FromHex(const std::string& text) {
  const std::string digits = text.substr(1);
  // strtoll stops at the first character that is no hexadecimal digit, so "#zzz" reads as 0 and
  // gives black.
  const long long value = std::strtoll(digits.c_str(), nullptr, kHexBase);
  ColorStruct color;
  if (text.size() == kShortHexLength) {
    // strtoll accepts a sign, so "#-12" has the right length but reads as -18 and is turned away
    // here.
    if (value < 0 || value > kShortHexLimit) return kInvalid;
    // Multiplying by 17 doubles the digit: "#f0a" gives 15 * 17 = 255, then 0, then 10 * 17 = 170,
    // the same as "#ff00aa".
    color.red = static_cast<uint8_t>(((value >> 8) & 0xF) * kDigitToChannel);
    color.green = static_cast<uint8_t>(((value >> 4) & 0xF) * kDigitToChannel);
    color.blue = static_cast<uint8_t>((value & 0xF) * kDigitToChannel);
  } else if (text.size() == kLongHexLength) {
    if (value < 0 || value > kLongHexLimit) return kInvalid;
    // "#0a80ff" splits into 0x0a = 10, 0x80 = 128 and 0xff = 255.
    color.red = static_cast<uint8_t>((value >> 16) & 0xFF);
    color.green = static_cast<uint8_t>((value >> 8) & 0xFF);
    color.blue = static_cast<uint8_t>(value & 0xFF);
  } else {
    return kInvalid;
  }
  color.alpha = 1.0f;
  color.invalid = false;
  return color;
}

// The arguments between the parentheses, split at ","; a final "," adds no empty argument.
std::vector<std::string> SplitArguments(const std::string& inner) {
  std::vector<std::string> args;
  size_t start = 0;
  // The loop ends once start reaches the end of the text, so "1,2,3," gives three arguments and an
  // empty text none. A comma earlier on does leave an empty argument: "1,,3" gives three.
  while (start < inner.size()) {
    const size_t comma = inner.find(',', start);
    if (comma == std::string::npos) {
      args.push_back(inner.substr(start));
      break;
    }
    args.push_back(inner.substr(start, comma - start));
    start = comma + 1;
  }
  return args;
}

ColorStruct FromFunction(const std::string& text) {
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  // The first ")" has to be the last character, which rejects both "rgb(1,2,3)x" and nested
  // parentheses. For an empty text size() - 1 wraps round to npos and equals close, but the
  // missing "(" has already rejected it.
  if (open == std::string::npos || close != text.size() - 1) return kInvalid;
  const std::string name = text.substr(0, open);
  // The last character is the first ")", so the "(" comes before it.
  const std::vector<std::string> args = SplitArguments(text.substr(open + 1, close - open - 1));
  // Name and argument count must agree: "rgb" with four arguments or "rgba" with three is no
  // colour.
  if ((name == "rgb" && args.size() == 3) || (name == "rgba" && args.size() == 4)) {
    ColorStruct color;
    color.red = ReadChannel(args[0]);
    color.green = ReadChannel(args[1]);
    color.blue = ReadChannel(args[2]);
    color.alpha = args.size() == 4 ? ReadFraction(args[3]) : 1.0f;
    color.invalid = false;
    return color;
  }
  if ((name == "hsl" && args.size() == 3) || (name == "hsla" && args.size() == 4)) {
    return FromHsl(args, args.size() == 4 ? ReadFraction(args[3]) : 1.0f);
  }
  return kInvalid;
}

}  // namespace

// The span refers to the constant table itself, so it stays valid and nothing is copied.
std::span<const NamedCssColor> NamedCssColors() { return kNamedColors; }

ColorStruct ParseCssColorStruct(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    // Handles just the ASCII letters, so the result does not depend on the locale and bytes of
    // UTF-8 text pass unchanged.
    s.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  // No name begins with "#" or holds a parenthesis, so the three forms cannot be confused. An
  // empty text matches none of them and comes back invalid from FromFunction.
  if (const ColorStruct* named = FindNamedColor(s)) return *named;
  if (!s.empty() && s[0] == '#') return FromHex(s);
  return FromFunction(s);
}

Color* ParseCssColor(const std::string& text) {
  const ColorStruct parsed = ParseCssColorStruct(text);
  // The fractions are limited to 0 and above, so "rgba(1,2,3,-1)" counts as fully transparent too.
  // The empty colour is copied because the caller destroys what it gets.
  if (parsed.invalid || parsed.alpha == 0.0f) return CopyColor(*GetEmptyColor());
  Color* color = CreateColor(parsed.red, parsed.green, parsed.blue);
  if (color == nullptr) throw std::bad_alloc();
  return color;
}

// Reads just the three channels, so an alpha is not part of the text.
std::string ToHexColorString(const Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (const uint8_t channel : {color.GetRed(), color.GetGreen(), color.GetBlue()}) {
    // The upper four bits come first: 10 is 0x0A and gives "0" and then "A".
    text.push_back(kDigits[channel >> 4]);
    text.push_back(kDigits[channel & 0xF]);
  }
  return text;
}

// Copies through the Cloneable<Color> interface, so the object itself makes the copy. A colour
// that does not implement it causes std::invalid_argument.
Color* CopyColor(const Color& color) {
  const auto* cloneable = dynamic_cast<const Cloneable<Color>*>(&color);
  if (cloneable == nullptr) throw std::invalid_argument("colour cannot be copied");
  return cloneable->Clone();
}

}  // namespace KestrinCore

/*
 * Implements equality, luminance, contrast and lightness changes for colours with 8-bit sRGB
 * channels. The arithmetic works on linear light: Linearise decodes a channel, Encode goes back,
 * and ToChannel makes a byte of the result. Luminance and Contrast need only the decoding, while
 * ShiftLightness goes through OKLab and back. The special colours have channels of 0 and so
 * calculate as black; only equality looks at the kind.
 */
#include "value_types/color_impl.h"

#include <algorithm>
#include <cmath>

namespace KestrinCore {

namespace {

constexpr double kChannelMax = 255.0;
// sRGB transfer function.
constexpr double kLinearThreshold = 0.04045;
// Matches the decoding threshold: 0.04045 / 12.92 is about 0.0031308, so both directions change
// formula at the same point.
constexpr double kEncodedThreshold = 0.0031308;
constexpr double kLinearSlope = 12.92;
constexpr double kGammaOffset = 0.055;
constexpr double kGammaScale = 1.055;
constexpr double kGamma = 2.4;
// Rec. 709 primaries under D65.
constexpr double kLumaRed = 0.2126390058715102;
constexpr double kLumaGreen = 0.715168678767756;
constexpr double kLumaBlue = 0.07219231536073371;
// Keeps the divisor in Contrast above 0 and sets the top ratio: white on black gives (1 + 0.05) /
// (0 + 0.05) = 21.
constexpr double kContrastFlare = 0.05;

// Uses only the Color interface, because Equals may be given a Color that is not a ColorImpl.
ColorKind KindOf(const Color& color) {
  if (color.IsEmpty()) return ColorKind::Empty;
  if (color.IsDefault()) return ColorKind::Default;
  return ColorKind::Ordinary;
}

double Linearise(uint8_t channel) {
  const double x = channel / kChannelMax;
  if (x <= kLinearThreshold) return x / kLinearSlope;
  return std::pow((x + kGammaOffset) / kGammaScale, kGamma);
}

double Encode(double v) {
  // Colours outside sRGB have negative linear channels, and pow with a negative base and this
  // exponent would give NaN. The curve is mirrored instead; the second call gets a positive value.
  if (v < 0) return -Encode(-v);
  if (v <= kEncodedThreshold) return kChannelMax * kLinearSlope * v;
  return kChannelMax * (kGammaScale * std::pow(v, 1.0 / kGamma) - kGammaOffset);
}

// Both limits are tested before the cast, because converting a double that does not fit uint8_t is
// undefined.
uint8_t ToChannel(double value) {
  const double rounded = std::round(value);  // halves away from zero
  if (!(rounded > 0)) return 0;              // NaN too
  if (rounded > kChannelMax) return 255;
  return static_cast<uint8_t>(rounded);
}

}  // namespace

bool ColorImpl::Equals(const Color& other) const {
  const ColorKind otherKind = KindOf(other);
  // Must come before the next test, which would otherwise call two empty colours unequal. Default
  // against ordinary passes both tests and is decided by the channels.
  if (otherKind == kind_ && kind_ != ColorKind::Ordinary) return true;
  if (otherKind == ColorKind::Empty || kind_ == ColorKind::Empty) return false;
  return red_ == other.GetRed() && green_ == other.GetGreen() && blue_ == other.GetBlue();
}

const ColorImpl& DefaultColor() {
  // Made once, even with several threads, and not deleted, so the reference stays valid while
  // other static objects are being destroyed. Callers must not destroy it.
  static const ColorImpl* const instance = new ColorImpl(ColorKind::Default);
  return *instance;
}

const ColorImpl& EmptyColor() {
  static const ColorImpl* const instance = new ColorImpl(ColorKind::Empty);
  return *instance;
}

double Luminance(const Color& color) {
  // The three weights add up to 1, so white has luminance 1 and black 0.
  return kLumaRed * Linearise(color.GetRed()) + kLumaGreen * Linearise(color.GetGreen()) +
         kLumaBlue * Linearise(color.GetBlue());
}

double Contrast(const Color& a, const Color& b) {
  const double ya = Luminance(a);
  const double yb = Luminance(b);
  return (std::max(ya, yb) + kContrastFlare) / (std::min(ya, yb) + kContrastFlare);
}

ColorImpl* ShiftLightness(const Color& color, double delta) {
  // Skips the conversions, so rounding cannot alter a channel. The result is ordinary even when
  // the input is a special colour.
  if (delta == 0) return new ColorImpl(color.GetRed(), color.GetGreen(), color.GetBlue());
  const double r = Linearise(color.GetRed());
  const double g = Linearise(color.GetGreen());
  const double b = Linearise(color.GetBlue());

  // Linear sRGB to OKLab.
  const double l =
      std::cbrt(0.4122214708018041 * r + 0.53633253634543 * g + 0.05144599285276585 * b);
  const double m =
      std::cbrt(0.2119034982505858 * r + 0.6806995451361225 * g + 0.1073969566132915 * b);
  const double s =
      std::cbrt(0.08830246188874209 * r + 0.2817188376235317 * g + 0.6299787004877261 * b);
  double lightness = 0.2104542682745812 * l + 0.7936177747300267 * m - 0.004072043004608028 * s;
  // These two carry the hue and stay as they are while the lightness moves. That is why pure red
  // darkened by 1.0 ends at (16, 0, 0) and not at black. For greys l, m and s are equal and both
  // values are about 0, so a grey stays grey.
  const double labA = 1.977998532388508 * l - 2.428592241936286 * m + 0.4505937095477779 * s;
  const double labB = 0.02590404248765818 * l + 0.7827717124269177 * m - 0.8086757549145759 * s;

  // Only the lower bound: channels that overshoot are clamped one by one below.
  lightness = std::max(0.0, lightness + delta);

  // OKLab back to linear sRGB.
  const double l2 = lightness + 0.3963377774 * labA + 0.2158037573 * labB;
  const double m2 = lightness - 0.1055613458 * labA - 0.0638541728 * labB;
  const double s2 = lightness - 0.0894841775 * labA - 1.291485548 * labB;
  // Cubing undoes the cube roots taken above.
  const double l3 = l2 * l2 * l2;
  const double m3 = m2 * m2 * m2;
  const double s3 = s2 * s2 * s2;
  const double r2 = 4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3;
  const double g2 = -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3;
  const double b2 = -0.0041960863 * l3 - 0.7034186147 * m3 + 1.707614701 * s3;
  return new ColorImpl(ToChannel(Encode(r2)), ToChannel(Encode(g2)), ToChannel(Encode(b2)));
}

}  // namespace KestrinCore

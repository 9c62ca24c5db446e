/*
 * Converts colours and adjusts them for contrast. Contrast, brightening and darkening are left to
 * the core's colour functions, while blending, shading, greying and luminance scaling work on the
 * channels here. The contrast functions return a none colour or a sufficient pair unchanged;
 * otherwise the darkness of the background decides the direction, lighter on dark and darker on
 * light.
 */
#include "interop/color_utils.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "api/mixins.h"

namespace Kestrin {
namespace {

using CoreColorPtr = KestrinCore::DestroyingPtr<KestrinCore::Color>;

constexpr Color kWhite = Color::FromRgb(255, 255, 255);
constexpr Color kBlack = Color::FromRgb(0, 0, 0);
// Twenty steps of 0.05 go up to a factor of 1, whereas the four legible steps of 0.1 end at 0.4.
constexpr int kEnsureSteps = 20;
constexpr double kEnsureStep = 0.05;
constexpr int kLegibleSteps = 4;
constexpr double kLegibleStep = 0.1;
constexpr int kShadeAmount = 64;
constexpr int kLightenPercent = 30;
constexpr int kGrayishSpread = 32;

// The scale of the desktop's HLS colour model.
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
// The hue greys get, having none.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// Plain ints, so that sums and differences may leave 0 to 255 until FromChannels clamps them.
struct Rgb {
  int red, green, blue;
};

// Red sits in the lowest byte, then green, then blue.
Rgb ToRgbChannels(Color color) {
  const uint32_t value = color.ToRgb().Value();
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>((value >> 16) & 0xFF)};
}

Color FromChannels(int red, int green, int blue) {
  auto clamp = [](int c) { return static_cast<uint8_t>(std::clamp(c, 0, kRgbMax)); };
  return Color::FromRgb(clamp(red), clamp(green), clamp(blue));
}

struct Hls {
  int hue, luminance, saturation;
};

// Integer arithmetic on a scale of 0 to 240; adding half the divisor rounds to the nearest. Pure
// red (255, 0, 0) gives hue 0, luminance 120 and saturation 240.
Hls RgbToHls(Rgb c) {
  const int high = std::max({c.red, c.green, c.blue});
  const int low = std::min({c.red, c.green, c.blue});
  Hls hls{};
  hls.luminance = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  // Greys leave here with saturation 0, before the divisions by the range, which would be zero.
  if (high == low) {
    hls.hue = kUndefinedHue;
    return hls;
  }
  const int range = high - low;
  if (hls.luminance <= kHlsMax / 2)
    hls.saturation = (range * kHlsMax + (high + low) / 2) / (high + low);
  else
    hls.saturation =
        (range * kHlsMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
  // How far a channel lies below the highest one, as 0 to 40, a sixth of the hue circle.
  auto delta = [&](int channel) { return ((high - channel) * (kHlsMax / 6) + range / 2) / range; };
  const int redDelta = delta(c.red), greenDelta = delta(c.green), blueDelta = delta(c.blue);
  if (c.red == high)
    hls.hue = blueDelta - greenDelta;
  else if (c.green == high)
    hls.hue = kHlsMax / 3 + redDelta - blueDelta;
  else
    hls.hue = 2 * kHlsMax / 3 + greenDelta - redDelta;
  // A red with more blue than green comes out negative: (255, 0, 128) gives 20 - 40 = -20, which
  // wraps to 220.
  if (hls.hue < 0) hls.hue += kHlsMax;
  if (hls.hue > kHlsMax) hls.hue -= kHlsMax;
  return hls;
}

// One channel's level along the hue circle: it rises from n1 to n2 up to 40, stays there until
// 120, falls back by 160 and then remains n1. Callers shift the hue by at most 80, so one wrap is
// enough.
int HueToChannel(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

Color HlsToColor(Hls hls) {
  if (hls.saturation == 0) {
    const int grey = hls.luminance * kRgbMax / kHlsMax;
    return FromChannels(grey, grey, grey);
  }
  const int l = hls.luminance, s = hls.saturation;
  // n2 is the highest and n1 the lowest channel level. For luminance 120 and saturation 240 they
  // are 240 and 0, and hue 0 then gives (255, 0, 0) again.
  const int n2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                  : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int n1 = 2 * l - n2;
  auto channel = [&](int hue) {
    return (HueToChannel(n1, n2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax;
  };
  return FromChannels(channel(hls.hue + kHlsMax / 3), channel(hls.hue),
                      channel(hls.hue - kHlsMax / 3));
}

// Undoes the sRGB transfer curve, which is a straight line near black and a power curve above it.
double Linearise(int channel) {
  constexpr double kLinearLimit = 0.04045;
  constexpr double kLinearSlope = 12.92;
  const double c = channel / 255.0;
  return c <= kLinearLimit ? c / kLinearSlope : std::pow((c + 0.055) / 1.055, 2.4);
}

Color Step(Color color, double amount, bool brighten) {
  return brighten ? BrightenTColor(color, amount) : DarkenTColor(color, amount);
}

}  // namespace

CoreColorPtr ToCoreColor(Color color) {
  // None has no channels: read as RGB it would be white.
  if (color.IsNone()) {
    // The shared empty colour is cloned because the returned pointer destroys what it holds.
    const auto& empty =
        dynamic_cast<const KestrinCore::Cloneable<KestrinCore::Color>&>(*GetEmptyColor());
    return CoreColorPtr(empty.Clone());
  }
  const Rgb c = ToRgbChannels(color);
  return CoreColorPtr(CreateColor(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                                  static_cast<uint8_t>(c.blue)));
}

Color FromCoreColor(const KestrinCore::Color& color) {
  return Color::FromRgb(color.GetRed(), color.GetGreen(), color.GetBlue());
}

// When the core returns no colour, the input comes back as plain RGB.
Color BrightenTColor(Color color, double factor) {
  const CoreColorPtr result(BrightenColor(ToCoreColor(color).get(), factor));
  return result ? FromCoreColor(*result) : color.ToRgb();
}

Color DarkenTColor(Color color, double factor) {
  const CoreColorPtr result(DarkenColor(ToCoreColor(color).get(), factor));
  return result ? FromCoreColor(*result) : color.ToRgb();
}

double ContrastRatio(Color first, Color second) {
  return ColorContrast(ToCoreColor(first).get(), ToCoreColor(second).get());
}

bool HasSufficientContrast(Color first, Color second) {
  return ContrastRatio(first, second) >= kMinimumContrast;
}

// Dark means that white stands out from it more than black does.
bool IsDarkColor(Color color) {
  return ContrastRatio(color, kWhite) > ContrastRatio(color, kBlack);
}

// A spread of up to 32 counts: (120, 130, 150) is greyish with 30, (100, 130, 150) is not with 50.
bool IsGrayishColor(Color color) {
  const Rgb c = ToRgbChannels(color);
  return std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) <= kGrayishSpread;
}

Color AdjustColorContrast(Color color, Color background, double minimumContrast) {
  if (color.IsNone() || background.IsNone() || ContrastRatio(color, background) >= minimumContrast)
    return color;
  const bool dark = IsDarkColor(background);
  for (int i = 1; i <= kEnsureSteps; ++i) {
    // Stepped from the original colour, not from the last candidate, so the first one to pass is
    // the smallest of these changes.
    const Color candidate = Step(color, i * kEnsureStep, dark);
    if (ContrastRatio(candidate, background) >= minimumContrast) return candidate;
  }
  // No step was enough; the extreme is returned without measuring its contrast.
  return dark ? kWhite : kBlack;
}

Color EnsureColorContrast(Color color, Color background) {
  return AdjustColorContrast(color, background, kMinimumContrast);
}

// Lowers the demand for greyish colours on backgrounds where even white or black contrasts weakly.
// If the better of the two reaches 9, the target is at most its root, 3, so the grey is not driven
// to an extreme. Other colours keep the full minimum.
Color EnsureColorContrastBalanced(Color color, Color background) {
  if (color.IsNone() || background.IsNone() || !IsGrayishColor(color))
    return EnsureColorContrast(color, background);
  const double best =
      std::max(ContrastRatio(kWhite, background), ContrastRatio(kBlack, background));
  return AdjustColorContrast(color, background, std::min(kMinimumContrast, std::sqrt(best)));
}

// Goes straight to white or black, giving up the hue, unlike MakeTextColorLegible.
Color LegibleTextColor(Color color, Color background) {
  if (color.IsNone() || background.IsNone() || HasSufficientContrast(color, background))
    return color;
  return IsDarkColor(background) ? kWhite : kBlack;
}

// Keeps the change small: after the fourth step the last candidate is returned even if its
// contrast is still too low.
Color MakeTextColorLegible(Color color, Color background) {
  if (color.IsNone() || background.IsNone() || HasSufficientContrast(color, background))
    return color;
  const bool dark = IsDarkColor(background);
  Color candidate = color;
  for (int i = 1; i <= kLegibleSteps; ++i) {
    candidate = Step(color, i * kLegibleStep, dark);
    if (HasSufficientContrast(candidate, background)) break;
  }
  return candidate;
}

// The percentage is the share of the first colour, and the added 50 rounds to the nearest.
Color BlendColors(Color first, Color second, int percent) {
  const Rgb a = ToRgbChannels(first), b = ToRgbChannels(second);
  auto mix = [percent](int x, int y) { return (percent * x + (100 - percent) * y + 50) / 100; };
  return FromChannels(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

// Black becomes (179, 179, 179), from 30 percent black and 70 percent white.
Color LightenColor(Color color) { return BlendColors(color, kWhite, kLightenPercent); }

// Channels below 64 stop at 0, so (100, 50, 0) becomes (36, 0, 0).
Color ShadeColor(Color color) {
  const Rgb c = ToRgbChannels(color);
  return FromChannels(c.red - kShadeAmount, c.green - kShadeAmount, c.blue - kShadeAmount);
}

// Weights the stored channels without linearising them and drops the fraction: pure green gives
// 182.
Color ColorToGray(Color color) {
  const Rgb c = ToRgbChannels(color);
  const double luma =
      (0.2126 * c.red / kRgbMax + 0.7152 * c.green / kRgbMax + 0.0722 * c.blue / kRgbMax) * kRgbMax;
  const int grey = static_cast<int>(luma);
  return FromChannels(grey, grey, grey);
}

// The factor is relative to the present luminance: 120 with 0.5 becomes 180. The minimum must not
// exceed 240, since std::clamp needs ordered bounds.
Color ScaleColorLuminance(Color color, double factor, int minimum) {
  Hls hls = RgbToHls(ToRgbChannels(color));
  const int scaled = static_cast<int>(hls.luminance + hls.luminance * factor);
  hls.luminance = std::clamp(scaled, minimum, kHlsMax);
  return HlsToColor(hls);
}

Color DarkenColorLuminance(Color color, double factor) {
  return ScaleColorLuminance(color, -factor, 0);
}

QString ColorToCssRgb(Color color) {
  if (color.IsNone()) return QString();
  const Rgb c = ToRgbChannels(color);
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue);
}

Color CssRgbToColor(const QString& text) {
  // Wants exactly one whitespace character after each comma, as ColorToCssRgb writes it, but may
  // match inside a longer text.
  static const QRegularExpression pattern(QStringLiteral("rgb\\((\\d+),\\s(\\d+),\\s(\\d+)\\)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return Color(Color::kNone);
  // The low byte of the number, however many digits it has.
  auto lowByte = [&](int group) {
    // Masking after each digit keeps the number from overflowing: 300 ends as 44.
    unsigned value = 0;
    for (const QChar digit : match.capturedView(group))
      value = (value * 10 + digit.digitValue()) & 0xFF;
    return static_cast<uint8_t>(value);
  };
  return Color::FromRgb(lowByte(1), lowByte(2), lowByte(3));
}

// Goes from linear RGB through XYZ and Lab to lightness, chroma and a hue in degrees.
LchColor ColorToLch(Color color) {
  // D65 white and the CIE constants as the program has always rounded them.
  constexpr double kWhiteX = 0.95047;
  constexpr double kWhiteZ = 1.08883;
  constexpr double kEpsilon = 0.008856;
  constexpr double kSlope = 7.787;
  constexpr double kOffset = 0.13793103448275862;  // 16 / 116
  constexpr double kDegreesPerRadian = 57.29577951308232;
  const Rgb c = ToRgbChannels(color);
  const double r = Linearise(c.red), g = Linearise(c.green), b = Linearise(c.blue);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / kWhiteX;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / kWhiteZ;
  // Close to black the cube root is replaced by a straight line.
  auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : kSlope * t + kOffset; };
  const double fx = f(x), fy = f(y), fz = f(z);
  const double lightness = 116.0 * fy - 16.0;
  const double a = 500.0 * (fx - fy), bb = 200.0 * (fy - fz);
  double hue = std::atan2(bb, a) * kDegreesPerRadian;
  // atan2 gives -180 to 180, so -30 becomes 330.
  if (hue < 0) hue += 360.0;
  return {lightness, std::sqrt(a * a + bb * bb), hue};
}

}  // namespace Kestrin

// Colour arithmetic on the program's colour values. System colours are resolved to RGB before
// any arithmetic, so every result is an RGB colour (or none where stated).
#pragma once

#include <QString>

#include "api/color.h"
#include "api/object_deleter.h"
#include "platform/color.h"

namespace Kestrin {

// Text is legible against its background from this contrast ratio on.
inline constexpr double kMinimumContrast = 4.5;

struct LchColor {
  double lightness = 0;
  double chroma = 0;
  double hue = 0;  // degrees, 0 to 360
};

// None becomes a copy of the library's empty colour, system colours their palette RGB.
KestrinCore::DestroyingPtr<KestrinCore::Color> ToCoreColor(Color color);
Color FromCoreColor(const KestrinCore::Color& color);

// The perceptual (OKLab) lightness raised or lowered by the factor.
Color BrightenTColor(Color color, double factor);
Color DarkenTColor(Color color, double factor);

double ContrastRatio(Color first, Color second);
inline double ColorContrastRatio(Color first, Color second) { return ContrastRatio(first, second); }
bool HasSufficientContrast(Color first, Color second);
// Contrasts more with white than with black.
bool IsDarkColor(Color color);
// Its largest and smallest channels differ by 32 or less.
bool IsGrayishColor(Color color);
// The colour unchanged when either is none or they reach the minimum; else brightened (dark
// background) or darkened in steps of 0.05 up to 1.0 until they do, else white or black.
Color AdjustColorContrast(Color color, Color background, double minimumContrast);
Color EnsureColorContrast(Color color, Color background);
// As EnsureColorContrast, but a greyish colour asks for less than 4.5 where even white or black
// could not give it: the square root of the better of the two, at most 4.5.
Color EnsureColorContrastBalanced(Color color, Color background);
// The colour when either is none or the pair contrasts enough; else white on a dark background
// and black on a light one.
Color LegibleTextColor(Color color, Color background);
// The coarser variant of the dialogs: steps 0.1 to 0.4, else the last step's result.
Color MakeTextColorLegible(Color color, Color background);

// Per channel (p × a + (100 − p) × b + 50) div 100.
Color BlendColors(Color first, Color second, int percent);
// 30 % of the colour over white.
Color LightenColor(Color color);
// Each channel lowered by 64, at least 0.
Color ShadeColor(Color color);
// The grey of luma 0.2126 R + 0.7152 G + 0.0722 B, truncated.
Color ColorToGray(Color color);
// HLS luminance (0 to 240) L becomes L + L × factor, truncated and clamped to minimum..240.
Color ScaleColorLuminance(Color color, double factor, int minimum);
Color DarkenColorLuminance(Color color, double factor);
// "rgb(r, g, b)" of the resolved colour; empty for none.
QString ColorToCssRgb(Color color);
// The colour of the first "rgb(r, g, b)" in the text, exactly one white-space character after
// each comma, each number cut to its low byte; none without one.
Color CssRgbToColor(const QString& text);
// CIE L*C*h° under D65, with the sRGB matrix rounded to four places.
LchColor ColorToLch(Color color);

}  // namespace Kestrin

// The units the word-processor formats measure in, against the editor's pixels: a twip is a
// twentieth of a point, an EMU a 914,400th of an inch; at 96 pixels per inch a pixel is 15 twips
// and 9,525 EMU. Shared, so the readers and the writers of the same file agree.
#pragma once

namespace Kestrin {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kEmuPerPixel = 9525;
inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kTwipsPerMillimetre = kTwipsPerInch / kMillimetresPerInch;
// Single line spacing: 12 points.
inline constexpr int kSingleLineTwips = 240;

}  // namespace Kestrin

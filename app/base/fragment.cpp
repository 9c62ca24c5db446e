/*
 * Converts between control widths and unscaled sizes, rounding halves away from zero.
 */
#include "base/fragment.h"

#include <cmath>

namespace Kestrin {

int UnscaledFragmentSize(int width, double scale) {
  if (scale <= 0) return width;
  return static_cast<int>(std::lround(width / scale));
}

std::optional<int> FragmentWidthToApply(int size, double scale, int currentWidth) {
  // A scale of 0 or less counts as 1.0, as in UnscaledFragmentSize.
  const int width = static_cast<int>(std::lround(size * (scale > 0 ? scale : 1.0)));
  if (width == 0 || width == currentWidth) return std::nullopt;
  return width;
}

}  // namespace Kestrin

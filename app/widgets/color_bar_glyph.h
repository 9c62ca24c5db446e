// The colour pickers' toolbar glyphs: an SVG icon of 32 × 32 with the picked colour as a bar
// along its bottom band.
#pragma once

#include <QString>

#include "platform/color.h"

namespace Kestrin {

// Inserts the colour's bar (or, for none, the outline of one) before the first "</svg>"; a text
// without one comes back unchanged. The bar covers the bottom band of a 32 × 32 icon.
QString AddColorBarToSvg(const QString& svg, Color color);

}  // namespace Kestrin

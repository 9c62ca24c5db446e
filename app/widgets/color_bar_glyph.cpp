#include "widgets/color_bar_glyph.h"

#include "interop/color_utils.h"

namespace Kestrin {
namespace {

constexpr char kSvgEnd[] = "</svg>";
constexpr char kColorBarStart[] = "<rect x=\"2\" y=\"26\" width=\"28\" height=\"6\" fill=\"";
constexpr char kColorBarEnd[] = "\"/>";
constexpr char kNoColorBar[] =
    "<path class=\"Black\" fill-rule=\"evenodd\" d=\"M2,26h28v6H2z M4,28v2h24v-2z\"/>";

}  // namespace

QString AddColorBarToSvg(const QString& svg, Color color) {
  const QString end = QString::fromLatin1(kSvgEnd);
  const qsizetype at = svg.indexOf(end);
  if (at < 0) return svg;
  const QString bar = color.IsNone() ? QString::fromLatin1(kNoColorBar)
                                     : QString::fromLatin1(kColorBarStart) + ColorToCssRgb(color) +
                                           QString::fromLatin1(kColorBarEnd);
  QString result = svg;
  result.insert(at, bar);
  return result;
}

}  // namespace Kestrin

#include "widgets/color_bar_glyph.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(ColorBarTest, InsertsTheBarBeforeTheFirstSvgEndOnly) {
  const QString svg = QStringLiteral("<svg><g/></svg><svg></svg>");
  EXPECT_EQ(AddColorBarToSvg(svg, Color::FromRgb(1, 2, 3)),
            QStringLiteral("<svg><g/><rect x=\"2\" y=\"26\" width=\"28\" height=\"6\" "
                           "fill=\"rgb(1, 2, 3)\"/></svg><svg></svg>"));
  EXPECT_EQ(AddColorBarToSvg(QStringLiteral("<svg></svg>"), Color(Color::kNone)),
            QStringLiteral("<svg><path class=\"Black\" fill-rule=\"evenodd\" "
                           "d=\"M2,26h28v6H2z M4,28v2h24v-2z\"/></svg>"));
  EXPECT_EQ(AddColorBarToSvg(QStringLiteral("<SVG></SVG>"), Color::FromRgb(1, 2, 3)),
            QStringLiteral("<SVG></SVG>"));
}

}  // namespace
}  // namespace Kestrin

/*
 * Checks both size conversions at whole and fractional scale factors.
 */
#include "base/fragment.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(FragmentSizeTest, SizesAreUnscaledPixelsAndZeroOrTheSameWidthChangesNothing) {
  EXPECT_EQ(UnscaledFragmentSize(300, 1.5), 200);
  // 301 / 1.5 is about 200.67, which plain truncation would turn into 200.
  EXPECT_EQ(UnscaledFragmentSize(301, 1.5), 201);
  EXPECT_EQ(UnscaledFragmentSize(240, 1.0), 240);

  struct Case {
    int size;
    double scale;
    int current;
    std::optional<int> applied;
  };
  // The second row asks for the width already there and the third for size 0.
  const Case cases[] = {
      {200, 1.5, 100, 300},
      {200, 1.0, 200, std::nullopt},
      {0, 2.0, 100, std::nullopt},
      {150, 2.0, 0, 300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FragmentWidthToApply(c.size, c.scale, c.current), c.applied)
        << c.size << "@" << c.scale;
}

}  // namespace
}  // namespace Kestrin

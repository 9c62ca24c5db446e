#include "widgets/form_placement.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(FormPlacementTest, PlacementsAreNotClamped) {
  FormPlacement placement;
  placement.left = DIP(100);
  placement.right = DIP(60);
  placement.top = DIP(10);
  placement.bottom = DIP(30);
  EXPECT_EQ(placement.GetWidth().Value(), -40);
  EXPECT_EQ(placement.GetHeight().Value(), 20);
  EXPECT_TRUE(placement.maximized.IsNull());
}

}  // namespace
}  // namespace Kestrin

/*
 * Made-up clock readings mark the edges of the lifetime, so nothing here sleeps.
 */
#include "interop/expiring_value.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(ExpiringValueTest, ServesTheValueForItsLifetimeOnly) {
  using Clock = ExpiringValue<bool>::Clock;
  ExpiringValue<bool> value(300);
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(value.GetAt(start).IsNull());
  value.SetAt(true, start);
  // At exactly 300 ms "now > expiry" is still false, so the last millisecond is served.
  EXPECT_EQ(value.GetAt(start + std::chrono::milliseconds(300)).GetValue(), true);
  EXPECT_TRUE(value.GetAt(start + std::chrono::milliseconds(301)).IsNull());
  value.Set(false);
  EXPECT_FALSE(value.Get().IsNull());
}

}  // namespace
}  // namespace Kestrin

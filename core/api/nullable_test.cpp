#include "api/nullable.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(NullableTest, NullUntilSetAndReadingNullThrows) {
  Nullable<int16_t> n;
  EXPECT_TRUE(n.IsNull());
  EXPECT_EQ(n.GetValueOr(7), 7);
  try {
    n.GetValue();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "AccessInvalidNullableObject");
  }
  n = int16_t{12};
  EXPECT_FALSE(n.IsNull());
  EXPECT_EQ(n.GetValue(), 12);
  n.Clear();
  EXPECT_TRUE(n.IsNull());
  n.SetValue(0);
  EXPECT_EQ(n.GetValue(), 0);
}

TEST(NullableTest, EqualWhenBothNullOrSameValue) {
  EXPECT_EQ(Nullable<bool>(), Nullable<bool>());
  EXPECT_EQ(Nullable<bool>(false), Nullable<bool>(false));
  EXPECT_NE(Nullable<bool>(), Nullable<bool>(false));
  EXPECT_NE(Nullable<bool>(true), Nullable<bool>(false));
  Nullable<std::string> cleared(std::string("x"));
  cleared.Clear();
  EXPECT_EQ(cleared, Nullable<std::string>());
}

}  // namespace
}  // namespace KestrinCore

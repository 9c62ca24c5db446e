/*
 * Holds the highest readable schema major at 43, so that raising it fails here.
 */
#include "sql/database_constants.h"

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(DatabaseConstantsTest, NewestReadableSchemaIsMajorVersion43) {
  EXPECT_EQ(DatabaseConstants::MaxSupportedSchemaMajorVersion, 43);
}

}  // namespace
}  // namespace KestrinCore

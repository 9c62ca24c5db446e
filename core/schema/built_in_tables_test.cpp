/*
 * Checks the lookup of template ids on both sides of its range, with 4 the first index past the
 * end and -1 below the start, and that a repeated call returns the same object, so callers may
 * keep the reference.
 */
#include "schema/built_in_tables.h"

#include <gtest/gtest.h>

#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

TEST(BuiltInTablesTest, SystemTemplateIdsByIndex) {
  struct Case {
    int32_t index;
    const char* id;
  };
  const Case cases[] = {
      {0, "e004a001-38a9-4111-8f86-9a33d032fa6b"}, {1, "e004a002-f5cc-4de4-aa93-ad3199586d52"},
      {2, "e004a003-14f3-4883-b5ae-a4cda2c4627f"}, {3, "e004a004-5d80-4186-8c9d-209fe2a9f75a"},
      {4, "00000000-0000-0000-0000-000000000000"}, {-1, "00000000-0000-0000-0000-000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UuidToStdString(GetSystemTemplateId(c.index)), c.id) << c.index;
  }
  // Shared objects, not copies.
  EXPECT_EQ(&GetSystemTemplateId(2), &GetSystemTemplateId(2));
}

}  // namespace
}  // namespace KestrinCore

/*
 * Checks that AutoUuid owns a separate object yet compares by value, and that AutoString converts
 * its text. Addresses tell a clone from a shared object, while the operators tell equal values.
 */
#include "interop/auto_uuid.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "interop/auto_string.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Uuid;

TEST(AutoUuidTest, DefaultHoldsItsOwnNullIdentifier) {
  AutoUuid first, second;
  EXPECT_TRUE(first.Get().IsNull());
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first < second);
  // Equal values must still be separate objects, since each holder releases its own.
  EXPECT_NE(&first.Get(), GetNullUuid());
  EXPECT_NE(&first.Get(), &second.Get());
}

TEST(AutoUuidTest, CopiesCloneAndAssignmentKeepsAnEqualValue) {
  DestroyingPtr<Uuid> random(CreateRandomUuid());
  AutoUuid held(*random);
  EXPECT_TRUE(held == *random);
  EXPECT_NE(&held.Get(), random.get());

  const Uuid* before = &held.Get();
  DestroyingPtr<Uuid> sameValue(CloneUuid(*random));
  held = *sameValue;
  EXPECT_EQ(&held.Get(), before);  // same value: the held object stays

  DestroyingPtr<Uuid> other(CreateRandomUuid());
  held = *other;
  EXPECT_TRUE(held == *other);

  AutoUuid copy(held);
  EXPECT_TRUE(copy == held);
  EXPECT_NE(&copy.Get(), &held.Get());
  // Self-assignment must not free the identifier it is about to clone.
  copy = copy;
  EXPECT_TRUE(copy == held);
}

TEST(AutoUuidTest, SetsOfIdentifiersHoldValues) {
  DestroyingPtr<Uuid> a(CreateRandomUuid());
  CoreList<Uuid> list;
  // Two objects with one value and a third that differs: three list elements become two in the
  // set.
  list.Add(CloneUuid(*a));
  list.Add(CloneUuid(*a));
  list.Add(CreateRandomUuid());
  AutoUuidSetPtr set = ToAutoUuidSet(list);
  EXPECT_EQ(set->size(), 2u);
  EXPECT_EQ(list.GetCount(), 3);  // the list keeps its elements
  EXPECT_EQ(set->count(AutoUuid(*a)), 1u);

  CoreList<Uuid> empty;
  EXPECT_TRUE(ToAutoUuidSet(empty)->empty());
}

TEST(AutoStringTest, ReadsTheHeldTextAsUtf16) {
  // The emoji needs a surrogate pair in UTF-16, so the text covers more than single-unit
  // characters.
  const QString text = QStringLiteral("Grüße \U0001F600");
  AutoString held(ToCoreString(text).release());
  EXPECT_EQ(held.ToString(), text);
}

}  // namespace
}  // namespace Kestrin

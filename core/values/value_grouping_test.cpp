/*
 * Checks date and size grouping with fixed UTC dates and hand-made values, so the results do not
 * depend on the day the tests run. Expected groups are written as plain numbers and thereby pin
 * the codes as well as the rules. The last two tests go further: one replaces the program's clock
 * to exercise the overloads that read the current day, the other calls the global functions of the
 * same names, which take pointers and answer 0 where the namespace functions raise.
 */
#include "values/value_grouping.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <Poco/DateTime.h>
#include <gtest/gtest.h>

#include "api/values.h"
#include "value_types/calendar.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Owned = DestroyingPtr<Value>;

Poco::Timestamp Utc(int year, int month, int day, int hour = 0, int minute = 0) {
  return Poco::DateTime(year, month, day, hour, minute).timestamp();
}

TEST(ValueGroupingTest, DatesGroupAgainstTheReferenceDay) {
  struct Case {
    int year, month, day, hour;
    bool weekAsOneGroup;
    int32_t group;
  };
  // Reference: Wednesday 2025-06-11, 15:30 UTC.
  const Case cases[] = {
      {2025, 6, 10, 23, false, 12}, {2025, 6, 9, 8, false, 5},    {2025, 6, 9, 8, true, 15},
      {2025, 6, 11, 0, false, 13},  {2025, 6, 12, 22, false, 14}, {2025, 6, 13, 0, false, 9},
      {2025, 6, 14, 0, false, 10},  {2025, 6, 15, 0, false, 11},  {2025, 6, 15, 0, true, 15},
      {2025, 6, 2, 0, false, 4},    {2025, 6, 8, 23, false, 4},   {2025, 6, 1, 0, false, 3},
      {2025, 5, 20, 0, false, 2},   {2025, 5, 31, 0, false, 2},   {2025, 4, 30, 0, false, 1},
      {2025, 6, 16, 0, false, 16},  {2025, 6, 22, 0, false, 16},  {2025, 6, 30, 0, false, 17},
      {2025, 7, 15, 0, false, 18},  {2025, 9, 1, 0, false, 19},   {1970, 1, 1, 0, false, 1},
  };
  // The time of day must not matter: against 15:30, both 23:00 the day before (12) and 00:00 the
  // same day (13) go by date.
  const DateTimeValueImpl reference(Utc(2025, 6, 11, 15, 30));
  for (const Case& c : cases) {
    const DateTimeValueImpl value(Utc(c.year, c.month, c.day, c.hour));
    EXPECT_EQ(SmartDateGroupFor(value, reference, c.weekAsOneGroup), c.group)
        << c.year << "-" << c.month << "-" << c.day;
  }

  // Weeks are counted across the end of a year.
  const DateTimeValueImpl newYearReference(Utc(2025, 12, 29));
  // 2 January is a Friday in the week that begins on 29 December, so it gets its weekday, 5 + 5 -
  // 1 = 9, although the year differs.
  EXPECT_EQ(SmartDateGroupFor(DateTimeValueImpl(Utc(2026, 1, 2)), newYearReference, false), 9);
  EXPECT_EQ(SmartDateGroupFor(DateTimeValueImpl(Utc(2025, 12, 22)), newYearReference, false), 4);
  // One week ahead wins over one month ahead, which would be 18.
  EXPECT_EQ(SmartDateGroupFor(DateTimeValueImpl(Utc(2026, 1, 5)), newYearReference, false), 16);

  // Only a non-null date against a date has a group; a null reference is the caller's fault.
  EXPECT_EQ(SmartDateGroupFor(*GetNullValue(ValueType::DateTime), reference, false), 0);
  EXPECT_EQ(SmartDateGroupFor(*Owned(CreateNumberValue(1)), reference, false), 0);
  EXPECT_EQ(SmartDateGroupFor(reference, *Owned(CreateNumberValue(1)), false), 0);
  EXPECT_THROW(SmartDateGroupFor(reference, *GetNullValue(ValueType::DateTime), false),
               std::runtime_error);
}

TEST(ValueGroupingTest, SizesGroupByMagnitude) {
  struct Case {
    double bytes;
    int32_t group;
  };
  // A limit belongs to the group above it: 10239 is still 20, 10240 is 21. A negative size is
  // below the first limit, and NaN is below none.
  const Case cases[] = {{0, 20},       {10239, 20},    {10240, 21},       {25599, 21},
                        {25600, 22},   {1048575, 22},  {1048576, 23},     {5242879, 23},
                        {5242880, 24}, {10485760, 25}, {26214399, 25},    {26214400, 26},
                        {1e12, 26},    {-5, 20},       {std::nan(""), 26}};
  for (const Case& c : cases) {
    EXPECT_EQ(SmartComputerSizeFilterGroupFor(*Owned(CreateNumberValue(c.bytes))), c.group)
        << c.bytes;
  }
  EXPECT_EQ(SmartComputerSizeFilterGroupFor(*Owned(CreateBooleanValue(true))), 0);
  // A null Number passes the kind test and raises when its number is read.
  EXPECT_THROW(SmartComputerSizeFilterGroupFor(*GetNullValue(ValueType::Number)),
               std::runtime_error);
}

TEST(ValueGroupingTest, SameGroupFollowsTheAttributeKind) {
  const Poco::Timestamp today = Utc(2025, 6, 11);
  const DateTimeValueImpl morning(Utc(2025, 6, 3, 8));
  const DateTimeValueImpl evening(Utc(2025, 6, 3, 20));
  const DateTimeValueImpl lastMonth(Utc(2025, 5, 3, 20));
  // Both times fall on the Tuesday of the week before, group 4, so differing hours do not separate
  // them.
  EXPECT_TRUE(SameGroupValues(morning, evening, false, today));
  EXPECT_FALSE(SameGroupValues(morning, lastMonth, false, today));
  EXPECT_EQ(SmartGroupFor(DateTimeValueImpl(Utc(2025, 6, 10)), false, today), 12);
  EXPECT_EQ(SmartGroupFor(DateTimeValueImpl(Utc(2025, 6, 9)), false, today), 5);

  Owned ten(CreateNumberValue(10));
  Owned eleven(CreateNumberValue(11));
  EXPECT_FALSE(SameGroupValues(*ten, *eleven, false, today));
  // The flag switches from equality to size groups: 10 and 11 differ as numbers, but both are
  // group 20.
  EXPECT_TRUE(SameGroupValues(*ten, *eleven, true, today));
  EXPECT_EQ(SmartGroupFor(*ten, false, today), 0);
  EXPECT_EQ(SmartGroupFor(*ten, true, today), 20);
  EXPECT_TRUE(SameGroupValues(*ten, *Owned(CreateNumberValue(10)), false, today));
}

Poco::Timestamp PinnedNow() { return Utc(2025, 6, 11, 15, 30); }

TEST(ValueGroupingTest, TheCurrentDayIsTheDefaultReference) {
  // The clock is shared state outside this test, so the earlier one is kept and put back at the
  // end.
  const CalendarClock previous = SetCalendarClock(PinnedNow);
  EXPECT_EQ(SmartGroupFor(DateTimeValueImpl(Utc(2025, 6, 11, 1)), false), 13);
  EXPECT_EQ(SmartGroupFor(DateTimeValueImpl(Utc(2025, 6, 13)), false), 9);
  // Earlier This Month against Last Week.
  EXPECT_FALSE(SameGroupValues(DateTimeValueImpl(Utc(2025, 6, 1)),
                               DateTimeValueImpl(Utc(2025, 6, 2, 23)), false));
  EXPECT_TRUE(SameGroupValues(*Owned(CreateNumberValue(1)), *Owned(CreateNumberValue(2)), true));
  // A failed EXPECT does not leave the test, so this still runs and later tests get their clock
  // back.
  SetCalendarClock(previous);
}

TEST(ValueGroupingTest, ExportsGiveNoGroupInsteadOfRaising) {
  const DateTimeValueImpl reference(Utc(2025, 6, 11));
  const DateTimeValueImpl monday(Utc(2025, 6, 9));
  EXPECT_EQ(::SmartDateGroupFor(&monday, &reference, 0), 5);
  EXPECT_EQ(::SmartDateGroupFor(&monday, &reference, 1), 15);
  EXPECT_EQ(::SmartDateGroupFor(&monday, GetNullValue(ValueType::DateTime), 0), 0);
  EXPECT_EQ(::SmartDateGroupFor(nullptr, &reference, 0), 0);
  Owned big(CreateNumberValue(26214400));
  EXPECT_EQ(::SmartComputerSizeFilterGroupFor(big.get()), 26);
  // The namespace function raises for this same null Number; the global one gives 0.
  EXPECT_EQ(::SmartComputerSizeFilterGroupFor(GetNullValue(ValueType::Number)), 0);
  EXPECT_EQ(::SmartComputerSizeFilterGroupFor(nullptr), 0);
}

}  // namespace
}  // namespace KestrinCore

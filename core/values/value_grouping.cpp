/*
 * Sorts dates into groups by calendar distance from a reference day, and byte sizes into groups by
 * fixed limits. SmartGroupFor picks between the two from the value's kind and the size flag, and
 * SameGroupValues compares the resulting codes or falls back to plain equality. The overloads
 * without a day supply today and pass on. Nothing is stored between calls.
 */
#include "values/value_grouping.h"

#include "base/text_utilities.h"
#include "value_types/calendar.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

constexpr Poco::Timestamp::TimeDiff kDay = 86400LL * 1000000;
constexpr Poco::Timestamp::TimeDiff kWeek = 7 * kDay;
constexpr int kDaysPerWeek = 7;
constexpr int kMonthsPerYear = 12;

// Upper bounds of the size groups 20 to 25; anything larger (or NaN) is 26.
constexpr double kSizeGroupLimits[] = {10240, 25600, 1048576, 5242880, 10485760, 26214400};

// 00:00 UTC of the Monday that begins the time's week.
Poco::Timestamp MondayOf(const Poco::Timestamp& time) {
  // DayOfWeek counts from Sunday as 0, so this shifts the start to Monday: Sunday gives (0 + 6) %
  // 7 = 6, Monday gives 0.
  const int daysSinceMonday = (DayOfWeek(time) + kDaysPerWeek - 1) % kDaysPerWeek;
  return DateOf(time) - daysSinceMonday * kDay;
}

}  // namespace

int32_t SmartDateGroupFor(const Value& value, const Value& reference, bool weekAsOneGroup) {
  if (value.GetValueType() != ValueType::DateTime ||
      reference.GetValueType() != ValueType::DateTime || value.IsNull()) {
    return kNoGroup;
  }
  const Poco::Timestamp v = DateOf(AsTimestamp(value));
  const Poco::Timestamp r = AsTimestamp(reference);
  const int months = kMonthsPerYear * (YearOf(r) - YearOf(v)) + (MonthOf(r) - MonthOf(v));
  // Both ends are Mondays at midnight, so the division is exact, also for the negative weeks of
  // future dates.
  const int64_t weeks = (MondayOf(r) - MondayOf(v)) / kWeek;

  // The first match wins, so the order matters: 31 May against 11 June is Last Month, though it
  // also lies two weeks back.
  if (months >= 2) return kOlder;
  if (months == 1) return kLastMonth;
  if (weeks >= 2) return kEarlierThisMonth;
  if (weeks == 1) return kLastWeek;
  if (v == DateOf(r - kDay)) return kYesterday;
  if (v == DateOf(r)) return kToday;
  if (v == DateOf(r + kDay)) return kTomorrow;
  if (weeks == 0) {
    if (weekAsOneGroup) return kThisWeek;
    const int day = DayOfWeek(v);  // 0 is Sunday
    return day == 0 ? kSunday : kMonday + day - 1;
  }
  // Stands before the month tests: 7 July against 30 June is Next Week, not Next Month.
  if (weeks == -1) return kNextWeek;
  if (months == 0) return kLaterThisMonth;
  if (months == -1) return kNextMonth;
  return kFuture;
}

int32_t SmartComputerSizeFilterGroupFor(const Value& value) {
  if (value.GetValueType() != ValueType::Number) return kNoGroup;
  const double size = AsNumber(value);
  int32_t group = kTinySize;
  for (double limit : kSizeGroupLimits) {
    if (size < limit) return group;
    ++group;
  }
  return kEnormousSize;
}

int32_t SmartGroupFor(const Value& value, bool isSizeAttribute, const Poco::Timestamp& today) {
  if (value.GetValueType() == ValueType::DateTime) {
    return SmartDateGroupFor(value, DateTimeValueImpl(today), false);
  }
  return isSizeAttribute ? SmartComputerSizeFilterGroupFor(value) : kNoGroup;
}

bool SameGroupValues(const Value& a, const Value& b, bool isSizeAttribute,
                     const Poco::Timestamp& today) {
  const bool bothDates =
      a.GetValueType() == ValueType::DateTime && b.GetValueType() == ValueType::DateTime;
  if (bothDates || isSizeAttribute) {
    return SmartGroupFor(a, isSizeAttribute, today) == SmartGroupFor(b, isSizeAttribute, today);
  }
  return a.Equals(b);
}

int32_t SmartGroupFor(const Value& value, bool isSizeAttribute) {
  return SmartGroupFor(value, isSizeAttribute, Utc::Today());
}

bool SameGroupValues(const Value& a, const Value& b, bool isSizeAttribute) {
  // One reading of the day serves both values, so they cannot be measured against different days
  // around midnight.
  return SameGroupValues(a, b, isSizeAttribute, Utc::Today());
}

}  // namespace KestrinCore

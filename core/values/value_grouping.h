// The smart groups of a grouped note list: date values by their distance from a reference day,
// sizes in bytes by magnitude. The codes are those the program labels; 0 is no group.
#pragma once

#include <cstdint>

#include <Poco/Timestamp.h>

#include "api/value.h"

namespace KestrinCore {

// 1 Older, 2 Last Month, 3 Earlier This Month, 4 Last Week, 5 to 11 Monday to Sunday of the
// reference's week, 12 Yesterday, 13 Today, 14 Tomorrow, 15 This Week, 16 Next Week, 17 Later
// This Month, 18 Next Month, 19 Future; calendar parts in UTC, weeks from Monday.
enum SmartGroup : int32_t {
  kNoGroup = 0,
  kOlder = 1,
  kLastMonth = 2,
  kEarlierThisMonth = 3,
  kLastWeek = 4,
  kMonday = 5,
  kSunday = 11,
  kYesterday = 12,
  kToday = 13,
  kTomorrow = 14,
  kThisWeek = 15,
  kNextWeek = 16,
  kLaterThisMonth = 17,
  kNextMonth = 18,
  kFuture = 19,
  kTinySize = 20,
  kEnormousSize = 26,
};

// The group of a DateTime value against a DateTime reference; 0 unless both are DateTime
// values and the value is not null. A null reference raises the null-access error. With
// weekAsOneGroup the days of the reference's week other than yesterday, today and tomorrow
// form one group instead of one per weekday.
int32_t SmartDateGroupFor(const Value& value, const Value& reference, bool weekAsOneGroup);
// 20 Tiny (< 10 KB) to 26 Enormous (> 25 MB) for a Number value of bytes; 0 for other kinds.
// A null Number raises the null-access error.
int32_t SmartComputerSizeFilterGroupFor(const Value& value);

// The group of a value in a list grouped by an attribute: dates against the given day with one
// group per weekday, sizes when the attribute is a byte-size Number attribute, else 0.
int32_t SmartGroupFor(const Value& value, bool isSizeAttribute, const Poco::Timestamp& today);
// Whether two values fall into one group: the smart groups for dates and sizes, equality
// otherwise.
bool SameGroupValues(const Value& a, const Value& b, bool isSizeAttribute,
                     const Poco::Timestamp& today);

// The same against midnight UTC of the current day.
int32_t SmartGroupFor(const Value& value, bool isSizeAttribute);
bool SameGroupValues(const Value& a, const Value& b, bool isSizeAttribute);

}  // namespace KestrinCore

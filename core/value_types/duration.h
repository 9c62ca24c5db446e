// Spans of time in microseconds, their English text and the reader of what users type into a
// duration field.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace KestrinCore {

// A signed count of microseconds. Sums and differences wrap on overflow; the conversions
// truncate toward zero.
class Duration {
 public:
  static const Duration Zero;

  constexpr Duration() = default;
  constexpr explicit Duration(std::chrono::microseconds value) : value_(value) {}

  Duration operator+(const Duration& other) const;
  Duration operator-(const Duration& other) const;
  constexpr auto operator<=>(const Duration& other) const = default;

  constexpr std::chrono::microseconds ToMicroseconds() const { return value_; }
  constexpr std::chrono::microseconds ToChrono() const { return value_; }
  constexpr int64_t ToMilliseconds() const { return value_.count() / 1000; }
  constexpr int64_t ToSeconds() const { return value_.count() / 1000000; }
  constexpr int32_t ToMinutes() const { return static_cast<int32_t>(value_.count() / 60000000); }
  constexpr int32_t ToHours() const { return static_cast<int32_t>(value_.count() / 3600000000LL); }

 private:
  std::chrono::microseconds value_{0};
};

enum class DurationUnit : int32_t {
  Microsecond = 0,
  Millisecond = 1,
  Second = 2,
  Minute = 3,
  Hour = 4,
  Day = 5,
  Week = 6,
  Month = 7,  // the average Gregorian month, 30.436875 days
  Year = 8,   // the average Gregorian year, 365.2425 days
};

// Microseconds of the unit; 0 for a value outside the enumeration.
int64_t DurationUnitLength(DurationUnit unit);
// "hour" for a count of exactly 1, "hours" for any other count; empty for an unknown unit.
std::string DurationUnitName(DurationUnit unit, int64_t count);

// Writes a duration as its whole units from the biggest down to the smallest, each as the count
// and the unit's name ("1 hour 30 minutes"); zero units are left out and what lies below the
// smallest unit is dropped, so zero and anything shorter than one smallest unit give "".
class DurationHumanizer {
 public:
  void SetSmallestUnit(DurationUnit unit) { smallestUnit_ = unit; }
  void SetBiggestUnit(DurationUnit unit) { biggestUnit_ = unit; }
  // Kept for callers that set it; the text is not limited by it.
  void SetMaxUnitCount(uint8_t count) { maxUnitCount_ = count; }
  void SetJoinString(const std::string& join);
  std::string HumanizeDuration(const Duration& duration) const;

 private:
  DurationUnit smallestUnit_ = DurationUnit::Second;
  DurationUnit biggestUnit_ = DurationUnit::Year;
  uint8_t maxUnitCount_ = 0;
  std::string joinString_ = " ";
};

// Reads terms such as "1h30m", "2 weeks 1 day" or "90 MIN"; signs are dropped and each term is
// truncated to whole microseconds. Text without any unit word is a number of hours ("1.5");
// text without a number is zero. Never fails.
Duration ParseDuration(const std::string& text);
// Whether ParseDuration reads all of the text: a plain number of hours, or terms of a number and
// a unit word with only blanks and commas between them. Blank text is no duration.
bool IsDurationText(const std::string& text);

}  // namespace KestrinCore

/*
 * Finds the starts and ends of days, weeks and months around an instant by turning the instant
 * into calendar fields and fields back into an instant. The boundary templates ask their calendar
 * C for just those two conversions, DateOf and Make, so UTC and local time share one set of rules.
 * Day and month boundaries start from fields, while weeks and neighbouring days are reached by
 * fixed 24-hour steps. The state kept between calls is a replaceable clock shared by the threads
 * and, per thread, the day StartOfDay found last.
 */
#include "value_types/calendar.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <Poco/DateTime.h>
#include <Poco/Exception.h>

namespace KestrinCore {

namespace {

constexpr Poco::Timestamp::TimeDiff kMillisecond = 1000;
constexpr Poco::Timestamp::TimeDiff kSecond = 1000 * kMillisecond;
constexpr Poco::Timestamp::TimeDiff kDay = 86400 * kSecond;
constexpr Poco::Timestamp::TimeDiff kWeek = 7 * kDay;
constexpr Poco::Timestamp::TimeDiff kShortestDay = 22 * 3600 * kSecond;
constexpr Poco::Timestamp::TimeDiff kYear = 365 * kDay;
constexpr int kSunday = 0;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

Poco::Timestamp SystemClock() { return Poco::Timestamp(); }

// Not null at any time, since SetCalendarClock swaps null for SystemClock; Today therefore calls
// it unchecked.
std::atomic<CalendarClock> currentClock{&SystemClock};

// Far-off steps wrap around instead of overflowing a signed count.
Poco::Timestamp Shifted(const Poco::Timestamp& t, Poco::Timestamp::TimeDiff by) {
  // Unsigned addition has defined wraparound, and a negative step still moves back: -1 becomes
  // 2^64 - 1, and adding that gives t - 1.
  return Poco::Timestamp(static_cast<Poco::Timestamp::TimeVal>(
      static_cast<uint64_t>(t.epochMicroseconds()) + static_cast<uint64_t>(by)));
}

// Whole seconds, rounded toward the past so that instants before 1970 keep their date.
std::time_t FloorSeconds(const Poco::Timestamp& t) {
  const Poco::Timestamp::TimeVal us = t.epochMicroseconds();
  Poco::Timestamp::TimeVal seconds = us / kSecond;
  // Division truncates toward zero: -1 microsecond gives 0 with remainder -1, so it is lowered to
  // second -1, 1969-12-31 23:59:59. Exactly -1000000 has no remainder and stays -1.
  if (us % kSecond < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}

}  // namespace

CalendarClock SetCalendarClock(CalendarClock clock) {
  return currentClock.exchange(clock ? clock : &SystemClock);
}

CalendarDate UtcCalendar::DateOf(const Poco::Timestamp& t) {
  const Poco::DateTime dt(t);
  return {dt.year(), dt.month(), dt.day(), dt.dayOfWeek()};
}

Poco::Timestamp UtcCalendar::Make(int year, int month, int day, int hour, int minute, int second) {
  return Poco::DateTime(year, month, day, hour, minute, second).timestamp();
}

CalendarDate LocalCalendar::DateOf(const Poco::Timestamp& t) {
  tzset();  // follow changes of TZ made since the last call
  const std::time_t seconds = FloorSeconds(t);
  std::tm fields{};
  // Null means the year does not fit the tm fields; the UTC date then stands in.
  if (localtime_r(&seconds, &fields) == nullptr) return UtcCalendar::DateOf(t);
  return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_wday};
}

Poco::Timestamp LocalCalendar::Make(int year, int month, int day, int hour, int minute,
                                    int second) {
  tzset();
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Zero would force standard time, putting a Berlin midnight in July one hour late.
  fields.tm_isdst = -1;  // the difference in force at that local time
  const std::time_t seconds = std::mktime(&fields);
  return Poco::Timestamp(static_cast<Poco::Timestamp::TimeVal>(seconds) * kSecond);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfDay(const Poco::Timestamp& t) {
  // A rule that compares with today asks this for every cell the outline paints, and the local
  // calendar reads the zone's file each time: the day found last answers for every instant in
  // it while TZ stays the same. Per thread, so no lock is taken.
  struct Day {
    // A default Poco::Timestamp holds the current time, so a fresh start and end look real; this
    // flag keeps them from being used.
    bool known = false;
    std::string zone;
    Poco::Timestamp start;
    Poco::Timestamp end;
  };
  // Each instantiation has its own copy, so a UTC day cannot answer for a local one.
  thread_local Day last;
  const char* zoneSet = std::getenv("TZ");
  // The '=' keeps an unset TZ, which means the system's default zone, apart from one set to
  // nothing; "UTC0" is stored as "=UTC0".
  const std::string zone = zoneSet != nullptr ? std::string(1, '=') + zoneSet : std::string();
  if (last.known && last.zone == zone && last.start <= t && t < last.end) return last.start;
  const CalendarDate date = C::DateOf(t);
  const Poco::Timestamp start = C::Make(date.year, date.month, date.day, 0, 0, 0);
  // No day of a zone's rules is this short, so the span is inside the day whatever its length;
  // the rest of a long day is found again.
  const Poco::Timestamp end = Shifted(start, kShortestDay);
  // Kept only if t lies in the span. Berlin's 2024-10-27 starts at 22:00Z the evening before, so
  // its span ends at 20:00Z; asking for 22:30Z leaves known false and the next call looks again.
  last = Day{start <= t && t < end, zone, start, end};
  return start;
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfDay(const Poco::Timestamp& t) {
  return Shifted(StartOfDay(t), kDay - kMillisecond);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfWeek(const Poco::Timestamp& t) {
  const Poco::Timestamp start = StartOfDay(t);
  const int dayOfWeek = C::DateOf(start).dayOfWeek;
  // Wednesday 2024-07-10 is day 3 and goes back 2 days to Monday the 8th; Sunday is day 0 but
  // closes the week, so it goes back 6.
  const int back = dayOfWeek == kSunday ? 6 : dayOfWeek - 1;
  return Shifted(start, -back * kDay);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfWeek(const Poco::Timestamp& t) {
  const Poco::Timestamp end = EndOfDay(t);
  const int dayOfWeek = C::DateOf(end).dayOfWeek;
  const int ahead = dayOfWeek == kSunday ? 0 : 7 - dayOfWeek;
  return Shifted(end, ahead * kDay);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfMonth(const Poco::Timestamp& t) {
  const CalendarDate date = C::DateOf(t);
  return C::Make(date.year, date.month, 1, 0, 0, 0);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfMonth(const Poco::Timestamp& t) {
  const CalendarDate date = C::DateOf(t);
  // The year decides February's length: 29 days in 2024, 28 in 2023.
  return C::Make(date.year, date.month, Poco::DateTime::daysOfMonth(date.year, date.month),
                 kLastHour, kLastMinute, kLastSecond);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfNextWeek(const Poco::Timestamp& t) {
  return Shifted(StartOfWeek(t), kWeek);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfPreviousWeek(const Poco::Timestamp& t) {
  return Shifted(StartOfWeek(t), -kWeek);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfNextWeek(const Poco::Timestamp& t) {
  return Shifted(EndOfWeek(t), kWeek);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfPreviousWeek(const Poco::Timestamp& t) {
  return Shifted(EndOfWeek(t), -kWeek);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfNextMonth(const Poco::Timestamp& t) {
  // One day past the month's end lands in the next month, whatever its length, and the year rolls
  // over by itself: 2024-12-31 23:59:59 becomes 2025-01-01 23:59:59, then midnight of that day.
  return StartOfMonth(Shifted(EndOfMonth(t), kDay));
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::StartOfPreviousMonth(const Poco::Timestamp& t) {
  return StartOfMonth(Shifted(StartOfMonth(t), -kDay));
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfNextMonth(const Poco::Timestamp& t) {
  // Going through the first of the month avoids dates that do not exist: 2024-01-31 leads to
  // 2024-02-01, then to 29 February.
  return EndOfMonth(StartOfNextMonth(t));
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::EndOfPreviousMonth(const Poco::Timestamp& t) {
  return EndOfMonth(StartOfPreviousMonth(t));
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::Today() {
  return StartOfDay(currentClock.load()());
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::Tomorrow() {
  return Shifted(Today(), kDay);
}

template <class C>
Poco::Timestamp CalendarBoundaries<C>::Yesterday() {
  return Shifted(Today(), -kDay);
}

// The template bodies are visible only here, so a further calendar needs its own instantiation or
// its users fail to link.
template class CalendarBoundaries<UtcCalendar>;
template class CalendarBoundaries<LocalCalendar>;

namespace {

Poco::Timestamp::TimeDiff Times(int64_t n, Poco::Timestamp::TimeDiff length) {
  return static_cast<Poco::Timestamp::TimeDiff>(static_cast<uint64_t>(n) *
                                                static_cast<uint64_t>(length));
}

Poco::Timestamp Step(const Poco::Timestamp& t, int64_t n, TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Day:
      return Shifted(t, Times(n, kDay));
    case TimeUnit::Week:
      return Shifted(t, Times(n, kWeek));
    case TimeUnit::Year:
      return Shifted(t, Times(n, kYear));
  }
  // Reached by values cast to TimeUnit that match none of the enumerators.
  throw Poco::InvalidArgumentException();
}

}  // namespace

Poco::Timestamp GoForwardInTime(const Poco::Timestamp& t, int32_t n, TimeUnit unit) {
  return Step(t, n, unit);
}

// -n in 64 bits: the most negative count has no 32-bit opposite.
Poco::Timestamp GoBackInTime(const Poco::Timestamp& t, int32_t n, TimeUnit unit) {
  return Step(t, -int64_t{n}, unit);
}

}  // namespace KestrinCore

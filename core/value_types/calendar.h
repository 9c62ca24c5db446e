// Starts and ends of days, weeks and months, in the UTC calendar (Utc) or in the calendar of the
// process's local time zone (Local), for the date criteria and search terms. Instants are
// microseconds since 1970-01-01 UTC, whichever calendar found them. Weeks run from Monday 00:00
// to the end of Sunday; a day ends 1 ms before the next one starts, a month at 23:59:59 of its
// last day. Steps by days and weeks add fixed 24-hour days to the instant, so on a day when the
// local clocks change, Local::EndOfDay lies 24 hours minus 1 ms after local midnight.
#pragma once

#include <cstdint>

#include <Poco/Timestamp.h>

namespace KestrinCore {

enum class TimeUnit : int32_t { Day = 0, Week = 1, Year = 2 };

// Where Today, Tomorrow and Yesterday read the current instant; tests set their own. Returns
// the clock it replaces; null restores the system clock.
using CalendarClock = Poco::Timestamp (*)();
CalendarClock SetCalendarClock(CalendarClock clock);

// The calendar fields of an instant, and the instant of a date and time given in fields.
struct CalendarDate {
  int year;
  int month;      // 1 to 12
  int day;        // 1 to 31
  int dayOfWeek;  // 0 Sunday to 6 Saturday
};

template <class Calendar>
class CalendarBoundaries {
 public:
  static Poco::Timestamp StartOfDay(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfDay(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfWeek(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfWeek(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfMonth(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfMonth(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfNextWeek(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfPreviousWeek(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfNextWeek(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfPreviousWeek(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfNextMonth(const Poco::Timestamp& t);
  static Poco::Timestamp StartOfPreviousMonth(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfNextMonth(const Poco::Timestamp& t);
  static Poco::Timestamp EndOfPreviousMonth(const Poco::Timestamp& t);
  static Poco::Timestamp Today();
  static Poco::Timestamp Tomorrow();
  static Poco::Timestamp Yesterday();
};

struct UtcCalendar {
  static CalendarDate DateOf(const Poco::Timestamp& t);
  static Poco::Timestamp Make(int year, int month, int day, int hour, int minute, int second);
};

// Reads the zone through the C library (TZ and its rules), with the difference in force at the
// instant, or at the local time being converted.
struct LocalCalendar {
  static CalendarDate DateOf(const Poco::Timestamp& t);
  static Poco::Timestamp Make(int year, int month, int day, int hour, int minute, int second);
};

class Utc : public CalendarBoundaries<UtcCalendar> {};
class Local : public CalendarBoundaries<LocalCalendar> {};

extern template class CalendarBoundaries<UtcCalendar>;
extern template class CalendarBoundaries<LocalCalendar>;

// t moved by n days, weeks or 365-day years; another unit raises Poco::InvalidArgumentException.
Poco::Timestamp GoForwardInTime(const Poco::Timestamp& t, int32_t n, TimeUnit unit);
Poco::Timestamp GoBackInTime(const Poco::Timestamp& t, int32_t n, TimeUnit unit);

}  // namespace KestrinCore

// Time zones and clocks pinned for one test, for tests of local-calendar dates.
#pragma once

#include <optional>
#include <string>

#include "value_types/calendar.h"

namespace KestrinCore::Testing {

// Central European time by its POSIX rule, so a test needs no zone database.
inline constexpr char kBerlinTimeZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// The calendar's clock for one test; the previous one comes back at the end.
class ScopedCalendarClock {
 public:
  explicit ScopedCalendarClock(CalendarClock clock) : previous_(SetCalendarClock(clock)) {}
  ~ScopedCalendarClock() { SetCalendarClock(previous_); }
  ScopedCalendarClock(const ScopedCalendarClock&) = delete;
  ScopedCalendarClock& operator=(const ScopedCalendarClock&) = delete;

 private:
  CalendarClock previous_;
};

}  // namespace KestrinCore::Testing

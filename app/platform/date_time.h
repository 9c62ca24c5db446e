// The program's date-time value: days since 1899-12-30 with the time of day as the fraction, the
// form in which notebooks, settings and older files keep dates. -700000 stands for "no date".
#pragma once

#include <QDateTime>

namespace Kestrin {

class DateTime {
 public:
  static constexpr double kEmptyValue = -700000.0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(double days) : days_(days) {}

  static constexpr DateTime Empty() { return DateTime(kEmptyValue); }
  // Local time, to the millisecond.
  static DateTime Now();
  // Local midnight of today.
  static DateTime Today();
  // The local date and time of the value; an invalid QDateTime gives the empty date.
  static DateTime FromQDateTime(const QDateTime& value);
  // The calendar date and wall-clock time, no time zone involved; milliseconds are kept.
  static DateTime FromDateAndTime(const QDate& date, const QTime& time);

  // The value as local time. A negative value counts its days backwards from 1899-12-30 while its
  // fraction still runs forwards from midnight (-1.25 is 1899-12-29 06:00).
  QDateTime ToQDateTime() const;
  // The calendar date and the wall-clock time of day of the value, to the millisecond; a
  // fraction that rounds up to a whole day moves to the next day's midnight.
  QDate Date() const;
  QTime TimeOfDay() const;

  constexpr double Value() const { return days_; }
  constexpr bool IsEmpty() const { return days_ == kEmptyValue; }

  constexpr bool operator==(const DateTime&) const = default;
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  double days_ = 0.0;
};

}  // namespace Kestrin

/*
 * Converts between the day-count value and Qt's dates and times. Both directions treat the day and
 * the time of day separately, which keeps negative values consistent.
 */
#include "platform/date_time.h"

#include <cmath>

namespace Kestrin {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

QDate BaseDate() { return QDate(1899, 12, 30); }

struct DayAndTime {
  qint64 day;
  int msecs;
};

// Truncates toward zero, so -1.25 gives day -1 and 0.25 of a day, 21,600,000 ms or 06:00. Rounding
// down would give day -2 and 18:00.
DayAndTime Split(double days) {
  const double whole = std::trunc(days);
  DayAndTime result{static_cast<qint64>(whole),
                    static_cast<int>(std::lround(std::fabs(days - whole) * kMillisecondsPerDay))};
  // Rounding can reach 86,400,000 ms, which is no valid QTime, so it carries into the next day.
  if (result.msecs >= static_cast<int>(kMillisecondsPerDay)) {
    ++result.day;
    result.msecs = 0;
  }
  return result;
}

}  // namespace

DateTime DateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::Today() { return FromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))); }

DateTime DateTime::FromQDateTime(const QDateTime& value) {
  if (!value.isValid()) return Empty();
  const QDateTime local = value.toLocalTime();
  return FromDateAndTime(local.date(), local.time());
}

DateTime DateTime::FromDateAndTime(const QDate& date, const QTime& time) {
  const double days = static_cast<double>(BaseDate().daysTo(date));
  const double fraction = time.msecsSinceStartOfDay() / kMillisecondsPerDay;
  // Mirrors Split: day -1 at 06:00 is stored as -1 - 0.25 = -1.25.
  return DateTime(days < 0 ? days - fraction : days + fraction);
}

QDate DateTime::Date() const { return BaseDate().addDays(Split(days_).day); }

QTime DateTime::TimeOfDay() const { return QTime::fromMSecsSinceStartOfDay(Split(days_).msecs); }

// Built from the wall-clock fields: adding the time of day to midnight would count elapsed time
// and put every time after a daylight-saving change one hour off.
QDateTime DateTime::ToQDateTime() const { return QDateTime(Date(), TimeOfDay()); }

}  // namespace Kestrin

#include "platform/date_time.h"

#include <cmath>

namespace Kestrin {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

QDate BaseDate() { return QDate(1899, 12, 30); }

}  // namespace

DateTime DateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::Today() { return FromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))); }

DateTime DateTime::FromQDateTime(const QDateTime& value) {
  if (!value.isValid()) return Empty();
  const QDateTime local = value.toLocalTime();
  const double days = static_cast<double>(BaseDate().daysTo(local.date()));
  const double fraction = local.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
  return DateTime(days < 0 ? days - fraction : days + fraction);
}

QDateTime DateTime::ToQDateTime() const {
  const double whole = std::trunc(days_);
  const auto msecs = static_cast<int>(std::lround(std::fabs(days_ - whole) * kMillisecondsPerDay));
  QDateTime result(BaseDate().addDays(static_cast<qint64>(whole)), QTime(0, 0));
  return result.addMSecs(msecs);
}

}  // namespace Kestrin

#include "sessions/date_time_text.h"

#include <QDate>
#include <QTime>

#include "base/string_utils.h"

namespace Kestrin {
namespace {

constexpr int kCenturyWindow = 50;
constexpr int kYearsPerCentury = 100;

// The format with its years written in four digits.
QString WithFullYear(const QString& format) {
  if (format.contains(QStringLiteral("yyyy"))) return format;
  QString full = format;
  return full.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
}

}  // namespace

QString DateTimeText::ToText(const DateTime& value) const {
  if (value.IsEmpty()) return QString();
  QString text = locale_.toString(value.Date(), QLocale::ShortFormat);
  const QTime time = value.TimeOfDay();
  if (time != QTime(0, 0)) text += u' ' + locale_.toString(time, QLocale::ShortFormat);
  return text;
}

// Date and time are read apart, as wall-clock fields: read as one local QDateTime, a time in the
// hour skipped by daylight-saving time would not exist.
bool DateTimeText::FromText(const QString& text, DateTime& value) const {
  const QString trimmed = TrimControl(text);
  if (SmartTextToDate(trimmed, value)) return true;
  const QString shortDate = locale_.dateFormat(QLocale::ShortFormat);
  const bool shortYears = WithFullYear(shortDate) != shortDate;
  auto readDate = [&](const QString& part) {
    QDate date = locale_.toDate(part, shortDate);
    if (date.isValid() && shortYears) {
      // Qt reads two-digit years as 19xx; a user means the years around today.
      const int thisYear = QDate::currentDate().year();
      while (date.year() <= thisYear - kCenturyWindow) date = date.addYears(kYearsPerCentury);
    }
    return date.isValid() ? date : locale_.toDate(part, WithFullYear(shortDate));
  };
  auto readTime = [&](const QString& part) {
    const QTime time = locale_.toTime(part, QLocale::ShortFormat);
    return time.isValid() ? time : locale_.toTime(part, QStringLiteral("H:mm:ss"));
  };
  if (const QDate date = readDate(trimmed); date.isValid()) {
    value = DateTime::FromDateAndTime(date, QTime(0, 0));
    return true;
  }
  for (qsizetype space = trimmed.indexOf(u' '); space > 0;
       space = trimmed.indexOf(u' ', space + 1)) {
    const QDate date = readDate(trimmed.left(space));
    if (!date.isValid()) continue;
    const QTime time = readTime(trimmed.mid(space + 1).trimmed());
    if (!time.isValid()) continue;
    value = DateTime::FromDateAndTime(date, time);
    return true;
  }
  return false;
}

}  // namespace Kestrin

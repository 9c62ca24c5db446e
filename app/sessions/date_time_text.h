// The one text form of dates and times in the attribute editors and in the values of grids:
// the locale's short date and, unless the time is midnight, its short time; years as the locale
// writes them. Reading accepts what ToText writes, the same with four-digit years, a date
// alone, and "t" (today) and "n" (now).
#pragma once

#include <QLocale>
#include <QString>

#include "platform/date_time.h"

namespace Kestrin {

class DateTimeText {
 public:
  explicit DateTimeText(const QLocale& locale = QLocale()) : locale_(locale) {}

  // Empty for the empty date.
  QString ToText(const DateTime& value) const;
  // False, and the value untouched, for a text that is no date. A two-digit year is taken within
  // fifty years of this year.
  bool FromText(const QString& text, DateTime& value) const;

 private:
  QLocale locale_;
};

}  // namespace Kestrin

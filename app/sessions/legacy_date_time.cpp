#include "sessions/legacy_date_time.h"

#include <cmath>

#include "sessions/date_time_text.h"

namespace Kestrin {
namespace {

// 0001-01-01 and 9999-12-31 as serial numbers.
constexpr double kFirstSerialDay = -693593.0;
constexpr double kLastSerialDay = 2958466.0;

bool ReadSerialNumber(const QString& text, const QLocale& locale, double& days) {
  // The older runtime read plain numbers: no thousands separators.
  QLocale plain = locale;
  plain.setNumberOptions(plain.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  days = plain.toDouble(text, &ok);
  if (!ok) {
    const QString separator = locale.decimalPoint();
    QString swapped = text;
    swapped.replace(u',', separator).replace(u'.', separator);
    days = plain.toDouble(swapped, &ok);
  }
  return ok && std::isfinite(days) && days >= kFirstSerialDay && days < kLastSerialDay;
}

}  // namespace

DateTime ParseLegacyDateTime(const QString& text, bool asDateText, bool emptyWhenInvalid,
                             const QLocale& locale) {
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) {
    if (asDateText) {
      DateTime value;
      if (DateTimeText(locale).FromText(trimmed, value)) return value;
    } else if (double days = 0; ReadSerialNumber(trimmed, locale, days)) {
      return DateTime(days);
    }
  }
  return emptyWhenInvalid ? DateTime::Empty() : DateTime::Now();
}

}  // namespace Kestrin

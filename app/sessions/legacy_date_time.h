// Dates as the program's older versions wrote them into their files and settings: a serial date
// number (days since 30 December 1899, the fraction being the time of day) or a date text in
// the user's locale.
#pragma once

#include <QLocale>
#include <QString>

#include "platform/date_time.h"

namespace Kestrin {

// With asDateText false the text is a serial number in the locale's decimal form, read again
// with its commas and points as the locale's decimal separator when that fails; with asDateText
// true it is a date and time as the locale writes them. An empty or unreadable text, and a
// number outside the years 1 to 9999, give the empty date when emptyWhenInvalid is set, else
// the current time.
DateTime ParseLegacyDateTime(const QString& text, bool asDateText, bool emptyWhenInvalid,
                             const QLocale& locale = QLocale());

}  // namespace Kestrin

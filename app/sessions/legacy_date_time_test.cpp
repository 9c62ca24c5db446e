#include "sessions/legacy_date_time.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(LegacyDateTimeTest, SerialNumbersAndDateTexts) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    const char* text;
    const QLocale* locale;
    bool asDateText;
    double expected;  // the empty date for none
  };
  const Case cases[] = {
      {"45000.5", &english, false, 45000.5},
      {" 45000 ", &english, false, 45000},
      {"45000,5", &english, false, 45000.5},  // retried with the locale's separator
      {"45000,5", &german, false, 45000.5},
      {"45000.5", &german, false, 45000.5},
      {"-1.25", &english, false, -1.25},
      {"45,000", &english, false, 45.0},  // no thousands separators: read as a decimal comma
      {"", &english, false, DateTime::kEmptyValue},
      {"soon", &english, false, DateTime::kEmptyValue},
      {"1e300", &english, false, DateTime::kEmptyValue},
      {"nan", &english, false, DateTime::kEmptyValue},
      {"-693594", &english, false, DateTime::kEmptyValue},
      {"3/15/2023", &english, true,
       DateTime::FromDateAndTime(QDate(2023, 3, 15), QTime(0, 0)).Value()},
      {"15.03.23 12:00", &german, true,
       DateTime::FromDateAndTime(QDate(2023, 3, 15), QTime(12, 0)).Value()},
      {"45000", &english, true, DateTime::kEmptyValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseLegacyDateTime(QString::fromUtf8(c.text), c.asDateText, true, *c.locale).Value(),
              c.expected);
  }
  // Without emptyWhenInvalid an unreadable text gives the current time.
  const DateTime before = DateTime::Now();
  const DateTime now = ParseLegacyDateTime(QStringLiteral("soon"), false, false, english);
  EXPECT_GE(now, before);
  EXPECT_LE(now, DateTime::Now());
}

}  // namespace
}  // namespace Kestrin

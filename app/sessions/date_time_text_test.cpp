/*
 * Checks DateTimeText under fixed US and German locales, then the empty states, texts and equality
 * of Variant. The first test feeds each written text straight back to the reader, so writing and
 * reading must agree as well as match the expected text. The second reads forms that ToText does
 * not write and texts that must be refused.
 */
#include "sessions/date_time_text.h"

#include <gtest/gtest.h>

#include "sessions/variant.h"

namespace Kestrin {
namespace {

// Takes no seconds: the short time form leaves them out, so a value with seconds would not survive
// the round trip.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
  return DateTime::FromDateAndTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(DateTimeTextTest, WritesAndReadsTheLocaleForms) {
  struct Case {
    QLocale locale;
    DateTime value;
    QString text;
  };
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  // The year 2071 exercises the century window: Qt reads "71" as 1971, and once 1971 is fifty or
  // more years back, FromText adds a hundred years.
  const Case cases[] = {
      {us, At(2024, 3, 5, 14, 7), QStringLiteral("3/5/24 2:07\u202FPM")},
      {us, At(2024, 3, 5), QStringLiteral("3/5/24")},
      {german, At(2024, 3, 5, 14, 7), QStringLiteral("05.03.24 14:07")},
      {german, At(2071, 12, 31, 23, 59), QStringLiteral("31.12.71 23:59")},
  };
  for (const Case& c : cases) {
    const DateTimeText texts(c.locale);
    const QString written = texts.ToText(c.value);
    // Qt's locale data decides the blank before AM and PM; compare without it.
    EXPECT_EQ(QString(written).replace(u'\u202F', u' '), QString(c.text).replace(u'\u202F', u' '));
    DateTime read;
    ASSERT_TRUE(texts.FromText(written, read)) << written.toStdString();
    EXPECT_EQ(read, c.value) << written.toStdString();
  }
  EXPECT_EQ(DateTimeText(us).ToText(DateTime::Empty()), QString());
}

TEST(DateTimeTextTest, ReadsOtherFormsAndRefusesNonDates) {
  const DateTimeText german(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    QString text;
    DateTime expected;
  };
  // The edges move with the clock. In 2025, "74" is first read as 1974, which is not later than
  // 1975, and becomes 2074; "76" is 1976 and stays.
  const int thisYear = QDate::currentDate().year();
  const Case cases[] = {
      {QStringLiteral(" 05.03.2024 "), At(2024, 3, 5)},
      {QStringLiteral("05.03.2024 14:07"), At(2024, 3, 5, 14, 7)},
      {QStringLiteral("05.03.24 14:07:30"),
       DateTime::FromDateAndTime(QDate(2024, 3, 5), QTime(14, 7, 30))},
      // Two-digit years fall within fifty years of today.
      {QStringLiteral("01.01.") + QString::number(thisYear + 49).right(2), At(thisYear + 49, 1, 1)},
      {QStringLiteral("01.01.") + QString::number(thisYear - 49).right(2), At(thisYear - 49, 1, 1)},
  };
  for (const Case& c : cases) {
    DateTime read;
    ASSERT_TRUE(german.FromText(c.text, read)) << c.text.toStdString();
    EXPECT_EQ(read, c.expected) << c.text.toStdString();
  }
  for (const QString& text : {QString(), QStringLiteral("morgen"), QStringLiteral("32.13.24"),
                              QStringLiteral("05.03.24 25:00")}) {
    // A recognisable start value shows whether a refused text wrote to it. "05.03.24 25:00" holds
    // a good date, yet the bad hour refuses the whole text.
    DateTime untouched(1.5);
    EXPECT_FALSE(german.FromText(text, untouched)) << text.toStdString();
    EXPECT_EQ(untouched.Value(), 1.5);
  }
  DateTime today;
  EXPECT_TRUE(german.FromText(QStringLiteral("t"), today));
  EXPECT_EQ(today, DateTime::Today());
}

TEST(VariantTest, EmptyStatesAndTexts) {
  EXPECT_TRUE(Variant().IsUnassigned());
  EXPECT_TRUE(Variant::Null().IsNull());
  // Both states count as empty, but they are not equal to each other.
  EXPECT_FALSE(Variant() == Variant::Null());
  EXPECT_TRUE(Variant().IsEmpty() && Variant::Null().IsEmpty());
  EXPECT_EQ(Variant::Null().ToText(), QString());
  EXPECT_EQ(Variant(true).ToText(), QStringLiteral("True"));
  EXPECT_EQ(Variant(false).ToText(), QStringLiteral("False"));
  // ToText follows the default locale, hence the decimal comma.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Variant(1234.5).ToText(), QStringLiteral("1234,5"));
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(Variant(QStringLiteral("x")).AsText(), QStringLiteral("x"));
  // AsText does not convert: a number gives an empty string.
  EXPECT_EQ(Variant(2.0).AsText(), QString());
  EXPECT_TRUE(Variant(QStringLiteral("x")) == Variant(QStringLiteral("x")));
  EXPECT_FALSE(Variant(1.0) == Variant(true));
}

}  // namespace
}  // namespace Kestrin

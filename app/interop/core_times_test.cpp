#include "interop/core_times.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <vector>

namespace Kestrin {
namespace {

constexpr int64_t kHalfHour = 1800;
constexpr int64_t kHour = 3600;

DateTime WallClock(int64_t wallSeconds) {
  const QDateTime fields = QDateTime::fromSecsSinceEpoch(wallSeconds, Qt::UTC);
  return DateTime::FromDateAndTime(fields.date(), fields.time());
}

QString WallText(const DateTime& value) {
  return QDateTime(value.Date(), value.TimeOfDay(), Qt::UTC).toString(Qt::ISODate);
}

// One change of the zone's offset as the system's zone dump reports it.
struct Transition {
  int64_t instant;  // the first second under the new offset
  int64_t offsetBefore;
  int64_t offsetAfter;
  bool daylightAfter;
};

std::vector<Transition> ZoneTransitions(const QString& zone, int year) {
  QProcess zdump;
  zdump.start(QStringLiteral("zdump"), {QStringLiteral("-v"), QStringLiteral("-c"),
                                        QStringLiteral("%1,%2").arg(year).arg(year + 1), zone});
  if (!zdump.waitForFinished()) return {};
  static const QRegularExpression line(
      QStringLiteral(R"(\w+ (\w+ +\d+ [\d:]+ \d+) UT = .* isdst=(\d) gmtoff=(-?\d+))"));
  struct Reading {
    int64_t instant, offset;
    bool daylight;
  };
  std::vector<Reading> readings;
  for (const QString& text : QString::fromLocal8Bit(zdump.readAllStandardOutput()).split(u'\n')) {
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) continue;
    const QDateTime utc = QLocale::c().toDateTime(match.captured(1).simplified(),
                                                  QStringLiteral("MMM d HH:mm:ss yyyy"));
    readings.push_back({QDateTime(utc.date(), utc.time(), Qt::UTC).toSecsSinceEpoch(),
                        match.captured(3).toLongLong(), match.captured(2) == u"1"});
  }
  std::vector<Transition> transitions;
  for (size_t i = 1; i < readings.size(); ++i) {
    const Reading& before = readings[i - 1];
    const Reading& after = readings[i];
    if (after.instant == before.instant + 1 && after.offset != before.offset)
      transitions.push_back({after.instant, before.offset, after.offset, after.daylight});
  }
  return transitions;
}

TEST(CoreTimesTest, OrdinaryTimesRoundTrip) {
  const QDateTime local[] = {
      QDateTime(QDate(2024, 1, 15), QTime(9, 30)),
      QDateTime(QDate(2024, 7, 1), QTime(23, 59, 59)),
      QDateTime(QDate(1970, 1, 1), QTime(0, 0)),
      QDateTime(QDate(1899, 12, 30), QTime(12, 0)),
      QDateTime(QDate(2099, 12, 31), QTime(18, 45)),
  };
  for (const QDateTime& time : local) {
    const DateTime value = DateTime::FromDateAndTime(time.date(), time.time());
    const int64_t seconds = LocalDateTimeToUnixTime(value);
    EXPECT_EQ(seconds, time.toSecsSinceEpoch()) << time.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(WallText(UnixTimeToLocalDateTime(seconds)), WallText(value));
  }
  // The fraction of a second rounds rather than cuts.
  const DateTime almost(DateTime::FromDateAndTime(QDate(2024, 1, 15), QTime(9, 30)).Value() -
                        0.1 / 86400);
  EXPECT_EQ(LocalDateTimeToUnixTime(almost),
            QDateTime(QDate(2024, 1, 15), QTime(9, 30)).toSecsSinceEpoch());
}

// Run under a zone with daylight-saving time (the CTest entries set TZ): the skipped and the
// repeated hour of each change in 2024, checked against the zone dump.
TEST(CoreTimesTest, SkippedAndRepeatedHoursOfTheZone) {
  const char* zone = std::getenv("TZ");
  if (!zone || !*zone) GTEST_SKIP() << "TZ names no zone";
  const std::vector<Transition> transitions = ZoneTransitions(QString::fromLocal8Bit(zone), 2024);
  if (transitions.empty()) GTEST_SKIP() << zone << " has no offset changes in 2024";
  for (const Transition& t : transitions) {
    SCOPED_TRACE(
        QDateTime::fromSecsSinceEpoch(t.instant, Qt::UTC).toString(Qt::ISODate).toStdString());
    const int64_t jump = t.offsetAfter - t.offsetBefore;
    ASSERT_EQ(std::llabs(jump), kHour);
    // Half an hour into the skipped or repeated hour: 02:30 on a change at 02:00 or 03:00.
    const int64_t wall = t.instant + std::min(t.offsetBefore, t.offsetAfter) + kHalfHour;
    const DateTime value = WallClock(wall);
    if (jump > 0) {
      // Skipped: stored as one hour on, and read back so.
      const int64_t expected = wall + kHour - t.offsetAfter;
      EXPECT_EQ(LocalDateTimeToUnixTime(value), expected);
      EXPECT_EQ(WallText(UnixTimeToLocalDateTime(expected)), WallText(WallClock(wall + kHour)));
    } else {
      // Repeated: the standard-time instant.
      const int64_t standardOffset = t.daylightAfter ? t.offsetBefore : t.offsetAfter;
      EXPECT_EQ(LocalDateTimeToUnixTime(value), wall - standardOffset);
      EXPECT_EQ(WallText(UnixTimeToLocalDateTime(wall - standardOffset)), WallText(value));
    }
    // Either side of the change every time exists once and round-trips.
    for (const int64_t instant : {t.instant - kHour - kHalfHour, t.instant + kHour + kHalfHour}) {
      const DateTime local = UnixTimeToLocalDateTime(instant);
      EXPECT_EQ(LocalDateTimeToUnixTime(local), instant);
    }
  }
}

}  // namespace
}  // namespace Kestrin

#include "interop/core_times.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <ctime>
#include <optional>

namespace Kestrin {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
// Qt's Julian day of 1970-01-01.
constexpr int64_t kUnixEpochJulianDay = 2440588;

struct ZoneState {
  int64_t offset;  // seconds east of UTC
  bool daylight;
};

// The C library's zone, so that TZ decides as it does for every other program.
ZoneState ZoneAt(int64_t instant) {
  const time_t t = static_cast<time_t>(instant);
  tm fields{};
  if (!localtime_r(&t, &fields)) return {0, false};
  return {fields.tm_gmtoff, fields.tm_isdst > 0};
}

// The wall-clock fields of a local time, counted as if they were UTC seconds.
int64_t WallSeconds(const DateTime& local) {
  const QDate date = local.Date();
  const int64_t seconds = std::llround(local.TimeOfDay().msecsSinceStartOfDay() / 1000.0);
  return (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay + seconds;
}

// The instant whose local wall clock reads the seconds: none in a skipped hour, the standard
// one of two in a repeated hour. Offsets are taken a day either side, so one change of offset
// within that day is seen.
std::optional<int64_t> InstantOfWallClock(int64_t wall) {
  std::optional<int64_t> found;
  bool foundDaylight = false;
  for (const int64_t probe : {wall - kSecondsPerDay, wall, wall + kSecondsPerDay}) {
    const int64_t candidate = wall - ZoneAt(probe).offset;
    const ZoneState state = ZoneAt(candidate);
    if (candidate + state.offset != wall) continue;
    if (!found || (foundDaylight && !state.daylight)) {
      found = candidate;
      foundDaylight = state.daylight;
    }
  }
  return found;
}

}  // namespace

int64_t LocalDateTimeToUnixTime(const DateTime& local) {
  const int64_t wall = WallSeconds(local);
  if (const auto instant = InstantOfWallClock(wall)) return *instant;
  if (const auto instant = InstantOfWallClock(wall + kSecondsPerHour)) return *instant;
  // A skipped span longer than an hour: the offset before it applies.
  return wall - ZoneAt(wall - kSecondsPerDay).offset;
}

DateTime UnixTimeToLocalDateTime(int64_t seconds) {
  const int64_t wall = seconds + ZoneAt(seconds).offset;
  int64_t day = wall / kSecondsPerDay;
  if (wall % kSecondsPerDay < 0) --day;
  const int64_t secondOfDay = wall - day * kSecondsPerDay;
  return DateTime::FromDateAndTime(QDate::fromJulianDay(day + kUnixEpochJulianDay),
                                   QTime(0, 0).addSecs(static_cast<int>(secondOfDay)));
}

}  // namespace Kestrin

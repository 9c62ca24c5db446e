/*
 * Checks the calendar boundaries, the replaceable clock and the steps in time against dates
 * written out as text. At turns a wall-clock text and its offset into an instant, the function
 * under test moves it, and Utc turns the result back into text for the comparison. One table of
 * cases serves three tests: the UTC calendar with offsets left out, the local calendar with
 * Berlin's offsets, and both calendars against each other in a zone equal to UTC. Tests that use
 * the local calendar set up a ScopedTimeZone before their first local call.
 */
#include "value_types/calendar.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include "value_types/test_support_calendar.h"

namespace KestrinCore {
namespace {

using Testing::ScopedTimeZone;
constexpr const char* kBerlin = Testing::kBerlinTimeZone;

// "2024-07-10 10:30:00.000" read as a wall-clock time offsetHours ahead of UTC.
Poco::Timestamp At(const std::string& text, int offsetHours = 0) {
  // The parser needs somewhere to put a zone offset, but the format has no zone field, so the
  // offset comes from the parameter alone.
  int tzd = 0;
  const Poco::DateTime dt = Poco::DateTimeParser::parse("%Y-%m-%d %H:%M:%S.%i", text, tzd);
  // 10:30 at offset 2 is 08:30 UTC, hence the subtraction. Widening offsetHours first matters, as
  // two hours are 7,200,000,000 microseconds, more than 32 bits hold.
  return Poco::Timestamp(dt.timestamp().epochMicroseconds() -
                         Poco::Timestamp::TimeDiff(offsetHours) * 3600 * 1000000);
}

// Shares its name with the class Utc. A plain Utc(...) finds this function in the inner namespace,
// while Utc::Today still finds the class, because lookup before :: ignores functions. Microseconds
// below a millisecond are dropped from the text.
std::string Utc(const Poco::Timestamp& t) {
  return Poco::DateTimeFormatter::format(t, "%Y-%m-%d %H:%M:%S.%i") + "Z";
}

using Function = Poco::Timestamp (*)(const Poco::Timestamp&);
// Pairs the functions of one name from both calendars, so that a case names its boundary once and
// each test picks the side it needs.
struct Boundary {
  const char* name;
  Function utc;
  Function local;
};
#define KESTRIN_BOUNDARY(name) \
  Boundary { #name, &KestrinCore::Utc::name, &KestrinCore::Local::name }

// Case holds a reference to its Boundary, so these are named objects that live as long as the
// table.
const Boundary kStartOfDay = KESTRIN_BOUNDARY(StartOfDay);
const Boundary kEndOfDay = KESTRIN_BOUNDARY(EndOfDay);
const Boundary kStartOfWeek = KESTRIN_BOUNDARY(StartOfWeek);
const Boundary kEndOfWeek = KESTRIN_BOUNDARY(EndOfWeek);
const Boundary kStartOfMonth = KESTRIN_BOUNDARY(StartOfMonth);
const Boundary kEndOfMonth = KESTRIN_BOUNDARY(EndOfMonth);
const Boundary kStartOfNextWeek = KESTRIN_BOUNDARY(StartOfNextWeek);
const Boundary kStartOfPreviousWeek = KESTRIN_BOUNDARY(StartOfPreviousWeek);
const Boundary kEndOfNextWeek = KESTRIN_BOUNDARY(EndOfNextWeek);
const Boundary kEndOfPreviousWeek = KESTRIN_BOUNDARY(EndOfPreviousWeek);
const Boundary kStartOfNextMonth = KESTRIN_BOUNDARY(StartOfNextMonth);
const Boundary kStartOfPreviousMonth = KESTRIN_BOUNDARY(StartOfPreviousMonth);
const Boundary kEndOfNextMonth = KESTRIN_BOUNDARY(EndOfNextMonth);
const Boundary kEndOfPreviousMonth = KESTRIN_BOUNDARY(EndOfPreviousMonth);
#undef KESTRIN_BOUNDARY

// Wall-clock input and result; in Berlin the offset of each is given with it.
struct Case {
  // Input and result carry separate offsets because a clock change can lie between them: the end
  // of the month before 2024-03-31 09:00 at offset 2 is 2024-02-29 23:59:59 at offset 1.
  const Boundary& boundary;
  const char* input;
  int inputOffset;
  const char* expected;
  int expectedOffset;
};

// The cases hold in any calendar: in UTC with offsets 0, in Berlin with its offsets.
const Case kCases[] = {
    {kStartOfWeek, "2024-07-10 10:30:00.000", 2, "2024-07-08 00:00:00.000", 2},
    {kEndOfWeek, "2024-07-10 10:30:00.000", 2, "2024-07-14 23:59:59.999", 2},
    {kStartOfNextWeek, "2024-07-10 10:30:00.000", 2, "2024-07-15 00:00:00.000", 2},
    {kEndOfPreviousWeek, "2024-07-10 10:30:00.000", 2, "2024-07-07 23:59:59.999", 2},
    {kStartOfPreviousWeek, "2024-07-10 10:30:00.000", 2, "2024-07-01 00:00:00.000", 2},
    {kEndOfNextWeek, "2024-07-10 10:30:00.000", 2, "2024-07-21 23:59:59.999", 2},
    {kStartOfWeek, "2024-07-14 18:00:00.000", 2, "2024-07-08 00:00:00.000", 2},  // Sunday
    {kEndOfWeek, "2024-07-14 18:00:00.000", 2, "2024-07-14 23:59:59.999", 2},
    {kStartOfWeek, "2024-07-08 00:00:00.000", 2, "2024-07-08 00:00:00.000", 2},  // Monday
    {kStartOfDay, "2024-07-10 10:30:00.000", 2, "2024-07-10 00:00:00.000", 2},
    {kEndOfDay, "2024-07-10 23:59:59.999", 2, "2024-07-10 23:59:59.999", 2},
    {kStartOfMonth, "2024-02-10 12:00:00.000", 1, "2024-02-01 00:00:00.000", 1},
    {kEndOfMonth, "2024-02-01 00:00:00.000", 1, "2024-02-29 23:59:59.000", 1},
    {kEndOfMonth, "2023-02-14 08:00:00.000", 1, "2023-02-28 23:59:59.000", 1},
    {kEndOfMonth, "2024-04-30 23:59:59.500", 2, "2024-04-30 23:59:59.000", 2},
    {kStartOfNextMonth, "2024-12-15 09:00:00.000", 1, "2025-01-01 00:00:00.000", 1},
    {kStartOfPreviousMonth, "2024-01-15 09:00:00.000", 1, "2023-12-01 00:00:00.000", 1},
    {kEndOfPreviousMonth, "2024-03-31 09:00:00.000", 2, "2024-02-29 23:59:59.000", 1},
    {kEndOfNextMonth, "2024-01-31 09:00:00.000", 1, "2024-02-29 23:59:59.000", 1},
    {kStartOfNextMonth, "2024-03-15 09:00:00.000", 1, "2024-04-01 00:00:00.000", 2},
    {kStartOfDay, "1969-12-31 23:30:00.000", 1, "1969-12-31 00:00:00.000", 1},
};

TEST(CalendarTest, UtcBoundaries) {
  for (const Case& c : kCases) {
    // The offsets in the table are left out, so both texts are read as UTC.
    EXPECT_EQ(Utc(c.boundary.utc(At(c.input))), Utc(At(c.expected)))
        << c.boundary.name << " of " << c.input;
  }
  // The instant itself may lie after the end it gives.
  EXPECT_EQ(
      Utc(Utc::EndOfDay(Poco::Timestamp(At("2024-07-10 23:59:59.999").epochMicroseconds() + 500))),
      "2024-07-10 23:59:59.999Z");
}

TEST(CalendarTest, LocalBoundariesInBerlin) {
  ScopedTimeZone zone(kBerlin);
  for (const Case& c : kCases) {
    EXPECT_EQ(Utc(c.boundary.local(At(c.input, c.inputOffset))),
              Utc(At(c.expected, c.expectedOffset)))
        << c.boundary.name << " of " << c.input;
  }
}

TEST(CalendarTest, LocalDaysAroundTheClockChanges) {
  ScopedTimeZone zone(kBerlin);
  // On 2024-03-31 Berlin's midnight is 23:00Z the evening before. Adding 24 hours minus 1 ms gives
  // 22:59:59.999Z, which at offset 2 reads 00:59:59.999 on 1 April. On 2024-10-27 midnight is
  // 22:00Z, and the same step ends at 21:59:59.999Z, or 22:59:59.999 at offset 1.
  const Case cases[] = {
      // 23-hour day: the end lies 24 hours minus 1 ms after midnight, in the next day.
      {kStartOfDay, "2024-03-31 12:00:00.000", 2, "2024-03-31 00:00:00.000", 1},
      {kEndOfDay, "2024-03-31 12:00:00.000", 2, "2024-04-01 00:59:59.999", 2},
      // 25-hour day.
      {kStartOfDay, "2024-10-27 12:00:00.000", 1, "2024-10-27 00:00:00.000", 2},
      {kEndOfDay, "2024-10-27 12:00:00.000", 1, "2024-10-27 22:59:59.999", 1},
      // A week whose fixed steps cross the change moves by the same hour.
      {kEndOfWeek, "2024-03-27 12:00:00.000", 1, "2024-04-01 00:59:59.999", 2},
      {kStartOfWeek, "2024-03-31 12:00:00.000", 2, "2024-03-25 00:00:00.000", 1},
      {kStartOfNextWeek, "2024-03-27 12:00:00.000", 1, "2024-04-01 01:00:00.000", 2},
      // Months are built from fields, so they keep to the local clock.
      {kEndOfMonth, "2024-10-15 12:00:00.000", 2, "2024-10-31 23:59:59.000", 1},
      {kStartOfMonth, "2024-10-31 23:30:00.000", 1, "2024-10-01 00:00:00.000", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utc(c.boundary.local(At(c.input, c.inputOffset))),
              Utc(At(c.expected, c.expectedOffset)))
        << c.boundary.name << " of " << c.input;
  }
}

// The day found last answers the next instants asked for: only inside that day and that zone.
TEST(CalendarTest, AStartOfDayAskedAgainKeepsToItsDayAndZone) {
  struct Ask {
    const char* zone;
    const char* input;
    int inputOffset;
    const char* expected;
    int expectedOffset;
  };
  // The order of the rows matters, as each call meets the day the previous one left behind. The
  // first leaves a span ending at 20:00Z, and the second asks for 22:30Z, past that span but in
  // the same day. The third leaves a Berlin day that also contains the fourth row's instant, so
  // only the comparison of zones makes the fourth find the UTC day.
  const Ask asks[] = {
      {kBerlin, "2024-10-27 12:00:00.000", 1, "2024-10-27 00:00:00.000", 2},
      // The last hours of the 25-hour day.
      {kBerlin, "2024-10-27 23:30:00.000", 1, "2024-10-27 00:00:00.000", 2},
      {kBerlin, "2024-10-28 00:30:00.000", 1, "2024-10-28 00:00:00.000", 1},
      // The same instant in another zone.
      {"UTC0", "2024-10-28 00:30:00.000", 1, "2024-10-27 00:00:00.000", 0},
      {kBerlin, "2024-10-28 00:30:00.000", 1, "2024-10-28 00:00:00.000", 1},
  };
  for (const Ask& ask : asks) {
    // Declared inside the loop, so one zone object is destroyed before the next row creates its
    // own.
    ScopedTimeZone zone(ask.zone);
    EXPECT_EQ(Utc(Local::StartOfDay(At(ask.input, ask.inputOffset))),
              Utc(At(ask.expected, ask.expectedOffset)))
        << ask.input << " in " << ask.zone;
  }
}

Poco::Timestamp FixedNow() { return At("2024-03-31 12:00:00.000"); }  // 14:00 in Berlin

TEST(CalendarTest, TodayTomorrowAndYesterdayReadTheClock) {
  ScopedTimeZone zone(kBerlin);
  // EXPECT checks let the test go on after a failure, so the restoring call below is still
  // reached.
  const CalendarClock previous = SetCalendarClock(&FixedNow);
  EXPECT_EQ(Utc(Utc::Today()), "2024-03-31 00:00:00.000Z");
  EXPECT_EQ(Utc(Utc::Tomorrow()), "2024-04-01 00:00:00.000Z");
  EXPECT_EQ(Utc(Utc::Yesterday()), "2024-03-30 00:00:00.000Z");
  EXPECT_EQ(Utc(Local::Today()), "2024-03-30 23:00:00.000Z");
  EXPECT_EQ(Utc(Local::Tomorrow()), "2024-03-31 23:00:00.000Z");  // a fixed 24 hours later
  EXPECT_EQ(Utc(Local::Yesterday()), "2024-03-29 23:00:00.000Z");
  SetCalendarClock(previous);

  // A default Poco::Timestamp is the current time, taken here with the previous clock back in
  // place; Today and Tomorrow should enclose it.
  const Poco::Timestamp before;
  const Poco::Timestamp today = Utc::Today();
  EXPECT_LE(today, before);
  EXPECT_GT(Utc::Tomorrow(), before);
}

TEST(CalendarTest, LocalAgreesWithUtcInTheUtcZone) {
  // A POSIX zone string with offset zero and no summer time. The expected texts are not used: the
  // two calendars are compared with each other, also for the instant before 1970.
  ScopedTimeZone zone("UTC0");
  for (const Case& c : kCases) {
    const Poco::Timestamp t = At(c.input);
    EXPECT_EQ(Utc(c.boundary.local(t)), Utc(c.boundary.utc(t))) << c.boundary.name;
  }
}

TEST(CalendarTest, StepsInTime) {
  // A year is 365 days, and 29 February 2024 lies in the one before this date, so going back lands
  // on 2 March 2023. For INT32_MIN the step back is 2147483648 days forward, about ten times 2^64
  // microseconds; both sides of that check are unsigned, so they wrap alike.
  const Poco::Timestamp t = At("2024-03-01 10:00:00.000");
  EXPECT_EQ(Utc(GoBackInTime(t, 1, TimeUnit::Year)), "2023-03-02 10:00:00.000Z");
  EXPECT_EQ(Utc(GoForwardInTime(t, 1, TimeUnit::Day)), "2024-03-02 10:00:00.000Z");
  EXPECT_EQ(GoForwardInTime(t, -2, TimeUnit::Week), GoBackInTime(t, 2, TimeUnit::Week));
  EXPECT_EQ(GoForwardInTime(t, 0, TimeUnit::Year), t);
  // Far-off steps wrap around, never trap.
  EXPECT_EQ(static_cast<uint64_t>(GoBackInTime(t, INT32_MIN, TimeUnit::Day).epochMicroseconds()) -
                static_cast<uint64_t>(t.epochMicroseconds()),
            2147483648ULL * 86400 * 1000000);
  // TimeUnit has a fixed underlying type, so the cast is well defined and the value reaches the
  // throw in Step.
  EXPECT_THROW(GoForwardInTime(t, 1, static_cast<TimeUnit>(3)), Poco::InvalidArgumentException);
  EXPECT_THROW(GoBackInTime(t, 1, static_cast<TimeUnit>(-1)), Poco::InvalidArgumentException);
}

}  // namespace
}  // namespace KestrinCore

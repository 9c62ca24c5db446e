/*
 * Checks a duration counted in microseconds, the humanizer that turns it into words and the parser
 * that reads words back. Inputs are built by Us from the constants below, so expectations are
 * exact microsecond counts. A DurationHumanizer keeps its settings between calls, so the order of
 * setter calls matters where one instance is reused. The last tests join both directions:
 * humanized text must be recognised as duration text and parse to the same whole seconds.
 */
#include "value_types/duration.h"

#include <chrono>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

using std::chrono::microseconds;

constexpr int64_t kSecond = 1000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

Duration Us(int64_t count) { return Duration(microseconds(count)); }

TEST(DurationTest, ArithmeticComparisonsAndTruncatingConversions) {
  EXPECT_EQ(Us(5) + Us(7), Us(12));
  EXPECT_EQ(Us(5) - Us(7), Us(-2));
  // Addition wraps at the end of the 64-bit range, whereas ParseDuration below stops at the
  // maximum.
  EXPECT_EQ(Us(std::numeric_limits<int64_t>::max()) + Us(1),
            Us(std::numeric_limits<int64_t>::min()));
  EXPECT_LT(Us(-1), Duration::Zero);
  EXPECT_GE(Us(3), Us(3));
  EXPECT_NE(Us(3), Us(4));
  // Conversions cut toward zero: 119 seconds are 1 minute 59 seconds and give 1, and the negative
  // count gives -1, not -2.
  EXPECT_EQ(Us(119 * kSecond).ToMinutes(), 1);
  EXPECT_EQ(Us(-119 * kSecond).ToMinutes(), -1);
  EXPECT_EQ(Us(-1999).ToMilliseconds(), -1);
  EXPECT_EQ(Us(7199 * kSecond).ToHours(), 1);
  EXPECT_EQ(Us(2500000).ToSeconds(), 2);
  EXPECT_EQ(Us(42).ToChrono(), microseconds(42));
}

TEST(DurationHumanizerTest, LibrarySettings) {
  struct Case {
    int64_t microseconds;
    const char* text;
  };
  // A month is a twelfth of the 31556952-second year, 2629746 seconds. 31 days are 2678400
  // seconds, which leaves 48654: 13 hours, 30 minutes and 54 seconds. Fractions of a second vanish
  // at the default smallest unit, and a negative length puts the sign on each part, with plural
  // names even for -1.
  const Case cases[] = {
      {90 * kMinute, "1 hour 30 minutes"},
      {3661 * kSecond, "1 hour 1 minute 1 second"},
      {14 * kDay, "2 weeks"},
      {31 * kDay, "1 month 13 hours 30 minutes 54 seconds"},
      {500000, ""},
      {-90 * kSecond, "-1 minutes -30 seconds"},
      {0, ""},
      {0 * kSecond + 2 * kSecond + 1, "2 seconds"},
      {31556952 * kSecond, "1 year"},
  };
  DurationHumanizer humanizer;
  for (const Case& c : cases) {
    EXPECT_EQ(humanizer.HumanizeDuration(Us(c.microseconds)), c.text) << c.microseconds;
  }
}

TEST(DurationHumanizerTest, UnitRangeAndJoinString) {
  DurationHumanizer humanizer;
  humanizer.SetSmallestUnit(DurationUnit::Microsecond);
  EXPECT_EQ(humanizer.HumanizeDuration(Us(1500)), "1 millisecond 500 microseconds");
  humanizer.SetBiggestUnit(DurationUnit::Hour);
  humanizer.SetSmallestUnit(DurationUnit::Minute);
  humanizer.SetJoinString(", ");
  // With hours as the biggest unit, the two days fold into them: 48 + 1 = 49 hours.
  EXPECT_EQ(humanizer.HumanizeDuration(Us(2 * kDay + 90 * kMinute)), "49 hours, 30 minutes");
  humanizer.SetBiggestUnit(DurationUnit::Second);  // below the smallest: no units at all
  EXPECT_EQ(humanizer.HumanizeDuration(Us(kDay)), "");
}

TEST(ParseDurationTest, Terms) {
  struct Case {
    const char* text;
    int64_t microseconds;
  };
  // A bare number or an unknown unit counts as hours, a minus sign is dropped, and totals too
  // large for 64 bits stop at the maximum.
  const Case cases[] = {
      {"1h30m", 90 * kMinute},
      {"1 hour, 30 minutes", 90 * kMinute},
      {"90 MIN", 90 * kMinute},
      {"1.5", 90 * kMinute},
      {"1:30", kHour},
      {"1 hour 30", kHour},
      {"2 weeks 1 day", 15 * kDay},
      {"1 mo", 2629746 * kSecond},
      {"-5 min", 5 * kMinute},
      {"5 xyz", 5 * kHour},
      {"abc", 0},
      {"1.5 us", 1},
      {"  +0 ", 0},
      {"-0", 0},
      {"", 0},
      {"2 y", 2 * 31556952 * kSecond},
      {"3 ms 2us", 3002},
      {"1e30 years", 30 * 31556952 * kSecond},  // the exponent is no part of a term
      {"99999999999999999999 years", std::numeric_limits<int64_t>::max()},
      {"9999999999 y 9999999999 y 9999999999 y", std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDuration(c.text).ToMicroseconds().count(), c.microseconds) << c.text;
  }
}

TEST(ParseDurationTest, KnowsTextItReadsWhole) {
  for (const char* text : {"3 hours", "1h30m", "1 hour, 30 minutes", " 90 MIN ", "1.5", "+2", "0",
                           "2 weeks 1 day", "-5 min", "1 day 3 hours 20 minutes"})
    EXPECT_TRUE(IsDurationText(text)) << text;
  // A typo is no duration: each of these would be read as some other length, or as none.
  for (const char* text : {"banana", "", "  ", "5 xyz", "1:30", "1 hour 30", "3 hours banana", "h",
                           "+", "nan", "inf hours", "1e3", "3 hours; 2 days"})
    EXPECT_FALSE(IsDurationText(text)) << text;
  DurationHumanizer humanizer;
  EXPECT_TRUE(IsDurationText(humanizer.HumanizeDuration(Us(400 * kDay + 7 * kHour + 5 * kSecond))));
}

TEST(ParseDurationTest, ReadsBackWhatTheHumanizerWrites) {
  DurationHumanizer humanizer;
  // The extra microsecond in 3 * kDay + 1 is lost in the text, so the comparison is made in
  // seconds.
  for (int64_t us : {kSecond, 61 * kSecond, 3 * kDay + 1, 400 * kDay + 7 * kHour + 5 * kSecond,
                     12345678 * kSecond}) {
    const std::string text = humanizer.HumanizeDuration(Us(us));
    EXPECT_EQ(ParseDuration(text).ToSeconds(), Us(us).ToSeconds()) << text;
  }
}

}  // namespace
}  // namespace KestrinCore

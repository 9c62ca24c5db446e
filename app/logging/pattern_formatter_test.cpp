/*
 * Checks the formatter in two ways: against Poco's own PatternFormatter as the reference for
 * specifiers that both understand, and against literal strings for results worth pinning. The
 * messages share a builder with a fixed time, thread and parameter, so the expected text is the
 * same on each run. The zone test is disabled by its name and runs only when disabled tests are
 * asked for, because its result depends on the TZ of the process.
 */
#include "logging/pattern_formatter.h"

#include <Poco/PatternFormatter.h>
#include <Poco/Timezone.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Kestrin {
namespace {

// The priority is a plain int, so that loops can run over 1 to 8 and a test can pass 0, which is
// no Poco priority.
Poco::Message MakeMessage(int priority, const std::string& source = "Kestrin") {
  Poco::Message message(source, "hello", static_cast<Poco::Message::Priority>(priority),
                        "/src/app/foo.cpp", 12);
  // 2024-03-01 13:05:09.123456 UTC
  message.setTime(Poco::Timestamp::fromEpochTime(1709298309) + 123456);
  message.setThread("ui");
  message.setTid(7);
  message.set("user", "alice");
  return message;
}

// A fresh formatter for each call keeps "%L" in one pattern from switching the next call to local
// time.
std::string Format(const std::string& pattern, const Poco::Message& message) {
  PatternFormatter formatter;
  formatter.setProperty("pattern", pattern);
  std::string text;
  formatter.format(message, text);
  return text;
}

TEST(PatternFormatterTest, AgreesWithPocosFormatterOnSharedSpecifiers) {
  const std::string pattern =
      "%s|%t|%l|%q|%P|%T|%I|%N|%U|%O|%u|%w|%W|%b|%B|%d|%e|%f|%m|%n|%o|%y|%Y|%H|%h|%a|%A|%M|%S|"
      "%i|%c|%F|%z|%Z|%E|%v[5]|%v[12]|%[user]|%[missing]|tail";
  for (int priority = 1; priority <= 8; ++priority) {
    const Poco::Message message = MakeMessage(priority);
    Poco::AutoPtr<Poco::PatternFormatter> poco(new Poco::PatternFormatter(pattern));
    std::string expected;
    poco->format(message, expected);
    EXPECT_EQ(Format(pattern, message), expected) << priority;
    // Local times as well, switched on by the property or by "%L".
    Poco::AutoPtr<Poco::PatternFormatter> pocoLocal(new Poco::PatternFormatter("%L" + pattern));
    std::string expectedLocal;
    pocoLocal->format(message, expectedLocal);
    EXPECT_EQ(Format("%L" + pattern, message), expectedLocal);
  }
}

TEST(PatternFormatterTest, OwnRulesForNamesPercentsAndLengths) {
  const Poco::Message message = MakeMessage(6);
  // "%p" is not in the shared pattern: the name comes in capitals here, while Poco writes
  // "Information".
  EXPECT_EQ(Format("%p", message), "INFORMATION");
  std::string letters;
  for (int priority = 1; priority <= 8; ++priority) letters += Format("%q", MakeMessage(priority));
  EXPECT_EQ(letters, "FCEWNIDT");
  // "%%" is no escape for a percent sign: neither it nor the lone "%" at the end leaves a
  // character.
  EXPECT_EQ(Format("a%%b%", message), "ab");
  EXPECT_EQ(Format("%v[5]", message), "strin");
  // A length cuts from the left, so "Kestrin" keeps its last 5 characters above, and pads on the
  // right, so "ab" gains three spaces.
  EXPECT_EQ(Format("[%v[5]]", MakeMessage(6, "ab")), "[ab   ]");
  // A length that is no number is ignored and the whole source is written.
  EXPECT_EQ(Format("%v[x]", message), "Kestrin");
  EXPECT_EQ(Format("%[nothing]", message), "");
  EXPECT_EQ(Format("%H:%M:%S.%i%z", message), "13:05:09.123Z");  // UTC without "%L"

  Poco::Message early = MakeMessage(6);
  early.setTime(Poco::Timestamp::fromEpochTime(1709253000));  // 00:30 UTC
  // On the 12-hour clock the hour 0 is written as 12, and 13 below as 01.
  EXPECT_EQ(Format("%h", early), "12");
  early.setTime(Poco::Timestamp::fromEpochTime(1709299800));  // 13:30 UTC
  EXPECT_EQ(Format("%h %A", early), "01 PM");

  PatternFormatter formatter;
  formatter.setProperty("times", "local");
  EXPECT_EQ(formatter.getProperty("times"), "local");
  formatter.setProperty("times", "UTC");
  EXPECT_EQ(formatter.getProperty("times"), "UTC");
  EXPECT_THROW(formatter.setProperty("colors", "on"), Poco::PropertyNotSupportedException);
  EXPECT_THROW(Format("%p", MakeMessage(0)), Poco::AssertionViolationException);
}

// Run by CTest under TZ=UTC0 and TZ=CET-1 with the offset expected.
TEST(PatternFormatterZoneTest, DISABLED_WritesTheLocalOffset) {
  // The assertion ends the test when the variable is unset, before a string is built from the null
  // pointer.
  const char* expected = std::getenv("KESTRIN_EXPECTED_OFFSET");
  ASSERT_NE(expected, nullptr);
  const Poco::Message message = MakeMessage(6);
  // "2024-03-01T13:05:09.123" has 23 characters, so what follows is the offset alone.
  EXPECT_EQ(Format("%L%Y-%m-%dT%H:%M:%S.%i%z", message).substr(23), expected);
  EXPECT_EQ(Format("%z", message), "Z");
  // "CET-1" lies one hour east of UTC, so 13:05 becomes 14:05. The pattern equals kLogFilePattern.
  if (std::string(expected) == "+01:00") {
    EXPECT_EQ(
        Format(std::string("%L%Y-%m-%dT%H:%M:%S.%i%z | %p | %s | %U(%u) | %t"), message),
        "2024-03-01T14:05:09.123+01:00 | INFORMATION | Kestrin | /src/app/foo.cpp(12) | hello");
  }
}

}  // namespace
}  // namespace Kestrin

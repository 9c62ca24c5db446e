/*
 * Checks the JSON of usage events from single values up to whole batches. Some tests compare the
 * exact text, others parse it again and look at keys and types, and one hands it to jq and python3
 * to see that other parsers read the same strings. The local time test changes the time zone of
 * the process through a guard object, which puts the old zone back when the test ends. The compact
 * writer's two escapings are tested here as well.
 */
#include "services/analytics_json.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "services/compact_json.h"
#include "services/test_services.h"

namespace Kestrin {
namespace {

using Json = nlohmann::ordered_json;

// Collects the keys in iteration order, so comparing the result with a list checks the order as
// well as the presence of the keys.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto member = object.begin(); member != object.end(); ++member) keys.push_back(member.key());
  return keys;
}

// Two hours east of UTC, without summer time.
class EastZone {
 public:
  // An unset TZ and an empty one both read as an empty array, so the presence is kept separately
  // and the destructor can restore the right one of the two.
  EastZone() : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    // The sign in a POSIX zone string counts westwards, so -2 means two hours ahead of UTC. The C
    // library takes up the changed variable with tzset.
    qputenv("TZ", "XET-2");
    tzset();
  }
  ~EastZone() {
    if (had_) {
      qputenv("TZ", old_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }

 private:
  QByteArray old_;
  bool had_;
};

TEST(AnalyticsJsonTest, ABatchHasItsKeysInOrderAndItsValuesInTheirFormats) {
  AppAnalyticsItems items;
  AppAnalyticsEvent first(QStringLiteral("command"));
  first.AddAttribute(QStringLiteral("a"), QStringLiteral("a/b"));
  // Added after "a" but expected before it: the pairs come out in key order, and B (0x42) sorts
  // before a (0x61).
  first.AddAttribute(QStringLiteral("B"), QStringLiteral("x"));
  first.AddMetric(QStringLiteral("half"), 0.5);
  first.AddMetric(QStringLiteral("three"), 3);
  items.push_back(first.Clone());
  items.push_back(AppAnalyticsEvent(QStringLiteral("endSession")).Clone());

  const std::string text = WriteAnalyticsJson(SerializeAnalyticsItems(items));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The raw text is compared because parsing would hide two things: the slash escaped as \/ and
  // the 3 written without a fraction.
  EXPECT_NE(
      text.find(
          R"("eventName":"command","attributes":{"B":"x","a":"a\/b"},"metrics":{"half":0.5,"three":3}})"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("eventName":"endSession","attributes":{},"metrics":{}})"),
            std::string::npos);

  // Parsing into the ordered type keeps the keys as they stand in the text, which the order checks
  // below depend on.
  const Json batch = Json::parse(text);
  ASSERT_EQ(batch.size(), 2u);
  const std::vector<std::string> eventKeys = {"name",      "time",       "localTime", "context",
                                              "eventName", "attributes", "metrics"};
  const std::vector<std::string> contextKeys = {
      "releaseChannel", "version", "build",    "compilationDate", "installationId",
      "sessionId",      "isAdmin", "osFamily", "osVersion",       "osBitness"};
  for (const Json& event : batch) {
    EXPECT_EQ(Keys(event), eventKeys);
    EXPECT_EQ(Keys(event["context"]), contextKeys);
    EXPECT_EQ(event["name"], "event");
    EXPECT_TRUE(event["context"]["build"].is_number_integer());
    EXPECT_EQ(event["context"]["osFamily"], "linux");
    EXPECT_EQ(event["context"]["osBitness"], 64);
  }
  // The context is built separately for the two events, so this also checks that nothing in it
  // varies from one event to the next.
  EXPECT_EQ(batch[0]["context"], batch[1]["context"]);
}

TEST(AnalyticsJsonTest, TimesAreInUtcWithZAndInLocalTimeWithout) {
  const EastZone zone;
  const QDateTime local(QDate(2026, 3, 5), QTime(23, 30, 0, 250), Qt::LocalTime);
  EXPECT_EQ(FormatAnalyticsUtcTime(local), QStringLiteral("2026-03-05T21:30:00Z"));
  EXPECT_EQ(FormatAnalyticsLocalTime(local), QStringLiteral("2026-03-05T23:30:00"));
  // A time already in UTC must pass through unchanged, not be shifted a second time.
  EXPECT_EQ(FormatAnalyticsUtcTime(local.toUTC()), QStringLiteral("2026-03-05T21:30:00Z"));

  const AppAnalyticsEvent event(QStringLiteral("e"));
  const Json object = SerializeAnalyticsEvent(event);
  const QDateTime utc = QDateTime::fromString(QString::fromStdString(object["time"]), Qt::ISODate);
  const QDateTime there = QDateTime::fromString(QString::fromStdString(object["localTime"]),
                                                QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  // The test sets no time on the event, so it compares the two hours with each other. UTC is two
  // hours behind, and adding 22 modulo 24 avoids a negative hour: 01 local gives 23.
  EXPECT_EQ(utc.toUTC().time().hour(), (there.time().hour() + 22) % 24);
}

TEST(AnalyticsJsonTest, MetricsHaveAtMostFifteenDigitsAndWholeValuesNoFraction) {
  // The cases cover both paths of the number conversion. 123456789.123456789 has nine digits
  // before the point, which leaves six after it, rounded to .123457. 4294967295 needs more than a
  // signed 32-bit integer, and 1e300 is whole but above 2^53, so it keeps its exponent.
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0.5, "0.5"},
               {3, "3"},
               {-2, "-2"},
               {0.1 + 0.2, "0.3"},
               {1.0 / 3, "0.333333333333333"},
               {123456789.123456789, "123456789.123457"},
               {4294967295.0, "4294967295"},
               {1e300, "1e+300"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WriteAnalyticsJson(AnalyticsNumber(c.value)), c.text) << c.value;
  }
  EXPECT_EQ(WriteAnalyticsJson(AnalyticsNumber(std::nan(""))), "null");
}

TEST(AnalyticsJsonTest, TheTwoEscapingsDifferOnlyAboveAscii) {
  // U+1F600 lies above U+FFFF, so the ASCII form needs a surrogate pair: less 0x10000 it is
  // 0xF600, whose upper ten bits give D83D and lower ten DE00. The byte FF is not valid UTF-8 and
  // comes out as the replacement character U+FFFD in both forms.
  struct Case {
    const char* text;
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {"a/b \"q\" \\", R"("a\/b \"q\" \\")", R"("a\/b \"q\" \\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")", R"("\b\t\n\f\r")"},
      {"\x01", R"("\u0001")", R"("\u0001")"},
      {"\xC3\xBC", "\"\xC3\xBC\"", R"("\u00FC")"},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", R"("\uD83D\uDE00")"},
      {"\xEE\x80\x80", "\"\xEE\x80\x80\"", R"("\uE000")"},
      {"\xFF", "\"\xEF\xBF\xBD\"", R"("\uFFFD")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteCompactJson(Json(c.text), JsonEscaping::Utf8), c.utf8) << c.text;
    EXPECT_EQ(WriteCompactJson(Json(c.text), JsonEscaping::Ascii), c.ascii) << c.text;
  }
}

TEST(AnalyticsJsonTest, KeysAboveTheBasicPlaneComeBeforePrivateUseOnes) {
  AppAnalyticsEvent event(QStringLiteral("e"));
  // The keys sort by UTF-16 units: U+1F600 starts with the surrogate D83D, which is below E000. By
  // code point or by UTF-8 bytes (F0 against EE) the order would be the reverse.
  event.AddAttribute(QString(QChar(0xE000)), QStringLiteral("private"));
  event.AddAttribute(QString::fromUcs4(U"\U0001F600"), QStringLiteral("emoji"));
  const Json object = SerializeAnalyticsEvent(event);
  EXPECT_EQ(Keys(object["attributes"]),
            (std::vector<std::string>{"\xF0\x9F\x98\x80", "\xEE\x80\x80"}));
}

TEST(AnalyticsJsonTest, JqAndPythonReadBackTheSameStrings) {
  const std::vector<QString> values = {
      QStringLiteral("a/b"), QStringLiteral("say \"hi\"\\"), QStringLiteral("tab\there"),
      QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"), QString::fromUcs4(U"\U0001F600 \uE000")};
  AppAnalyticsEvent event(QStringLiteral("e"));
  // The keys are the indexes 0 to 4, so key order equals the order of the values. From ten values
  // on, "10" would sort before "2" and the comparison below would no longer hold.
  for (size_t i = 0; i < values.size(); ++i) event.AddAttribute(QString::number(i), values[i]);
  AppAnalyticsItems items;
  items.push_back(event.Clone());
  const QByteArray text =
      QByteArray::fromStdString(WriteAnalyticsJson(SerializeAnalyticsItems(items)));
  const QByteArray expected = [&] {
    QByteArray lines;
    for (const QString& value : values) lines += value.toUtf8() + '\n';
    return lines;
  }();
  // With -j jq prints raw strings and adds no newline, so the filter appends one to match the
  // expected lines.
  EXPECT_EQ(
      RunTool(QStringLiteral("jq"),
              {QStringLiteral("-j"), QStringLiteral(R"(.[0].attributes | .[] | . + "\n")")}, text),
      expected);
  // The script reads bytes and writes encoded bytes, which keeps the result independent of the
  // text encoding Python would choose for its standard streams.
  EXPECT_EQ(RunTool(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral(
                         "import json,sys; a=json.loads(sys.stdin.buffer.read())[0]['attributes']; "
                         "sys.stdout.buffer.write(''.join(a[k]+'\\n' for k in a).encode())")},
                    text),
            expected);
}

TEST(AnalyticsJsonTest, OsVersionIsTheFirstThreeNumbersOfTheKernelRelease) {
  EXPECT_EQ(OsVersionFromRelease(QStringLiteral("6.1.0-18-amd64")), QStringLiteral("6.1.0"));
  // A fourth number and the suffix are ignored; a missing third number reads 0, and an empty
  // release has no match and gives three zeros.
  EXPECT_EQ(OsVersionFromRelease(QStringLiteral("5.15.153.1-microsoft")),
            QStringLiteral("5.15.153"));
  EXPECT_EQ(OsVersionFromRelease(QStringLiteral("6.8")), QStringLiteral("6.8.0"));
  EXPECT_EQ(OsVersionFromRelease(QString()), QStringLiteral("0.0.0"));
}

}  // namespace
}  // namespace Kestrin

/*
 * Turns buffered usage events into a tree of ordered JSON and the tree into compact text. A batch
 * is walked item by item; the part common to items is built first, then the event's own name,
 * attributes and metrics are added to the same object. The ordered JSON type keeps keys in
 * insertion order, so the order of the assignments here is the order in the output. The UTC time,
 * administrator and system version helpers also feed the settings snapshot, so a change to one of
 * them shows in both places.
 */
#include "services/analytics_json.h"

#include <unistd.h>

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/compact_json.h"
#include "startup/app.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kSignificantDigits = 15;
// Doubles hold every whole number up to 2^53 exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;
constexpr const char* kOsFamily = "linux";

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

Json MakeContext() {
  Json context = Json::object();
  // Without an application object the keys are still written, with empty strings and build 0, so
  // the context has the same shape either way.
  App* app = theApp;
  context["releaseChannel"] = app ? Utf8(app->GetReleaseChannel()) : std::string();
  context["version"] = app ? Utf8(app->GetVersionText()) : std::string();
  context["build"] = app ? app->GetBuildNumber() : 0;
  context["compilationDate"] =
      app ? Utf8(FormatAnalyticsUtcTime(app->GetCompilationDate().ToQDateTime())) : std::string();
  context["installationId"] = app ? Utf8(app->GetInstallationId()) : std::string();
  context["sessionId"] = app ? Utf8(app->GetSessionId()) : std::string();
  context["isAdmin"] = IsUserAdmin() ? 1 : 0;
  context["osFamily"] = kOsFamily;
  context["osVersion"] = Utf8(GetOsVersionText());
  context["osBitness"] = GetProcessBitness();
  return context;
}

}  // namespace

QString FormatAnalyticsUtcTime(const QDateTime& time) {
  if (!time.isValid()) return QString();
  // The Z is literal text in the pattern and true only because of the conversion before it.
  // Milliseconds are dropped: 21:30:00.250 becomes 21:30:00.
  return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

QString FormatAnalyticsLocalTime(const QDateTime& time) {
  if (!time.isValid()) return QString();
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

Json AnalyticsNumber(double value) {
  if (!std::isfinite(value)) return Json();
  // The bound is tested before the cast, since converting a double beyond the range of int64_t is
  // undefined. 1e300 is whole but too large, so it goes on to the digits below.
  if (value == std::floor(value) && std::fabs(value) <= kLargestExactWhole) {
    return static_cast<int64_t>(value);
  }
  // Rounded to 15 digits first, nlohmann's shortest form of the result has at most 15.
  char text[32];
  // 0.1 + 0.2 is held as 0.30000000000000004, printed as "0.3" and read back as the double nearest
  // to 0.3. The longest texts, such as "-1.23456789012345e-300" with 22 characters, fit the
  // buffer.
  std::snprintf(text, sizeof text, "%.*g", kSignificantDigits, value);
  return std::strtod(text, nullptr);
}

Json SerializeAnalyticsContext(const AppAnalyticsItem& item) {
  Json object = Json::object();
  object["name"] = Utf8(item.GetItemName());
  object["time"] = Utf8(FormatAnalyticsUtcTime(item.GetTime()));
  object["localTime"] = Utf8(FormatAnalyticsLocalTime(item.GetTime()));
  object["context"] = MakeContext();
  return object;
}

Json SerializeAnalyticsEvent(const AppAnalyticsItem& item) {
  Json object = SerializeAnalyticsContext(item);
  const auto& event = static_cast<const AppAnalyticsEvent&>(item);
  object["eventName"] = Utf8(event.GetName());
  // Starting from an empty object keeps an event without attributes at {}; a default Json would be
  // written as null.
  Json attributes = Json::object();
  for (const auto& [key, value] : event.GetAttributes()) attributes[Utf8(key)] = Utf8(value);
  Json metrics = Json::object();
  for (const auto& [key, value] : event.GetMetrics()) metrics[Utf8(key)] = AnalyticsNumber(value);
  object["attributes"] = std::move(attributes);
  object["metrics"] = std::move(metrics);
  return object;
}

Json SerializeAnalyticsItems(const AppAnalyticsItems& items) {
  Json array = Json::array();
  for (const auto& item : items) array.push_back(SerializeAnalyticsEvent(*item));
  return array;
}

std::string WriteAnalyticsJson(const Json& value) {
  return WriteCompactJson(value, JsonEscaping::Utf8);
}

QString OsVersionFromRelease(const QString& release) {
  static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
  const QRegularExpressionMatch match = numbers.match(release);
  // An optional group that took no part in the match is captured as empty, so "6.8" gets "0" for
  // its third number.
  const auto part = [&](int i) {
    return match.captured(i).isEmpty() ? QStringLiteral("0") : match.captured(i);
  };
  if (!match.hasMatch()) return QStringLiteral("0.0.0");
  // Passing through an unsigned number drops leading zeros from the second and third parts:
  // "6.08.1" gives "6.8.1". The first part stays as text.
  return part(1) + u'.' + QString::number(part(2).toUInt()) + u'.' +
         QString::number(part(3).toUInt());
}

QString GetOsVersionText() { return OsVersionFromRelease(GetOperatingSystemVersion()); }

// The effective user id decides, so a program started through sudo counts as root.
bool IsUserAdmin() { return geteuid() == 0; }

int GetProcessBitness() { return static_cast<int>(sizeof(void*) * 8); }

}  // namespace Kestrin

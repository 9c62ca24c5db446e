// The JSON of usage events, as stored and posted: a batch is an array of event objects in the
// order they were buffered. An event object has the keys "name" ("event"), "time" (UTC,
// "yyyy-mm-ddThh:mm:ssZ"), "localTime" (the same without zone), "context" (the program and the
// system, made afresh at each serialisation), "eventName", "attributes" (strings) and "metrics"
// (numbers), in that order; the pairs of attributes and metrics in the event's key order.
// Metrics are written with at most 15 significant digits, whole values without a fraction.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/app_analytics.h"

namespace Kestrin {

using AppAnalyticsItems = std::vector<std::unique_ptr<AppAnalyticsItem>>;

nlohmann::ordered_json SerializeAnalyticsItems(const AppAnalyticsItems& items);
// Every item is an event; the event part reads its name, attributes and metrics.
nlohmann::ordered_json SerializeAnalyticsEvent(const AppAnalyticsItem& item);
// "name", "time", "localTime" and "context".
nlohmann::ordered_json SerializeAnalyticsContext(const AppAnalyticsItem& item);
// The compact text with characters above U+007F as they are (UTF-8).
std::string WriteAnalyticsJson(const nlohmann::ordered_json& value);

// "2026-03-05T21:30:00Z" for a time, in UTC.
QString FormatAnalyticsUtcTime(const QDateTime& time);
// "2026-03-05T23:30:00", in local time.
QString FormatAnalyticsLocalTime(const QDateTime& time);
// The JSON number of a metric: an integer for a whole value, else rounded to 15 significant
// digits; a value that is not finite becomes null.
nlohmann::ordered_json AnalyticsNumber(double value);

// Linux answers to the questions of the context and the snapshot.
// "6.1.0" from a kernel release such as "6.1.0-18-amd64"; a missing number reads 0.
QString GetOsVersionText();
QString OsVersionFromRelease(const QString& release);
// Whether the user is root.
bool IsUserAdmin();
// 64 for a 64-bit process.
int GetProcessBitness();

}  // namespace Kestrin

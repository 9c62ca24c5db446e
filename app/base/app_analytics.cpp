#include "base/app_analytics.h"

namespace Kestrin {

AppAnalyticsEvent::AppAnalyticsEvent(QString name)
    : name_(std::move(name)), time_(QDateTime::currentDateTimeUtc()) {}

void AppAnalyticsEvent::AddAttribute(const QString& name, const QString& value) {
  attributes_.emplace(name, value);
}

void AppAnalyticsEvent::AddMetric(const QString& name, double value) {
  metrics_.emplace(name, value);
}

void NullAnalyticsClient::Track(const AppAnalyticsEvent&) {}

}  // namespace Kestrin

/*
 * Builds usage events, stamped with the UTC time at construction, and hands them to the client
 * passed in. The registry functions walk what the services added through TakeWhereSet, so their
 * result is an empty function when nothing was added. The enabled state lives in the client, which
 * the tracking functions ask before they build an event.
 */
#include "base/app_analytics.h"

#include "base/fixed_names.h"
#include "base/program_registry.h"

namespace Kestrin {
namespace {}  // namespace

AppAnalyticsEvent::AppAnalyticsEvent(QString name)
    : name_(std::move(name)), time_(QDateTime::currentDateTimeUtc()) {}

// Goes through the copy constructor, which carries time_ over; the constructor that takes a name
// would read the clock again.
std::unique_ptr<AppAnalyticsItem> AppAnalyticsEvent::Clone() const {
  return std::make_unique<AppAnalyticsEvent>(*this);
}

QString AppAnalyticsEvent::GetItemName() const {
  static const QString name = QStringLiteral("event");
  return name;
}

void AppAnalyticsEvent::AddAttribute(const QString& name, const QString& value) {
  // emplace leaves an existing key alone, where operator[] would overwrite it.
  attributes_.emplace(name, value);
}

void AppAnalyticsEvent::AddMetric(const QString& name, double value) {
  metrics_.emplace(name, value);
}

AppAnalyticsEvent MakeCommandAnalyticsEvent(const std::string& commandId) {
  AppAnalyticsEvent event(QStringLiteral("command"));
  event.AddAttribute(QStringLiteral("id"), QString::fromUtf8(commandId));
  return event;
}

void TrackAnalyticsEnabledChange(AppAnalyticsClient& client, bool enabled) {
  if (client.IsEnabled() == enabled) return;
  AppAnalyticsEvent event(QStringLiteral("analyticsEnabledChange"));
  event.AddAttribute(QStringLiteral("state"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
  if (!enabled) client.Track(event);
  client.SetEnabled(enabled);
  if (enabled) client.Track(event);
}

void NullAnalyticsClient::Track(const AppAnalyticsEvent&) {}

AppAnalyticsFactory AppAnalyticsFactoryOf(const ProgramRegistry& registry) {
  AppAnalyticsFactory factory;
  for (const AppAnalyticsMaker& added : registry.Items<AppAnalyticsMaker>())
    TakeWhereSet(factory, added.make);
  return factory;
}

void TrackWorkspaceRestored(AppAnalyticsClient& client, const ProgramRegistry& registry) {
  if (!client.IsEnabled()) return;
  std::function<void(AppAnalyticsEvent&)> addStats;
  for (const AppAnalyticsNotebookStats& added : registry.Items<AppAnalyticsNotebookStats>())
    TakeWhereSet(addStats, added.add);
  AppAnalyticsEvent event(RestoreUserSessionEvent.toString());
  // With no statistics added the function is empty, and calling it would throw
  // std::bad_function_call.
  if (addStats) addStats(event);
  client.Track(event);
}

}  // namespace Kestrin

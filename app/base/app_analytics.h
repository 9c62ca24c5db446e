// Usage statistics as the rest of the program sees them: an event with a name, the time it was
// made, text attributes and numeric metrics, handed to the application's client, which records
// it for sending (and records nothing while statistics are disabled). Until the services install
// the client that records, the application's client keeps nothing. Everything here runs on the
// UI thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/program_registry.h"

namespace Kestrin {

// What the buffer of the usage channel holds; an event is the only kind.
class AppAnalyticsItem {
 public:
  virtual ~AppAnalyticsItem() = default;
  // A copy on the heap with the same time; the caller owns it.
  virtual std::unique_ptr<AppAnalyticsItem> Clone() const = 0;
  virtual QString GetItemName() const = 0;
  // In UTC.
  virtual QDateTime GetTime() const = 0;
};

// A value: copies and clones keep the time of construction. Both maps are ordered by the keys'
// UTF-16 code units (no locale), which is the order their JSON pairs are written in.
class AppAnalyticsEvent : public AppAnalyticsItem {
 public:
  explicit AppAnalyticsEvent(QString name);

  std::unique_ptr<AppAnalyticsItem> Clone() const override;
  // "event" for every event.
  QString GetItemName() const override;
  QDateTime GetTime() const override { return time_; }

  const QString& GetName() const { return name_; }
  // An attribute already set keeps its value.
  void AddAttribute(const QString& name, const QString& value);
  // As attributes: a metric already set keeps its value.
  void AddMetric(const QString& name, double value);
  const std::map<QString, QString>& GetAttributes() const { return attributes_; }
  const std::map<QString, double>& GetMetrics() const { return metrics_; }

 private:
  QString name_;
  QDateTime time_;
  std::map<QString, QString> attributes_;
  std::map<QString, double> metrics_;
};

// The event "command" with the attribute "id" = the identifier.
AppAnalyticsEvent MakeCommandAnalyticsEvent(const std::string& commandId);

class AppAnalyticsClient {
 public:
  virtual ~AppAnalyticsClient() = default;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // "startSession" with the settings and system snapshot; "endSession".
  virtual void StartSession() = 0;
  virtual void EndSession() = 0;
  // The client keeps no reference to the event.
  virtual void Track(const AppAnalyticsEvent& event) = 0;
};

// Where a client hands the events it keeps: the buffer that is flushed into the usage store.
class AppAnalyticsChannel {
 public:
  virtual ~AppAnalyticsChannel() = default;
  virtual void Add(const AppAnalyticsItem& item) = 0;
  virtual void Flush() = 0;
};

// Applies the option: switching off first tracks "analyticsEnabledChange" with "state" "0"
// (while still enabled, so it is recorded), switching on tracks it with "1" after; nothing when
// the client already is as asked.
void TrackAnalyticsEnabledChange(AppAnalyticsClient& client, bool enabled);

// Keeps nothing; enabled or not as told.
class NullAnalyticsClient : public AppAnalyticsClient {
 public:
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void StartSession() override {}
  void EndSession() override {}
  void Track(const AppAnalyticsEvent& event) override;

 private:
  bool enabled_ = true;
};

// The channel and the client over it, as the application object keeps them: the client goes
// before the channel, whose last flush stores what the client tracked last.
struct AppAnalyticsParts {
  std::unique_ptr<AppAnalyticsChannel> channel;
  std::unique_ptr<AppAnalyticsClient> client;
};
// Made by the services on the application object's first request; it may throw (a store that
// does not open), and the application object then keeps nothing for the run.
using AppAnalyticsFactory = std::function<AppAnalyticsParts()>;
// What the services add to the program's registry for the application object; the last one
// added is taken.
struct AppAnalyticsMaker {
  AppAnalyticsFactory make;
};
AppAnalyticsFactory AppAnalyticsFactoryOf(const ProgramRegistry& registry);

// What the services add so that "restoreUserSession" carries the open notebooks' statistics; the
// last one added is taken.
struct AppAnalyticsNotebookStats {
  std::function<void(AppAnalyticsEvent& event)> add;
};
// "restoreUserSession", with the statistics the registry adds; the work is done only for a client
// that keeps the event.
void TrackWorkspaceRestored(AppAnalyticsClient& client, const ProgramRegistry& registry);

}  // namespace Kestrin

// The usage clients and the channel under them. The application object keeps one composite
// client holding the telemetry client, which drops what is switched off or excluded and hands
// the rest to the telemetry channel: the buffer, the store and the flush. UI thread only.
#pragma once

#include <QString>
#include <memory>
#include <set>
#include <vector>

#include "base/app_analytics.h"
#include "services/analytics_buffer.h"
#include "services/analytics_store.h"
#include "services/analytics_transmitter.h"

namespace Kestrin {

class ProgramRegistry;

// Passes every call on to its clients in order; its own flag is only what it hands new clients.
class CompositeAppAnalyticsClient : public AppAnalyticsClient {
 public:
  // The client starts with the composite's flag.
  void AddClient(std::unique_ptr<AppAnalyticsClient> client);
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  void StartSession() override;
  void EndSession() override;
  void Track(const AppAnalyticsEvent& event) override;

 private:
  bool enabled_ = true;
  std::vector<std::unique_ptr<AppAnalyticsClient>> clients_;
};

class TelemetryAppAnalyticsClient : public AppAnalyticsClient {
 public:
  // Borrows the channel.
  explicit TelemetryAppAnalyticsClient(AppAnalyticsChannel& channel) : channel_(channel) {}
  // "command" events whose "id" is in the set are dropped.
  void SetExcludedCommandIds(std::set<QString> ids) { excluded_ = std::move(ids); }
  bool IsExcluded(const AppAnalyticsEvent& event) const;
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void StartSession() override;
  void EndSession() override;
  void Track(const AppAnalyticsEvent& event) override;

 private:
  bool enabled_ = true;
  AppAnalyticsChannel& channel_;
  std::set<QString> excluded_;
};

class TelemetryAppAnalyticsChannel : public AppAnalyticsChannel {
 public:
  // Opens the store (raising when it cannot), deletes the batches older than 30 days and starts
  // the flush; every batch carries the endpoint address. With an address the sender starts on a
  // second store object of the file; without one nothing leaves the machine.
  TelemetryAppAnalyticsChannel(const QString& storeFile, const QString& endpointAddress);
  // Stores what is still buffered first.
  ~TelemetryAppAnalyticsChannel() override;
  TelemetryAppAnalyticsChannel(const TelemetryAppAnalyticsChannel&) = delete;
  TelemetryAppAnalyticsChannel& operator=(const TelemetryAppAnalyticsChannel&) = delete;

  void Add(const AppAnalyticsItem& item) override { buffer_->Add(item); }
  void Flush() override { flush_->Flush(); }

 private:
  std::unique_ptr<AppAnalyticsBuffer> buffer_;
  std::unique_ptr<SqliteAppAnalyticsStore> store_;
  std::unique_ptr<AppAnalyticsFlushManager> flush_;
  std::unique_ptr<AppAnalyticsSender> sender_;
};

inline constexpr int kAnalyticsRetentionDays = 30;

// The channel on the store file and the client over it, as the application object keeps them.
AppAnalyticsParts MakeAppAnalytics(const QString& storeFile, const QString& endpointAddress);
// The statistics endpoint of the build; empty when the build names none.
QString GetAnalyticsEndpointAddress();

}  // namespace Kestrin

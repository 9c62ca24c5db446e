/*
 * Carries usage events from the composite client through the telemetry client, which filters them,
 * into a channel that buffers and stores them. The channel is built before the client that refers
 * to it and has to outlive it. On destruction it stores what is still buffered before taking its
 * parts down.
 */
#include "services/analytics_clients.h"

#include "base/command_ids.h"
#include "logging/logger.h"
#include "services/analytics_snapshot.h"

// The build's statistics endpoint; a build without one sends nothing.
#ifndef KESTRIN_ANALYTICS_ENDPOINT
#define KESTRIN_ANALYTICS_ENDPOINT ""
#endif

namespace Kestrin {
namespace {

const QString kCommandEvent = QStringLiteral("command");
const QString kIdAttribute = QStringLiteral("id");
}  // namespace

void CompositeAppAnalyticsClient::AddClient(std::unique_ptr<AppAnalyticsClient> client) {
  client->SetEnabled(enabled_);
  clients_.push_back(std::move(client));
}

void CompositeAppAnalyticsClient::SetEnabled(bool enabled) {
  enabled_ = enabled;
  for (const auto& client : clients_) client->SetEnabled(enabled);
}

void CompositeAppAnalyticsClient::StartSession() {
  for (const auto& client : clients_) client->StartSession();
}

void CompositeAppAnalyticsClient::EndSession() {
  for (const auto& client : clients_) client->EndSession();
}

void CompositeAppAnalyticsClient::Track(const AppAnalyticsEvent& event) {
  for (const auto& client : clients_) client->Track(event);
}

bool TelemetryAppAnalyticsClient::IsExcluded(const AppAnalyticsEvent& event) const {
  if (event.GetName() != kCommandEvent) return false;
  // An event without an id is kept, as there is nothing to compare with the excluded set.
  const auto id = event.GetAttributes().find(kIdAttribute);
  return id != event.GetAttributes().end() && excluded_.count(id->second) != 0;
}

void TelemetryAppAnalyticsClient::StartSession() {
  AppAnalyticsEvent event(QStringLiteral("startSession"));
  // The snapshot is work: only for an event that is kept.
  if (enabled_) AddSettingsSnapshotToAnalyticsEvent(event);
  // Called even when switched off; Track itself then drops the event.
  Track(event);
}

void TelemetryAppAnalyticsClient::EndSession() {
  Track(AppAnalyticsEvent(QStringLiteral("endSession")));
}

void TelemetryAppAnalyticsClient::Track(const AppAnalyticsEvent& event) {
  if (enabled_ && !IsExcluded(event)) channel_.Add(event);
}

TelemetryAppAnalyticsChannel::TelemetryAppAnalyticsChannel(const QString& storeFile,
                                                           const QString& endpointAddress)
    : buffer_(std::make_unique<AppAnalyticsBuffer>()),
      store_(std::make_unique<SqliteAppAnalyticsStore>(storeFile)) {
  // The date value counts days, so subtracting 30 removes a batch of 31 days and keeps one of 29.
  store_->RemoveOlderThan(DateTime(DateTime::Now().Value() - kAnalyticsRetentionDays));
  flush_ = std::make_unique<AppAnalyticsFlushManager>(*store_, *buffer_);
  flush_->SetEndpointAddress(endpointAddress);
  if (!endpointAddress.isEmpty()) {
    sender_ =
        std::make_unique<AppAnalyticsSender>(std::make_unique<SqliteAppAnalyticsStore>(storeFile));
  }
}

TelemetryAppAnalyticsChannel::~TelemetryAppAnalyticsChannel() {
  // An exception must not leave a destructor, so a failing store costs the last batch and is
  // logged.
  try {
    flush_->Flush();
  } catch (...) {
    LogCurrentException("Storing the last usage statistics", __FILE__, __LINE__);
  }
  // The flush manager refers to both buffer and store and signs off from the buffer in its
  // destructor, so it goes before them.
  sender_.reset();
  flush_.reset();
  buffer_.reset();
  store_.reset();
}

AppAnalyticsParts MakeAppAnalytics(const QString& storeFile, const QString& endpointAddress) {
  AppAnalyticsParts parts;
  // The client keeps a reference to the channel object itself. That object stays in place when the
  // unique_ptr or the returned parts are moved.
  parts.channel = std::make_unique<TelemetryAppAnalyticsChannel>(storeFile, endpointAddress);
  auto telemetry = std::make_unique<TelemetryAppAnalyticsClient>(*parts.channel);
  telemetry->SetExcludedCommandIds({QString::fromStdString(CommandIds::Application::Exit)});
  auto composite = std::make_unique<CompositeAppAnalyticsClient>();
  composite->AddClient(std::move(telemetry));
  parts.client = std::move(composite);
  return parts;
}

QString GetAnalyticsEndpointAddress() { return QStringLiteral(KESTRIN_ANALYTICS_ENDPOINT); }

}  // namespace Kestrin

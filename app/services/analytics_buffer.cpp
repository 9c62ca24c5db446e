/*
 * Items collect as clones until the timer or a full buffer calls Flush, which turns them into one
 * JSON text and passes it to the store. The flush manager registers itself with the buffer and
 * signs off when destroyed, so buffer and store have to outlive it.
 */
#include "services/analytics_buffer.h"

#include "logging/logger.h"

namespace Kestrin {

void AppAnalyticsBuffer::Add(const AppAnalyticsItem& item) {
  items_.push_back(item.Clone());
  // Without a listener the buffer simply grows past the threshold.
  if (items_.size() >= kFlushThreshold && listener_ != nullptr) listener_->OnBufferFull();
}

AppAnalyticsItems AppAnalyticsBuffer::TakeAll() {
  AppAnalyticsItems taken;
  // Swapping empties the buffer before the caller starts its work, so no item is taken twice.
  taken.swap(items_);
  return taken;
}

AppAnalyticsFlushManager::AppAnalyticsFlushManager(AppAnalyticsStore& store,
                                                   AppAnalyticsBuffer& buffer)
    : store_(store), buffer_(buffer) {
  buffer_.SetListener(this);
  timer_.setInterval(kIntervalSeconds * 1000);
  // Nothing may leave a timer's slot: a store that fails on a tick loses that batch, logged.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    try {
      Flush();
    } catch (...) {
      LogCurrentException("Storing usage statistics", __FILE__, __LINE__);
    }
  });
  timer_.start();
}

AppAnalyticsFlushManager::~AppAnalyticsFlushManager() {
  timer_.stop();
  buffer_.SetListener(nullptr);
}

void AppAnalyticsFlushManager::Flush() {
  const AppAnalyticsItems items = buffer_.TakeAll();
  if (items.empty()) return;
  AppAnalyticsTransmission transmission;
  transmission.endpointAddress = endpointAddress_;
  transmission.timestamp = DateTime::Now();
  transmission.content = QString::fromUtf8(WriteAnalyticsJson(SerializeAnalyticsItems(items)));
  store_.Add(transmission);
}

}  // namespace Kestrin

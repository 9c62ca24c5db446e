// The usage channel's buffer and its flush: tracked events are cloned into the buffer, and the
// flush manager moves the whole buffer into one stored batch every 30 seconds, or at once inside
// the call that adds the tenth item. UI thread only.
#pragma once

#include <QString>
#include <QTimer>
#include <memory>

#include "services/analytics_json.h"
#include "services/analytics_store.h"

namespace Kestrin {

class AppAnalyticsBufferEventListener {
 public:
  virtual ~AppAnalyticsBufferEventListener() = default;
  virtual void OnBufferFull() = 0;
};

class AppAnalyticsBuffer {
 public:
  static constexpr size_t kFlushThreshold = 10;

  // Keeps a clone; at the threshold tells the listener before returning.
  void Add(const AppAnalyticsItem& item);
  // The items so far, leaving the buffer empty.
  AppAnalyticsItems TakeAll();
  size_t GetCount() const { return items_.size(); }
  // Null for none; the listener is borrowed.
  void SetListener(AppAnalyticsBufferEventListener* listener) { listener_ = listener; }

 private:
  AppAnalyticsBufferEventListener* listener_ = nullptr;
  AppAnalyticsItems items_;
};

class AppAnalyticsFlushManager : public AppAnalyticsBufferEventListener {
 public:
  static constexpr int kIntervalSeconds = 30;

  // Borrows both; listens to the buffer and starts the timer.
  AppAnalyticsFlushManager(AppAnalyticsStore& store, AppAnalyticsBuffer& buffer);
  ~AppAnalyticsFlushManager() override;
  AppAnalyticsFlushManager(const AppAnalyticsFlushManager&) = delete;
  AppAnalyticsFlushManager& operator=(const AppAnalyticsFlushManager&) = delete;

  // The address that every later batch carries.
  void SetEndpointAddress(const QString& address) { endpointAddress_ = address; }
  // One row of every buffered item, none when the buffer is empty. A failing store raises; the
  // taken items are then lost.
  void Flush();
  void OnBufferFull() override { Flush(); }

  QTimer& GetTimer() { return timer_; }

 private:
  AppAnalyticsStore& store_;
  AppAnalyticsBuffer& buffer_;
  QString endpointAddress_;
  QTimer timer_;
};

}  // namespace Kestrin

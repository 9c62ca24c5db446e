/*
 * Wraps a QTimer as a ServiceTimer, so that the services' handlers run from the Qt event loop.
 */
#include "services/service_timer.h"

#include <QTimer>

namespace Kestrin {
namespace {

class QtServiceTimer final : public ServiceTimer {
 public:
  QtServiceTimer(int intervalMs, std::function<void()> onTick) {
    timer_.setInterval(intervalMs);
    // The connection ends with timer_, a member, so the handler can't be called after this object
    // is gone.
    QObject::connect(&timer_, &QTimer::timeout, [onTick = std::move(onTick)] { onTick(); });
  }
  void Start() override {
    // QTimer::start on a running timer begins the countdown again, hence the check.
    if (!timer_.isActive()) timer_.start();
  }
  void Restart() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int GetInterval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

}  // namespace

ServiceTimerFactory QtServiceTimers() {
  return [](int intervalMs, std::function<void()> onTick) -> ServiceTimerPtr {
    return std::make_unique<QtServiceTimer>(intervalMs, std::move(onTick));
  };
}

}  // namespace Kestrin

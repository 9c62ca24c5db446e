// The timers of the background services, behind a seam so tests drive them with a clock of their
// own. A timer calls its handler on the UI thread each time its interval has passed while it is
// active; the handler decides whether to stop it (a one-shot).
#pragma once

#include <functional>
#include <memory>

namespace Kestrin {

class ServiceTimer {
 public:
  virtual ~ServiceTimer() = default;
  // Starting a running timer does not restart its countdown.
  virtual void Start() = 0;
  // Starts the countdown afresh, also when running.
  virtual void Restart() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual int GetInterval() const = 0;
};

using ServiceTimerPtr = std::unique_ptr<ServiceTimer>;
// Makes a timer that is not yet running.
using ServiceTimerFactory =
    std::function<ServiceTimerPtr(int intervalMs, std::function<void()> onTick)>;

// The program's timers, on the Qt event loop.
ServiceTimerFactory QtServiceTimers();

}  // namespace Kestrin

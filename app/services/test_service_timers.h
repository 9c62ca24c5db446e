// Service timers on a clock the test moves: Advance fires every active timer whose interval has
// passed, in the order of their deadlines, as often as it passed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "services/service_timer.h"

namespace Kestrin {

class TestServiceClock {
 public:
  ServiceTimerFactory Timers() {
    return [this](int intervalMs, std::function<void()> onTick) -> ServiceTimerPtr {
      auto timer = std::make_unique<Timer>(this, intervalMs, std::move(onTick));
      // The list only borrows the timer; the caller owns it, and the destructor removes the entry.
      // The clock must therefore outlive its timers.
      timers_.push_back(timer.get());
      return timer;
    };
  }

  int64_t Now() const { return now_; }

  // With an interval of 100 started at 0, Advance(250) calls the handler at 100 and 200, then
  // leaves the time at 250 and the next deadline at 300.
  void Advance(int64_t ms) {
    const int64_t end = now_ + ms;
    for (;;) {
      Timer* next = nullptr;
      // Searched afresh after each call, since a handler may start, stop, make or destroy timers.
      // On equal deadlines the timer made first wins.
      for (Timer* timer : timers_) {
        if (timer->active && timer->deadline <= end &&
            (next == nullptr || timer->deadline < next->deadline))
          next = timer;
      }
      if (next == nullptr) break;
      now_ = next->deadline;
      // Moved on before the handler runs, so that a Restart or Stop inside it has the last word.
      next->deadline += next->interval;
      next->onTick();
    }
    now_ = end;
  }

 private:
  struct Timer final : ServiceTimer {
    Timer(TestServiceClock* clock, int interval, std::function<void()> onTick)
        : clock(clock), interval(interval), onTick(std::move(onTick)) {}
    ~Timer() override {
      auto& all = clock->timers_;
      all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    void Start() override {
      if (!active) Restart();
    }
    void Restart() override {
      active = true;
      deadline = clock->now_ + interval;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    int GetInterval() const override { return interval; }

    TestServiceClock* clock;
    int interval;
    std::function<void()> onTick;
    bool active = false;
    int64_t deadline = 0;
  };

  int64_t now_ = 0;
  std::vector<Timer*> timers_;
};

}  // namespace Kestrin

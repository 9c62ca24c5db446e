// Idle detection and the hidden application object's timers: the idle event every 5 s while the
// user does nothing, the awake event at the first input after that, the check of due reminders
// (1 s after the first idle tick, then every 5 s) and the count of new log messages, polled once
// a second. The timers come from a factory, so tests drive them by hand. UI thread only.
#pragma once

#include <functional>
#include <memory>

#include "startup/application_events.h"

namespace Kestrin {

// One timer; Start restarts its full interval and enables a stopped timer.
class AppTimer {
 public:
  virtual ~AppTimer() = default;
  virtual void Start(int intervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual int Interval() const = 0;
};

using AppTimerFactory = std::function<std::unique_ptr<AppTimer>(std::function<void()> onTimeout)>;

// Timers of the event loop.
AppTimerFactory QtTimerFactory();

inline constexpr int kIdleIntervalMs = 5000;
inline constexpr int kFirstReminderCheckMs = 1000;
inline constexpr int kReminderIntervalMs = 5000;
inline constexpr int kLogPollIntervalMs = 1000;

class IdleTimers {
 public:
  struct Hooks {
    // The number of messages in the log; -1 while there is no log.
    std::function<int()> logMessageCount;
    std::function<void()> checkDueReminders;
    // Where the idle, awake and new-messages events go; empty: the application's dispatcher.
    std::function<ApplicationEventDispatcherImpl*()> events;
  };
  IdleTimers(AppTimerFactory factory, Hooks hooks);
  ~IdleTimers();
  IdleTimers(const IdleTimers&) = delete;
  IdleTimers& operator=(const IdleTimers&) = delete;

  // The event loop is about to wait: an idle period begins unless one runs.
  void OnEventLoopIdle();
  // A key press, mouse press or wheel: ends the idle period and raises the awake event once.
  void OnUserInput();

  // The reminders timer's check; an empty function checks nothing.
  void SetCheckDueReminders(std::function<void()> check) {
    hooks_.checkDueReminders = std::move(check);
  }

  void IdleTick();
  void RemindersTick();
  void LogMessageTick();

 private:
  void Arm();
  void Disarm();
  template <class Operation, class Args>
  void Raise(Operation operation, const Args& args);

  Hooks hooks_;
  std::unique_ptr<AppTimer> idleTimer_;
  std::unique_ptr<AppTimer> remindersTimer_;
  std::unique_ptr<AppTimer> logTimer_;
  bool armed_ = false;
  bool firstIdleTick_ = true;
  int lastLogCount_ = 0;
};

}  // namespace Kestrin

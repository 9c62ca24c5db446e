#include "mainwindow/idle_timers.h"

#include <QTimer>

#include "base/held_input_wait.h"
#include "startup/app.h"
#include "startup/application_events.h"

namespace Kestrin {
namespace {

class QtTimer : public AppTimer {
 public:
  explicit QtTimer(std::function<void()> onTimeout) {
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
  }
  void Start(int intervalMs) override { timer_.start(intervalMs); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

}  // namespace

AppTimerFactory QtTimerFactory() {
  return [](std::function<void()> onTimeout) -> std::unique_ptr<AppTimer> {
    return std::make_unique<QtTimer>(std::move(onTimeout));
  };
}

template <class Operation, class Args>
void IdleTimers::Raise(Operation operation, const Args& args) {
  ApplicationEventDispatcherImpl* events =
      hooks_.events ? hooks_.events()
                    : (theApp != nullptr ? theApp->GetEventDispatcher() : nullptr);
  if (events != nullptr) events->Raise(operation, args);
}

IdleTimers::IdleTimers(AppTimerFactory factory, Hooks hooks) : hooks_(std::move(hooks)) {
  idleTimer_ = factory([this] { IdleTick(); });
  remindersTimer_ = factory([this] { RemindersTick(); });
  logTimer_ = factory([this] { LogMessageTick(); });
  logTimer_->Start(kLogPollIntervalMs);
}

IdleTimers::~IdleTimers() = default;

void IdleTimers::OnEventLoopIdle() {
  if (!armed_) Arm();
}

void IdleTimers::OnUserInput() {
  if (!armed_) return;
  Disarm();
  Raise(&ApplicationEventListener::OnApplicationAwake, EventArgs());
}

void IdleTimers::Arm() {
  firstIdleTick_ = true;
  armed_ = true;
  idleTimer_->Start(kIdleIntervalMs);
}

void IdleTimers::Disarm() {
  armed_ = false;
  idleTimer_->Stop();
}

void IdleTimers::IdleTick() {
  if (!armed_) {
    Disarm();
    return;
  }
  // Restarting it on every tick would keep a 5 s check from ever coming during a long idle
  // period; a running check keeps its own rhythm.
  if (!remindersTimer_->IsActive()) remindersTimer_->Start(kFirstReminderCheckMs);
  // Waiting for long work is no pause of the person's: the idle work (purge, compaction, the
  // backup) would reach for a notebook the long work holds.
  if (IsLongWorkTurnRunning()) return;
  Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(firstIdleTick_));
  firstIdleTick_ = false;
}

void IdleTimers::RemindersTick() {
  remindersTimer_->Stop();
  if (hooks_.checkDueReminders) hooks_.checkDueReminders();
  remindersTimer_->Start(kReminderIntervalMs);
}

void IdleTimers::LogMessageTick() {
  logTimer_->Stop();
  const int count = hooks_.logMessageCount ? hooks_.logMessageCount() : -1;
  if (count >= 0 && count != lastLogCount_) {
    lastLogCount_ = count;
    Raise(&ApplicationEventListener::OnNewLogMessages, ApplicationNewLogMessagesEventArgs(count));
  }
  logTimer_->Start(kLogPollIntervalMs);
}

}  // namespace Kestrin

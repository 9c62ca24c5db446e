/*
 * Drives IdleTimers without waiting: a factory hands out fake timers, the tests fire them by hand,
 * and a listener on a private dispatcher records the events that result. The hooks read and count
 * plain fixture members, so a test changes the log count simply by assigning it. Intervals are
 * checked as values and never elapse.
 */
#include "mainwindow/idle_timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kestrin {
namespace {

// Timers the test fires by hand.
class FakeTimer : public AppTimer {
 public:
  explicit FakeTimer(std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {}
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    active_ = true;
    ++starts;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  // Firing a stopped timer fails the test and skips the callback. Firing does not stop the timer,
  // as with a repeating one, so only the callback changes its state.
  void Fire() {
    ASSERT_TRUE(active_);
    onTimeout_();
  }
  // Counts every Start, which shows a restart that IsActive and Interval would not.
  int starts = 0;

 private:
  std::function<void()> onTimeout_;
  bool active_ = false;
  int interval_ = 0;
};

class Recorder : public ApplicationEventListener {
 public:
  void OnApplicationIdle(const ApplicationIdleEventArgs& args) override {
    idle.push_back(args.idle);
  }
  void OnApplicationAwake(const EventArgs&) override { ++awake; }
  void OnNewLogMessages(const ApplicationNewLogMessagesEventArgs& args) override {
    counts.push_back(args.count);
  }
  std::vector<bool> idle;
  int awake = 0;
  std::vector<int> counts;
};

class IdleTimersTest : public ::testing::Test {
 protected:
  IdleTimersTest()
      : idle_(
            [this](std::function<void()> onTimeout) {
              auto timer = std::make_unique<FakeTimer>(std::move(onTimeout));
              timers_.push_back(timer.get());
              return timer;
            },
            IdleTimers::Hooks{[this] { return logCount_; }, [this] { ++reminderChecks_; },
                              [this] { return &events_; }}) {
    events_.AddListener(&recorder_);
  }
  // The indexes follow the order in which the IdleTimers constructor calls the factory: idle,
  // reminders, log.
  FakeTimer& IdleTimer() { return *timers_[0]; }
  FakeTimer& Reminders() { return *timers_[1]; }
  FakeTimer& LogTimer() { return *timers_[2]; }

  std::vector<FakeTimer*> timers_;
  int logCount_ = 0;
  int reminderChecks_ = 0;
  ApplicationEventDispatcherImpl events_;
  Recorder recorder_;
  // Declared last, because its constructor already calls the factory, which fills timers_. The
  // pointers there belong to idle_.
  IdleTimers idle_;
};

TEST_F(IdleTimersTest, IdlePeriodsStartWithTrueAndInputEndsThemWithOneAwakeEvent) {
  EXPECT_FALSE(IdleTimer().IsActive());
  idle_.OnEventLoopIdle();
  ASSERT_TRUE(IdleTimer().IsActive());
  EXPECT_EQ(IdleTimer().Interval(), kIdleIntervalMs);
  // The loop falling idle again inside the period does not restart it.
  idle_.OnEventLoopIdle();
  EXPECT_EQ(IdleTimer().starts, 1);
  IdleTimer().Fire();
  IdleTimer().Fire();
  // The argument is true only for the first tick of a period. The second tick gives false, and the
  // period begun after the input starts with true again.
  EXPECT_EQ(recorder_.idle, (std::vector<bool>{true, false}));

  idle_.OnUserInput();
  // The first input has ended the period, so this one raises nothing.
  idle_.OnUserInput();
  EXPECT_EQ(recorder_.awake, 1);
  EXPECT_FALSE(IdleTimer().IsActive());
  idle_.OnEventLoopIdle();
  IdleTimer().Fire();
  EXPECT_EQ(recorder_.idle, (std::vector<bool>{true, false, true}));
}

TEST_F(IdleTimersTest, RemindersAreCheckedASecondAfterTheFirstIdleTickThenEveryFiveSeconds) {
  EXPECT_FALSE(Reminders().IsActive());
  idle_.OnEventLoopIdle();
  IdleTimer().Fire();
  ASSERT_TRUE(Reminders().IsActive());
  EXPECT_EQ(Reminders().Interval(), kFirstReminderCheckMs);
  Reminders().Fire();
  EXPECT_EQ(reminderChecks_, 1);
  EXPECT_EQ(Reminders().Interval(), kReminderIntervalMs);
  // Later idle ticks leave the running check alone, so it keeps coming during a long idle time.
  const int starts = Reminders().starts;
  IdleTimer().Fire();
  EXPECT_EQ(Reminders().starts, starts);
  // And while the user is busy.
  idle_.OnUserInput();
  Reminders().Fire();
  Reminders().Fire();
  // One check before the input and two after it: input stops the idle timer only.
  EXPECT_EQ(reminderChecks_, 3);
}

TEST_F(IdleTimersTest, ANewLogMessageGivesOneEventWithTheNewCount) {
  ASSERT_TRUE(LogTimer().IsActive());
  EXPECT_EQ(LogTimer().Interval(), kLogPollIntervalMs);
  LogTimer().Fire();
  // The count 0 equals the initial last count, so the first poll is silent.
  EXPECT_TRUE(recorder_.counts.empty());
  logCount_ = 1;
  LogTimer().Fire();
  // The second poll sees 1 again, so only the change from 0 gave an event.
  LogTimer().Fire();
  EXPECT_EQ(recorder_.counts, std::vector<int>{1});
  // No log at all: nothing.
  logCount_ = -1;
  LogTimer().Fire();
  EXPECT_EQ(recorder_.counts, std::vector<int>{1});
  // The poll starts its timer again even when there was nothing to report, so a log that appears
  // later is noticed.
  EXPECT_TRUE(LogTimer().IsActive());
}

}  // namespace
}  // namespace Kestrin

// The foundation types: dispatchers, scoped updates and the exception messages.
#include <gtest/gtest.h>

#include "base/event_dispatcher.h"
#include "base/exceptions.h"
#include "base/scoped_update.h"

namespace Kestrin {
namespace {

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnEvent(int value) = 0;
};

// Writes its name and the event's value to a log that several listeners share, so one vector shows
// who was called and in what order. The log is held by reference and must outlive the listener.
class RecordingListener : public Listener {
 public:
  explicit RecordingListener(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void OnEvent(int value) override {
    log_.push_back(name_ + std::to_string(value));
    // Runs after the entry is written, so the log shows the call whatever the hook changes. An
    // empty std::function would throw when called, hence the test.
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(EventDispatcherTest, CallsEachListenerOnceInRegistrationOrder) {
  std::vector<std::string> log;
  RecordingListener a(log, "a"), b(log, "b");
  EventDispatcherImpl<Listener> dispatcher;
  dispatcher.AddListener(&a);
  dispatcher.AddListener(&b);
  // Adding a second time must have no effect: "a1" is expected once.
  dispatcher.AddListener(&a);
  dispatcher.Raise(&Listener::OnEvent, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));

  dispatcher.RemoveListener(&a);
  dispatcher.RemoveListener(&a);  // absent: ignored
  dispatcher.Raise(&Listener::OnEvent, 2);
  EXPECT_EQ(log.back(), "b2");
  // Two entries from the first event and one from the second, so a heard nothing after its
  // removal.
  EXPECT_EQ(log.size(), 3u);
}

TEST(EventDispatcherTest, ChangesDuringAnEventCountFromTheNextOne) {
  std::vector<std::string> log;
  RecordingListener a(log, "a"), b(log, "b"), late(log, "late");
  EventDispatcherImpl<Listener> dispatcher;
  dispatcher.AddListener(&a);
  dispatcher.AddListener(&b);
  // a removes itself and b, and adds a newcomer: both still hear this event, the newcomer not.
  a.onEvent = [&] {
    dispatcher.RemoveListener(&a);
    dispatcher.RemoveListener(&b);
    dispatcher.AddListener(&late);
  };
  dispatcher.Raise(&Listener::OnEvent, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
  dispatcher.Raise(&Listener::OnEvent, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "late2"}));
}

// depth is back at 0 when begin and end are balanced; ends shows that EndUpdate really ran, and
// how often.
struct Batch {
  int depth = 0;
  int ends = 0;
  void BeginUpdate() { ++depth; }
  void EndUpdate() {
    --depth;
    ++ends;
  }
};

TEST(ScopedUpdateTest, EndsTheBatchOnEveryPath) {
  Batch batch;
  try {
    ScopedUpdate<Batch> guard(&batch);
    EXPECT_EQ(batch.depth, 1);
    // The exception skips the rest of the block, so only the guard's destructor can end the batch.
    throw std::runtime_error("leave early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(batch.depth, 0);
  EXPECT_EQ(batch.ends, 1);
}

TEST(ExceptionsTest, NamedExceptionsCarryTheirClassName) {
  EXPECT_STREQ(NotFoundException().what(), "NotFoundException");
  EXPECT_STREQ(InvalidArgumentException().what(), "InvalidArgumentException");
  EXPECT_STREQ(KestrinException("custom").what(), "custom");
  const CommitException commit(QStringLiteral("Notebook creation error: 3"), 3);
  EXPECT_EQ(commit.ErrorCode(), 3);
  EXPECT_EQ(commit.Message(), QStringLiteral("Notebook creation error: 3"));
}

}  // namespace
}  // namespace Kestrin

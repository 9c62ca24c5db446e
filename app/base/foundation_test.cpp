// The foundation types: dispatchers, the application update depth, expiring values, timing and
// the exception messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "base/app_update.h"
#include "base/diagnostics.h"
#include "base/event_dispatcher.h"
#include "base/exceptions.h"
#include "base/expiring_value.h"
#include "base/scoped_update.h"
#include "base/test_application.h"

namespace Kestrin {
namespace {

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnEvent(int value) = 0;
};

class RecordingListener : public Listener {
 public:
  explicit RecordingListener(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void OnEvent(int value) override {
    log_.push_back(name_ + std::to_string(value));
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
  dispatcher.AddListener(&a);
  dispatcher.Raise(&Listener::OnEvent, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));

  dispatcher.RemoveListener(&a);
  dispatcher.RemoveListener(&a);  // absent: ignored
  dispatcher.Raise(&Listener::OnEvent, 2);
  EXPECT_EQ(log.back(), "b2");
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
    throw std::runtime_error("leave early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(batch.depth, 0);
  EXPECT_EQ(batch.ends, 1);
}

TEST(AppUpdateTest, NestedGuardsKeepUpdatingUntilTheOutermostEnds) {
  EnsureTestApplication();
  QWidget window;
  window.show();
  {
    ScopedAppUpdate outer(&window);
    EXPECT_FALSE(window.updatesEnabled());
    {
      ScopedAppUpdate inner;
      EXPECT_EQ(GetAppUpdateDepth(), 2);
    }
    EXPECT_TRUE(IsAppUpdating());
  }
  EXPECT_FALSE(IsAppUpdating());
  EXPECT_TRUE(window.updatesEnabled());
  // An extra end at depth 0 leaves it at 0.
  EndAppUpdate();
  EXPECT_EQ(GetAppUpdateDepth(), 0);
}

TEST(ExpiringValueTest, ServesTheValueForItsLifetimeOnly) {
  using Clock = ExpiringValue<bool>::Clock;
  ExpiringValue<bool> value(300);
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(value.GetAt(start).IsNull());
  value.SetAt(true, start);
  EXPECT_EQ(value.GetAt(start + std::chrono::milliseconds(300)).GetValue(), true);
  EXPECT_TRUE(value.GetAt(start + std::chrono::milliseconds(301)).IsNull());
  value.Set(false);
  EXPECT_FALSE(value.Get().IsNull());
}

TEST(DiagnosticsTest, FormatsTheTimingOfAnUnnamedOperation) {
  StartTiming();
  const QString text = FormatTiming(QString());
  EXPECT_TRUE(text.startsWith(QStringLiteral("Operation took "))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" milliseconds.")));
  EXPECT_TRUE(FormatTiming(QStringLiteral("Refresh")).startsWith(QStringLiteral("Refresh took ")));
  EXPECT_THROW(RaiseTestException(), std::exception);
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

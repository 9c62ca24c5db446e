#include "base/typed_event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kestrin {
namespace {

struct View {
  std::string name;
};

class ViewListener {
 public:
  virtual ~ViewListener() = default;
  virtual void OnChanged(View* view, int value) = 0;
};

// Writes "name:view:value" for every call and runs the test's reaction, if any.
class Recorder : public ViewListener {
 public:
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnChanged(View* view, int value) override {
    log_.push_back(name_ + ":" + view->name + ":" + std::to_string(value));
    if (react) react();
  }
  std::function<void()> react;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

using Dispatcher = TypedEventDispatcherImpl<View, ViewListener>;
using Log = std::vector<std::string>;

TEST(TypedEventDispatcherTest, AllSourcesListenersHearFirstThenTheSourcesOwn) {
  Log log;
  Dispatcher dispatcher;
  View a{"A"}, b{"B"};
  Recorder both("both", log), onlyA("onlyA", log);
  dispatcher.AddSource(&a);
  dispatcher.AddSource(&b);
  dispatcher.AddListener(&both);
  dispatcher.AddListener(&both);  // once
  dispatcher.AddSourceListener(&a, &onlyA);
  dispatcher.AddSourceListener(&a, &both);

  dispatcher.Dispatch(&a, &ViewListener::OnChanged, &a, 1);
  dispatcher.Dispatch(&b, &ViewListener::OnChanged, &b, 2);
  EXPECT_EQ(log, (Log{"both:A:1", "onlyA:A:1", "both:A:1", "both:B:2"}));

  // A removed source reaches the all-sources listeners only; its own list is gone.
  log.clear();
  dispatcher.RemoveSource(&a);
  dispatcher.Dispatch(&a, &ViewListener::OnChanged, &a, 3);
  EXPECT_EQ(log, (Log{"both:A:3"}));

  // Registering for a source that never added itself does nothing.
  log.clear();
  dispatcher.AddSourceListener(&a, &onlyA);
  dispatcher.RemoveSourceListener(&a, &onlyA);
  dispatcher.RemoveListener(&both);
  dispatcher.Dispatch(&a, &ViewListener::OnChanged, &a, 4);
  EXPECT_TRUE(log.empty());
}

TEST(TypedEventDispatcherTest, ListenersRemovedDuringANotificationAreNotCalledAfterwards) {
  Log log;
  Dispatcher dispatcher;
  View a{"A"};
  Recorder first("first", log), second("second", log), own("own", log);
  dispatcher.AddSource(&a);
  dispatcher.AddListener(&first);
  dispatcher.AddListener(&second);
  // The first removes the second (which may be gone by now, so it is skipped) and adds a
  // listener to A's list, whose pass starts afterwards.
  first.react = [&] {
    dispatcher.RemoveListener(&second);
    dispatcher.AddSourceListener(&a, &own);
    first.react = nullptr;
  };
  dispatcher.Dispatch(&a, &ViewListener::OnChanged, &a, 1);
  EXPECT_EQ(log, (Log{"first:A:1", "own:A:1"}));

  // A listener of A's own list that removes the source ends that source's pass.
  log.clear();
  Recorder later("later", log);
  dispatcher.AddSourceListener(&a, &later);
  own.react = [&] { dispatcher.RemoveSource(&a); };
  dispatcher.Dispatch(&a, &ViewListener::OnChanged, &a, 2);
  EXPECT_EQ(log, (Log{"first:A:2", "own:A:2"}));
}

TEST(TypedEventDispatcherTest, DestroyingItWithSourcesLeftCallsNobody) {
  Log log;
  Recorder listener("l", log);
  View a{"A"};
  {
    Dispatcher dispatcher;
    dispatcher.AddSource(&a);
    dispatcher.AddListener(&listener);
    dispatcher.AddSourceListener(&a, &listener);
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Kestrin

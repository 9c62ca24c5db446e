// A usage client for tests that run the real application object: the object makes it from the
// registry, and it hands each event to the client the test points it at, or drops it while the
// test points it at none. So a test sees the events of the steps it watches only.
#pragma once

#include <memory>

#include "base/app_analytics.h"
#include "base/program_registry.h"

namespace Kestrin {

class ForwardingAnalyticsClient final : public NullAnalyticsClient {
 public:
  explicit ForwardingAnalyticsClient(AppAnalyticsClient* const& target) : target_(target) {}
  void Track(const AppAnalyticsEvent& event) override {
    if (target_ != nullptr) target_->Track(event);
  }

 private:
  AppAnalyticsClient* const& target_;
};

// Added after the program's own maker, it takes its place; `target` outlives the run.
inline void AddForwardingAnalytics(ProgramRegistry& registry, AppAnalyticsClient* const& target) {
  registry.Add(AppAnalyticsMaker{[&target] {
    AppAnalyticsParts parts;
    parts.client = std::make_unique<ForwardingAnalyticsClient>(target);
    return parts;
  }});
}

// Points the target at the client while it lives: a scenario that ends early leaves none behind.
class WatchedUsage {
 public:
  WatchedUsage(AppAnalyticsClient*& target, AppAnalyticsClient& client) : target_(target) {
    target_ = &client;
  }
  ~WatchedUsage() { target_ = nullptr; }
  WatchedUsage(const WatchedUsage&) = delete;
  WatchedUsage& operator=(const WatchedUsage&) = delete;

 private:
  AppAnalyticsClient*& target_;
};

}  // namespace Kestrin

// The places a main window visited, oldest first, with the current one, so that the window can
// go back and forward. The history only keeps places: opening one, enabling commands and
// filling menus belong to its users, and it raises no events.
#pragma once

#include <cstdint>
#include <deque>

#include "api/app_link.h"
#include "api/nullable.h"
#include "sessions/auto_app_link.h"

namespace Kestrin {

class NavigationHistory {
 public:
  // A main window keeps this many places.
  static constexpr int kMainWindowMaximumCount = 255;

  // maximumCount must be at least 1.
  explicit NavigationHistory(int maximumCount);

  // Records a clone of the place after the current one, forgetting the forward places. Nothing
  // happens while suspended or when the place equals the current one. A full history drops its
  // oldest place first.
  void Add(const KestrinCore::AppLink& link);
  // The current place becomes the link (kept when equal); nothing without a current place.
  void ReplaceCurrent(const KestrinCore::AppLink& link);
  // Nothing when n is 0 or more than the places in that direction.
  void GoBack(uint32_t n);
  void GoForward(uint32_t n);

  // 0 while empty.
  uint32_t GetCurrentIndex() const { return currentIndex_.GetValueOr(0); }
  uint32_t GetForwardCount() const;
  // Borrowed until the history next changes; null when there is no place n steps away. n = 0
  // gives the current place.
  const KestrinCore::AppLink* GetBack(uint32_t n) const;
  const KestrinCore::AppLink* GetForward(uint32_t n) const;

  void Clear();

  // Suspensions nest; a Resume without a Suspend is ignored.
  void Suspend() { ++suspensionCount_; }
  void Resume() {
    if (suspensionCount_ > 0) --suspensionCount_;
  }
  bool IsSuspended() const { return suspensionCount_ > 0; }

 private:
  uint32_t GetCount() const { return static_cast<uint32_t>(places_.size()); }
  const KestrinCore::AppLink* GetAt(uint32_t index) const;

  int maximumCount_;
  int suspensionCount_ = 0;
  // Null exactly while there are no places.
  KestrinCore::Nullable<uint32_t> currentIndex_;
  std::deque<AutoAppLink> places_;
};

// Keeps the history from recording while the window opens a remembered place.
class ScopedNavigationHistorySuspension {
 public:
  explicit ScopedNavigationHistorySuspension(NavigationHistory& history) : history_(history) {
    history_.Suspend();
  }
  ~ScopedNavigationHistorySuspension() { history_.Resume(); }
  ScopedNavigationHistorySuspension(const ScopedNavigationHistorySuspension&) = delete;
  ScopedNavigationHistorySuspension& operator=(const ScopedNavigationHistorySuspension&) = delete;

 private:
  NavigationHistory& history_;
};

}  // namespace Kestrin

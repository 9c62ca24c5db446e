/*
 * Keeps the visited places in a deque with the index of the current one. Add drops whatever lies
 * ahead of that index and appends a place, while GoBack and GoForward only move the index, so the
 * places ahead survive until Add next records something. Steps out of range are ignored by the
 * moves and give null from the getters.
 */
#include "sessions/navigation_history.h"

#include "base/exceptions.h"

namespace Kestrin {

NavigationHistory::NavigationHistory(int maximumCount) : maximumCount_(maximumCount) {
  if (maximumCount_ < 1) throw InvalidArgumentException();
}

void NavigationHistory::Add(const KestrinCore::AppLink& link) {
  if (IsSuspended()) return;
  if (!currentIndex_.IsNull() && places_[currentIndex_.GetValue()]->Equals(link)) return;
  if (places_.size() >= static_cast<size_t>(maximumCount_)) {
    // The maximum is at least 1, so a full history has a place and hence an index to read.
    const uint32_t current = currentIndex_.GetValue();
    places_.pop_front();
    if (current == 0) {
      // The current place was the oldest: with it gone, every remaining place lay ahead of it
      // and is forgotten, so only the new place remains.
      places_.clear();
      currentIndex_.Clear();
    } else {
      // Every place moved down by one. With a maximum of 3, A [B] C becomes [B] C, and adding D
      // then gives B [D].
      currentIndex_.SetValue(current - 1);
    }
  }
  if (!currentIndex_.IsNull())
    places_.erase(places_.begin() + currentIndex_.GetValue() + 1, places_.end());
  places_.emplace_back(link);
  currentIndex_.SetValue(static_cast<uint32_t>(places_.size() - 1));
}

void NavigationHistory::ReplaceCurrent(const KestrinCore::AppLink& link) {
  if (currentIndex_.IsNull() || currentIndex_.GetValue() >= places_.size()) return;
  places_[currentIndex_.GetValue()] = link;
}

void NavigationHistory::GoBack(uint32_t n) {
  if (n == 0 || n > GetCurrentIndex()) return;
  currentIndex_.SetValue(currentIndex_.GetValue() - n);
}

void NavigationHistory::GoForward(uint32_t n) {
  if (n == 0 || n > GetForwardCount()) return;
  currentIndex_.SetValue(currentIndex_.GetValue() + n);
}

uint32_t NavigationHistory::GetForwardCount() const {
  if (places_.empty() || currentIndex_.IsNull()) return 0;
  return GetCount() - currentIndex_.GetValue() - 1;
}

const KestrinCore::AppLink* NavigationHistory::GetBack(uint32_t n) const {
  if (currentIndex_.IsNull() || currentIndex_.GetValue() < n) return nullptr;
  return GetAt(currentIndex_.GetValue() - n);
}

const KestrinCore::AppLink* NavigationHistory::GetForward(uint32_t n) const {
  // The sum is taken in 64 bits, since a huge n could wrap round in 32 and pass for a valid index.
  if (currentIndex_.IsNull() || static_cast<uint64_t>(currentIndex_.GetValue()) + n >= GetCount())
    return nullptr;
  return GetAt(currentIndex_.GetValue() + n);
}

const KestrinCore::AppLink* NavigationHistory::GetAt(uint32_t index) const {
  return index < places_.size() ? places_[index].Get() : nullptr;
}

void NavigationHistory::Clear() {
  places_.clear();
  currentIndex_.Clear();
}

}  // namespace Kestrin

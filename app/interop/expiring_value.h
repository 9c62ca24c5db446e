// A cached value that is served for at most its lifetime after it was stored; afterwards, and
// before the first Set, Get answers null.
#pragma once

#include <chrono>

#include "api/nullable.h"

namespace Kestrin {

template <class T>
class ExpiringValue {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ExpiringValue(int lifetimeMilliseconds) : lifetime_(lifetimeMilliseconds) {}

  KestrinCore::Nullable<T> Get() const { return GetAt(Clock::now()); }
  void Set(const T& value) { SetAt(value, Clock::now()); }

  // The same with the clock reading given, so callers and tests need not wait.
  KestrinCore::Nullable<T> GetAt(Clock::time_point now) const {
    if (value_.IsNull() || now > expiry_) return {};
    return value_;
  }
  void SetAt(const T& value, Clock::time_point now) {
    value_.SetValue(value);
    expiry_ = now + lifetime_;
  }

 private:
  std::chrono::milliseconds lifetime_;
  KestrinCore::Nullable<T> value_;
  Clock::time_point expiry_{};
};

}  // namespace Kestrin

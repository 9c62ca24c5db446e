#pragma once

#include <stdexcept>

#include "api/fallible.h"

namespace KestrinCore {

template <class T>
class FallibleImpl : public Fallible<T> {
 public:
  // Success with a value, or failure with a null value and the failure's code.
  explicit FallibleImpl(T* value) : value_(value), state_(ErrorCode::Success) {}
  explicit FallibleImpl(ErrorCode failure) : value_(nullptr), state_(failure) {}

  void Destroy() override { delete this; }
  T* GetValue() const override { return Get(); }
  T* Get() const override {
    if (state_ != ErrorCode::Success) throw std::runtime_error("AccessInvalidFallibleObject");
    return value_;
  }
  bool IsValid() const override { return state_ == ErrorCode::Success; }
  bool HasFailed() const override { return state_ != ErrorCode::Success; }
  ErrorCode GetErrorCode() const override { return state_; }

 private:
  T* value_;
  ErrorCode state_;
};

}  // namespace KestrinCore

// An optional value that crosses the library boundary: a value and a null flag.
#pragma once

#include <stdexcept>

namespace KestrinCore {

// Reading the value of a null Nullable is a fault of the caller and throws
// std::runtime_error("AccessInvalidNullableObject"); test IsNull first.
template <class T>
class Nullable {
 public:
  constexpr Nullable() = default;
  constexpr Nullable(const T& value) : value_(value), isNull_(false) {}  // NOLINT: implicit

  constexpr bool IsNull() const { return isNull_; }
  const T& GetValue() const {
    if (isNull_) throw std::runtime_error("AccessInvalidNullableObject");
    return value_;
  }
  constexpr const T& GetValueOr(const T& fallback) const { return isNull_ ? fallback : value_; }

  constexpr void SetValue(const T& value) {
    value_ = value;
    isNull_ = false;
  }
  constexpr void Clear() {
    value_ = T();
    isNull_ = true;
  }

  // Equal when both are null or both hold equal values.
  constexpr bool operator==(const Nullable& other) const {
    return isNull_ == other.isNull_ && (isNull_ || value_ == other.value_);
  }
  constexpr bool operator!=(const Nullable& other) const { return !(*this == other); }

 private:
  T value_{};
  bool isNull_ = true;
};

}  // namespace KestrinCore

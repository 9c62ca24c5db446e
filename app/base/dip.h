// A length in device-independent pixels; a form's scale factor turns it into pixels.
#pragma once

namespace Kestrin {

class DIP {
 public:
  constexpr explicit DIP(int value) : value_(value) {}
  constexpr int Value() const { return value_; }
  // Pixels at the given scale factor (1.0 at 96 dots per inch), rounded.
  constexpr int ToPixels(double scale) const {
    const double pixels = value_ * scale;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
  }
  constexpr DIP operator-(DIP other) const { return DIP(value_ - other.value_); }
  constexpr bool operator==(const DIP&) const = default;

 private:
  int value_;
};

}  // namespace Kestrin

// The program's keyboard shortcut value: 16 bits, the virtual-key code in bits 0 to 7 and the
// modifiers Shift 0x2000, Ctrl 0x4000 and Alt 0x8000; 0 is no shortcut. Files of the program
// store shortcuts in this form.
#pragma once

#include <cstdint>

namespace Kestrin {

class ShortCut {
 public:
  static constexpr uint16_t kShift = 0x2000;
  static constexpr uint16_t kCtrl = 0x4000;
  static constexpr uint16_t kAlt = 0x8000;
  static constexpr uint16_t kKeyMask = 0x00FF;

  constexpr ShortCut() = default;
  constexpr explicit ShortCut(uint16_t value) : value_(value) {}
  static constexpr ShortCut Make(uint8_t key, bool shift, bool ctrl, bool alt) {
    return ShortCut(
        static_cast<uint16_t>(key | (shift ? kShift : 0) | (ctrl ? kCtrl : 0) | (alt ? kAlt : 0)));
  }

  constexpr uint16_t Value() const { return value_; }
  constexpr bool IsNone() const { return value_ == 0; }
  constexpr uint8_t Key() const { return static_cast<uint8_t>(value_ & kKeyMask); }
  constexpr bool HasShift() const { return (value_ & kShift) != 0; }
  constexpr bool HasCtrl() const { return (value_ & kCtrl) != 0; }
  constexpr bool HasAlt() const { return (value_ & kAlt) != 0; }

  constexpr bool operator==(const ShortCut&) const = default;

 private:
  uint16_t value_ = 0;
};

}  // namespace Kestrin

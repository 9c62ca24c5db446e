// The program's colour value: 32 bits as notebooks and settings store them. RGB is 0x00BBGGRR,
// a system colour is 0xFF0000nn (an index into the desktop palette), and 0x1FFFFFFF means none.
#pragma once

#include <QColor>
#include <cstdint>

namespace Kestrin {

class Color {
 public:
  static constexpr uint32_t kNone = 0x1FFFFFFF;
  static constexpr uint32_t kDefault = 0x20000000;
  static constexpr uint32_t kSystemFlag = 0xFF000000;
  // The system colours the program names.
  static constexpr uint32_t kHighlight = 0xFF00000D;
  static constexpr uint32_t kHighlightText = 0xFF00000E;
  static constexpr uint32_t kWindow = 0xFF000005;
  static constexpr uint32_t kWindowText = 0xFF000008;
  static constexpr uint32_t kBtnFace = 0xFF00000F;

  constexpr Color() = default;
  constexpr explicit Color(uint32_t value) : value_(value) {}
  static constexpr Color FromRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return Color(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
                 (static_cast<uint32_t>(blue) << 16));
  }
  static Color FromQColor(const QColor& color);

  constexpr uint32_t Value() const { return value_; }
  constexpr bool IsNone() const { return value_ == kNone; }
  constexpr bool IsSystem() const { return (value_ & kSystemFlag) == kSystemFlag; }

  // The RGB value, with a system colour looked up in the application's palette. None and the
  // default colour give an invalid QColor.
  QColor ToQColor() const;
  // This colour as RGB; system colours are resolved, none stays none.
  Color ToRgb() const;

  constexpr bool operator==(const Color&) const = default;

 private:
  uint32_t value_ = 0;
};

}  // namespace Kestrin

// The library's colour value and the arithmetic of the exported colour functions.
#pragma once

#include <cstdint>

#include "api/color.h"
#include "api/mixins.h"

namespace KestrinCore {

enum class ColorKind : int32_t { Ordinary = 0, Default = 1, Empty = 2 };

class ColorImpl : public Color, public Cloneable<Color>, public Equatable<Color> {
 public:
  ColorImpl(uint8_t red, uint8_t green, uint8_t blue)
      : red_(red), green_(green), blue_(blue), kind_(ColorKind::Ordinary) {}
  // A special colour: its channels are 0.
  explicit ColorImpl(ColorKind kind) : kind_(kind) {}

  void Destroy() override { delete this; }
  uint8_t GetRed() const override { return red_; }
  uint8_t GetGreen() const override { return green_; }
  uint8_t GetBlue() const override { return blue_; }
  bool IsDefault() const override { return kind_ == ColorKind::Default; }
  bool IsEmpty() const override { return kind_ == ColorKind::Empty; }
  Color* Clone() const override { return new ColorImpl(*this); }
  // Two special colours of one kind are equal; an empty colour equals nothing else; otherwise
  // the channels decide, so the default colour equals ordinary black.
  bool Equals(const Color& other) const override;

 private:
  uint8_t red_ = 0;
  uint8_t green_ = 0;
  uint8_t blue_ = 0;
  ColorKind kind_;
};

// The shared special colours, made on first use.
const ColorImpl& DefaultColor();
const ColorImpl& EmptyColor();

// sRGB relative luminance of the linearised channels.
double Luminance(const Color& color);
// (lighter + 0.05) / (darker + 0.05); the order of the arguments does not matter.
double Contrast(const Color& a, const Color& b);
// A new ordinary colour whose OKLab lightness moved by delta (never below 0), the channels
// rounded half away from zero and clamped to 0..255. A delta of 0 copies the channels.
ColorImpl* ShiftLightness(const Color& color, double delta);

}  // namespace KestrinCore

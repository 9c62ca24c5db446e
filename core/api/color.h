// The RGB colour of colour-code values and character formatting, and the exported colour
// functions. Create..., Parse..., Brighten... and Darken... return new colours that the caller
// destroys (null only when one could not be made); the default and the empty colour are shared
// and stay the library's. A null colour argument counts as the empty colour.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"
#include "api/string.h"

namespace KestrinCore {

// An ordinary colour, or one of two special ones with all channels 0: the default colour (the
// context's default applies) and the empty colour (no colour at all). Implementations also
// provide Cloneable and Equatable of Color: the default colour equals ordinary black, the empty
// colour only another empty colour.
class Color : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Color() override = default;
  virtual uint8_t GetRed() const = 0;
  virtual uint8_t GetGreen() const = 0;
  virtual uint8_t GetBlue() const = 0;
  virtual bool IsDefault() const = 0;
  virtual bool IsEmpty() const = 0;
};

}  // namespace KestrinCore

extern "C" {

KESTRIN_CORE_API KestrinCore::Color* CreateColor(uint8_t red, uint8_t green, uint8_t blue);
KESTRIN_CORE_API const KestrinCore::Color* GetDefaultColor();
KESTRIN_CORE_API const KestrinCore::Color* GetEmptyColor();

// A CSS colour text (names, "#rgb", "#rrggbb", rgb(), rgba(), hsl(), hsla()) as an opaque
// colour; anything else or a fully transparent colour gives a new empty colour.
KESTRIN_CORE_API KestrinCore::Color* ParseColorString(const KestrinCore::String& text);

// Relative luminance (0 to 1) and contrast ratio (1 to 21) of the sRGB channels; special
// colours count as black. Text is legible at a contrast of at least 4.5.
KESTRIN_CORE_API double ColorLuminance(const KestrinCore::Color* color);
KESTRIN_CORE_API double ColorContrast(const KestrinCore::Color* color1,
                                      const KestrinCore::Color* color2);
KESTRIN_CORE_API bool IsTextColorLegible(const KestrinCore::Color* background,
                                         const KestrinCore::Color* text);

// A new ordinary colour whose perceptual (OKLab) lightness is raised or lowered by the amount;
// lightness stops at 0 and every channel is clamped to 0..255.
KESTRIN_CORE_API KestrinCore::Color* BrightenColor(const KestrinCore::Color* color, double amount);
KESTRIN_CORE_API KestrinCore::Color* DarkenColor(const KestrinCore::Color* color, double amount);
}

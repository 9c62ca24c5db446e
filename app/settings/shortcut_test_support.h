// The shortcut modifiers by their short names, for the tests' tables of key values.
#pragma once

#include <cstdint>

#include "platform/shortcut.h"

namespace Kestrin {

inline constexpr uint16_t kShift = ShortCut::kShift, kCtrl = ShortCut::kCtrl, kAlt = ShortCut::kAlt;

}  // namespace Kestrin

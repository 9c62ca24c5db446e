// The saved position of a form.
#pragma once

#include "api/nullable.h"
#include "base/dip.h"

namespace Kestrin {

// A form's normal position in device-independent pixels. Nothing clamps the edges.
struct FormPlacement {
  DIP left{0};
  DIP top{0};
  DIP right{0};
  DIP bottom{0};
  KestrinCore::Nullable<bool> maximized;

  DIP GetWidth() const { return right - left; }
  DIP GetHeight() const { return bottom - top; }
};

}  // namespace Kestrin

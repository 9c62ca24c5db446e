// A pane fragment of a main window or a view frame: something that can be shown and hidden, its
// resizable kind, whose width the window session keeps, and the listeners through which they
// report that. The form or frame that made a fragment frees it.
#pragma once

#include <optional>

namespace Kestrin {

// Showing a visible fragment (or hiding a hidden one) changes nothing and tells nobody; otherwise
// the controls change first and then the listener, when one is set, hears OnShown or OnHidden.
class Fragment {
 public:
  virtual ~Fragment() = default;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

// Sizes are widths in unscaled pixels (96 DPI): the control's width divided by the form's scale
// factor, and the other way on the way in.
class ResizableFragment : public Fragment {
 public:
  // Empty while the fragment has no control.
  virtual std::optional<int> GetSize() const = 0;
  // 0, or a width equal to the current one, changes nothing.
  virtual void SetSize(int size) = 0;
};

class FragmentEventListener {
 public:
  virtual void OnShown() {}
  virtual void OnHidden() {}

 protected:
  ~FragmentEventListener() = default;
};

// The presenters of resizable panes listen through this.
class ResizableFragmentEventListener : public FragmentEventListener {
 protected:
  ~ResizableFragmentEventListener() = default;
};

// The unscaled size of a control width at a scale factor, rounded to the nearest pixel.
int UnscaledFragmentSize(int width, double scale);
// The control width that SetSize(size) applies to a control now currentWidth wide; empty when
// nothing is to change (size 0, or the same width).
std::optional<int> FragmentWidthToApply(int size, double scale, int currentWidth);

}  // namespace Kestrin

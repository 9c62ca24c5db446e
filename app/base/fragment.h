// A pane fragment of a main window: something that can be shown and hidden, and the listener
// through which it reports that.
#pragma once

namespace Kestrin {

class Fragment {
 public:
  virtual ~Fragment() = default;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class FragmentEventListener {
 public:
  virtual void OnShown() {}
  virtual void OnHidden() {}

 protected:
  ~FragmentEventListener() = default;
};

}  // namespace Kestrin

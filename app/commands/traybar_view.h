// The program's tray icon as presenters see it.
#pragma once

#include <QString>

namespace Kestrin {

class TraybarViewEventListener {
 public:
  virtual ~TraybarViewEventListener() = default;
};

class TraybarView {
 public:
  virtual ~TraybarView() = default;
  virtual void SetListener(TraybarViewEventListener* /*listener*/) {}
  virtual bool IsVisible() const { return false; }
  virtual void SetVisible(bool /*visible*/) {}
  // The tool tip of the icon.
  virtual void SetHint(const QString& hint) = 0;
  virtual QString GetHint() const { return {}; }
  // 0 normal, 1 auto paste, -1 the animation's own pictures.
  virtual void SetIconIndex(int /*index*/) {}
  virtual void StartAnimation() {}
  virtual void StopAnimation() {}
};

}  // namespace Kestrin

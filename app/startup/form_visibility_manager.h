// Hides the program's other top-level windows together with a minimised main window and shows
// exactly those again when it is restored: the other visible windows without a parent, and the
// windows that any window owns (its dialogs and tool windows). Hide requests nest: only the first
// hides, only the matching last show request shows. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace Kestrin {

class FormVisibilityManager {
 public:
  explicit FormVisibilityManager(QWidget& mainWindow);
  // Does not show again what it hid.
  ~FormVisibilityManager() = default;
  FormVisibilityManager(const FormVisibilityManager&) = delete;
  FormVisibilityManager& operator=(const FormVisibilityManager&) = delete;

  // Nothing when the main window is minimised already. A disabled main window is enabled for
  // the time it is minimised, and disabled again on restoring.
  void Minimize();
  // Nothing when the main window is not minimised.
  void Restore();
  void SetOtherWindowsVisible(bool visible);
  int GetHideCount() const { return hideCount_; }

 private:
  void Collect();

  QWidget& mainWindow_;
  std::vector<QPointer<QWidget>> hiddenWindows_;
  std::vector<QPointer<QWidget>> popupOwners_;
  // What hiding the owners' windows hid, with the owner's place in popupOwners_.
  std::vector<std::pair<size_t, QPointer<QWidget>>> hiddenPopups_;
  int hideCount_ = 0;
  bool reDisable_ = false;
};

}  // namespace Kestrin

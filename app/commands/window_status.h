// Where a main window shows what runs: its status bar, the two places a long operation shows its
// progress, and the reminders count. A window without a status bar answers null controls.
#pragma once

#include "commands/main_window_role.h"

class QLabel;
class QProgressBar;
class QStatusBar;

namespace Kestrin {

// Where a long operation shows its progress: a label and a bar on a panel that holds both. The
// controls belong to the window; all three are null for a window without them.
struct ProgressControls {
  QWidget* panel = nullptr;
  QLabel* label = nullptr;
  QProgressBar* bar = nullptr;
};

class WindowStatus : public virtual MainWindowRole {
 public:
  // The window's status bar; null for a window without one.
  virtual QStatusBar* GetStatusBar() { return nullptr; }
  // The status bar's first panel (hidden and 0 wide while no operation runs) with its label and
  // bar.
  virtual ProgressControls GetStatusBarProgress() { return {}; }
  // The floating panel that the window places at the lower left of its client area, with its
  // label and bar; hidden while no operation runs.
  virtual ProgressControls GetFloatProgress() { return {}; }
  // 0 hides the reminders panel of the status bar; any other count shows "Reminders: n".
  virtual void SetReminderCount(int /*count*/) {}
};

}  // namespace Kestrin

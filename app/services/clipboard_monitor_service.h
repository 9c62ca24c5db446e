// Follows every change of the desktop clipboard. Once the clipboard no longer holds the notes of
// a cut, the pending cut is dropped; once it no longer holds the program's own text, the files
// kept for that text (the clipboard resources folder) are deleted; and with auto paste on, the
// new content becomes a note through "Application.QuickPaste" 100 ms after the latest change,
// so a burst of changes pastes once. The three are independent and each change runs all three.
// The hidden application object raises the changes, and none while the program exits. Under
// Wayland the program hears of changes only while one of its windows has the focus, so auto
// paste from other programs needs an X11 session. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "base/command_args.h"
#include "base/shared_types.h"
#include "services/service_timer.h"
#include "startup/application_events.h"
#include "startup/application_session.h"

namespace Kestrin {

inline constexpr int kAutoPasteDelayMs = 100;

class ClipboardMonitorService final : public Service, public ApplicationEventListener {
 public:
  // Runs a command by identifier and records its use; the program passes ExecuteAndTrackCommand.
  using CommandExecutor = std::function<void(const std::string& id, CommandArgs* args)>;

  // The dispatcher and the session are borrowed; the timer stays stopped until a change with
  // auto paste on.
  ClipboardMonitorService(ApplicationEventDispatcherImpl* events, ApplicationSession* session,
                          CommandExecutor executeCommand, const ServiceTimerFactory& timers);
  ~ClipboardMonitorService() override;
  ClipboardMonitorService(const ClipboardMonitorService&) = delete;
  ClipboardMonitorService& operator=(const ClipboardMonitorService&) = delete;

  // Not consulted: the clipboard is followed from start to exit.
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void OnClipboardChanged(const EventArgs&) override;

  bool IsPasteTimerActive() const { return timer_->IsActive(); }

 private:
  void OnTimer();

  bool enabled_ = true;
  ApplicationEventDispatcherImpl* events_;
  ApplicationSession* session_;
  CommandExecutor executeCommand_;
  ServiceTimerPtr timer_;
};

}  // namespace Kestrin

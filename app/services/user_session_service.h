// Keeps "session.json" in step with the running program: restores it once at start, and writes
// it about 15 seconds after the user stopped working (the first idle report starts a 10-second
// one-shot, input stops it), half a second after a notebook was opened, made, renamed or closed
// (so a start after a crash finds it), when a main window hides and when the program closes. The
// disk is touched only when the CRC-32 of the text differs from the last one written or read. A
// write goes to "session.json.tmp", is flushed to disk and then renamed over the file, so a crash
// leaves the old file or the new one, never a mix. UI thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "base/shared_types.h"
#include "services/service_timer.h"
#include "services/user_session.h"
#include "sessions/open_core_sessions.h"
#include "startup/application_events.h"

namespace Kestrin {

inline constexpr int kWorkspaceSaveDelayMs = 10000;
// After a notebook opened or closed: the window shows it by then.
inline constexpr int kWorkspaceNotebookSaveDelayMs = 500;
inline constexpr char kWorkspaceFileName[] = "session.json";

class UserSessionService final : public Service,
                                 public ApplicationEventListener,
                                 public OpenCoreSessionsEventListener {
 public:
  // Fills an empty workspace from the running program.
  using Collector = std::function<void(UserSession&)>;
  // Takes what it keeps from the workspace read at start.
  using Restorer = std::function<void(const UserSession&)>;

  // Registers with the events and the open notebooks (either may be null); disabled, the save
  // timer created running.
  UserSessionService(QString file, ApplicationEventDispatcherImpl* events, Collector collect,
                     Restorer restore, const ServiceTimerFactory& timers,
                     OpenCoreSessions* notebooks = nullptr);
  ~UserSessionService() override;
  UserSessionService(const UserSessionService&) = delete;
  UserSessionService& operator=(const UserSessionService&) = delete;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void OnApplicationStarted(const EventArgs&) override;
  void OnApplicationExiting(const EventArgs&) override;
  void OnApplicationIdle(const ApplicationIdleEventArgs& args) override;
  void OnApplicationAwake(const EventArgs&) override;
  void OnMainWindowHidden(const EventArgs&) override;
  void OnCoreSessionOpened(CoreSession*) override;
  void OnCoreSessionFileNameChanged(CoreSession*) override;
  void OnCoreSessionClosing(CoreSession*) override;

  // Writes whatever the checksum; the checksum is remembered when the write succeeded.
  void SaveNow();
  void SaveIfChanged();
  void Load();
  // The workspace as the file's text.
  QByteArray Serialize() const;
  // True when the file now holds the text; false without a word when the folder is missing.
  bool WriteFile(const QByteArray& text);
  // Empty when the file does not exist.
  QByteArray ReadFile() const;

  uint32_t GetLastChecksum() const { return lastChecksum_; }
  bool IsSaveTimerActive() const { return timer_->IsActive(); }
  bool IsNotebookSaveTimerActive() const { return notebookTimer_->IsActive(); }

 private:
  void OnTimer();
  void OnNotebooksChanged();

  QString file_;
  ApplicationEventDispatcherImpl* events_;
  Collector collect_;
  Restorer restore_;
  ServiceTimerPtr timer_;
  ServiceTimerPtr notebookTimer_;
  OpenCoreSessions* notebooks_;
  bool enabled_ = false;
  uint32_t lastChecksum_ = 0;
};

// The standard CRC-32 of the bytes.
uint32_t WorkspaceChecksum(const QByteArray& text);

// The running program's workspace: the main windows in the collection's order, the active one,
// and the open notebooks in the user's order with their interface state.
void CollectWorkspace(UserSession& session);

}  // namespace Kestrin

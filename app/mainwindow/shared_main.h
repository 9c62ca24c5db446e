// The hidden application object: made once the settings and the open notebooks exist, freed
// before them. It holds the application command bucket and installs it and the active main
// window as the command routing's sources, keeps the main windows in the order of their
// activation, and is where other processes reach the running program: the instance server
// listens with it as its receiver. Exit requests meet here: an exit runs at once when it is safe,
// else it is refused with a sound or, when it may wait, kept pending for up to a minute and
// retried each time the event loop falls idle. UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/command_bucket.h"
#include "handover/instance_channel.h"
#include "mainwindow/session_end.h"

namespace Kestrin {

class MainCore;

inline constexpr qint64 kPendingExitMs = 60000;

class TSharedMain : public QObject, public HandOverReceiver {
 public:
  // Milliseconds of a steady clock; tests pass their own.
  using Clock = std::function<qint64()>;

  explicit TSharedMain(Clock clock = {});
  ~TSharedMain() override;
  TSharedMain(const TSharedMain&) = delete;
  TSharedMain& operator=(const TSharedMain&) = delete;

  // Starts listening for later starts and the relays; false when the socket cannot be had.
  bool Listen();

  CommandBucket* GetApplicationBucket() { return &bucket_; }
  // The most recently activated window of the main form collection; windows never activated
  // follow in the collection's order. Null when the collection is empty or gone.
  MainCore* GetActiveMainForm() const;

  // No modal window, no disabled main window, no notebook closing.
  bool CanExitNow() const;
  bool IsExitPending() const { return exitPending_; }
  qint64 GetExitPendingSince() const { return exitPendingSince_; }
  // The first step of every idle period: gives up a pending exit after a minute, or asks for it
  // again once it can run.
  void CheckPendingExit();

  // The session ends or the system asks the program to terminate: a modal dialog open now is
  // closed, then the exit path runs, so the settings are saved.
  void EndSession();

  void OnPostedMessage(InstanceMessage message, uint32_t parameter) override;
  int32_t OnSentMessage(InstanceMessage message) override;
  bool OnCopyData(uint32_t dataId, const QByteArray& data) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ExitRequest(bool mayWait);
  int32_t Ping();
  void ToggleAutoPaste();
  void QuickPaste();

  Clock clock_;
  CommandBucket bucket_;
  // Most recently activated first.
  std::vector<QPointer<QWidget>> activation_;
  bool exitPending_ = false;
  qint64 exitPendingSince_ = 0;
  std::unique_ptr<InstanceServer> server_;
  std::unique_ptr<SessionEndWatcher> sessionEnd_;
};

// The process's hidden application object: null before start-up has made it and after shut-down.
TSharedMain* GetSharedMain();

}  // namespace Kestrin

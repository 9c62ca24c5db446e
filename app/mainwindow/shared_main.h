// The hidden application object: made once the settings and the open notebooks exist, freed
// before them. It owns what exists once per process (the application session, the application
// command bucket, the workspace and window event dispatchers, the tray icon and its presenter,
// the program's shortcut manager, the system-wide hot keys, idle detection and its timers, the
// application-wide event hook), installs the application bucket and the active main window as
// the command routing's sources, keeps the main windows in the order of their activation, and is
// where other processes reach the running program: the instance server listens with it as its
// receiver. Exit requests meet here: an exit runs at once when it is safe, else it is refused
// with a sound or, when it may wait, kept pending for up to a minute and retried each time the
// event loop falls idle. UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/command_bucket.h"
#include "base/program_registry.h"
#include "commands/application_windows.h"
#include "commands/shared_main_core.h"
#include "handover/instance_channel.h"
#include "mainwindow/idle_timers.h"
#include "mainwindow/session_end.h"
#include "startup/application_session.h"

namespace Kestrin {

class ApplicationEventHook;
class GlobalHotKeys;
class GlobalShortcutManager;
class HotKeyRegistrar;
class MainCore;
class PortalSettingsWatcher;
class SystemHotKeys;
class TraybarPresenter;
class TraybarViewImpl;

inline constexpr qint64 kPendingExitMs = 60000;

class TSharedMain : public QObject, public HandOverReceiver, public SharedMainCore {
 public:
  // Milliseconds of a steady clock; tests pass their own.
  using Clock = std::function<qint64()>;
  struct Parts {
    Clock clock;
    AppTimerFactory timers;
    // Null: the X server's grabs.
    HotKeyRegistrar* hotKeys = nullptr;
    std::function<void()> checkDueReminders;
    // What the folders added to the run (the main windows' parts, the window maker); null: nothing.
    const ProgramRegistry* registry = nullptr;
  };

  explicit TSharedMain(Clock clock = {});
  explicit TSharedMain(Parts parts);
  ~TSharedMain() override;
  TSharedMain(const TSharedMain&) = delete;
  TSharedMain& operator=(const TSharedMain&) = delete;

  // Starts listening for later starts and the relays; false when the socket cannot be had.
  bool Listen();
  const ProgramRegistry& GetRegistry() const {
    return registry_ != nullptr ? *registry_ : noRegistry_;
  }
  // The start of the run, once every start-up step is done: the first main window (when the
  // program has a main window factory) placed from "Main" and shown, the started event, the
  // command line's notebook or link, "/m" and the welcome.
  void FormCreate();
  // The end of the run, before the object goes: the hot keys are let go and, in portable mode,
  // the relays' registrations of this copy are removed.
  void FormDestroy();

  CommandBucket* GetApplicationBucket() { return &bucket_; }

  // No modal window, no disabled main window, no batch of changes running, no notebook closing,
  // and no handler below the one asking that waits in a loop of its own.
  bool CanExitNow() const;
  bool IsExitPending() const { return exitPending_; }
  qint64 GetExitPendingSince() const { return exitPendingSince_; }
  // The first step of every idle period: gives up a pending exit after a minute, or asks for it
  // again once it can run.
  void CheckPendingExit();

  // The session ends or the system asks the program to terminate: a modal dialog open now is
  // closed, then the exit is asked for as File > Exit asks for it, kept pending until it can run,
  // so the settings are saved.
  void EndSession();

  // The hot keys again, after their options changed.
  void ReregisterHotKeys();
  void UnregisterHotKeys();

  // The tray icon's clicks.
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
  // An exception that escaped an event handler: the crash report and the error box, or the
  // clipboard's plain words alone.
  void OnEventException(std::exception_ptr exception) override;

  // SharedMainCore.
  bool IsApplicationForeground() const override;
  bool IsActiveWindowMinimized() const override;
  bool IsActiveWindowInTray() const override;
  void BringActiveWindowToFront() override;
  void MinimizeActiveWindow() override;
  void ShowActiveWindow() override;
  QObject* GetForm() override { return this; }
  MainCore* GetActiveMainForm() const override;
  QWidget* GetReminderWindow() const override { return FindReminderWindow(GetRegistry()); }
  QString GetSkinName() const override;
  void SetSkinName(const QString& name) override;
  void SynchronizeToolbarLayout(WindowToolbars* source) override;
  void CollectActionDefaults(const std::vector<ActionDefault>& actions) override;
  QString GetDefaultCaption(const QString& id) const override;
  int GetDefaultImageIndex(const QString& id) const override;
  ApplicationSession* GetApplicationSession() override { return &session_; }
  NotebookSessionStore* GetNotebookSessions() override;
  CommandBucket* GetCommandBucket() override { return &bucket_; }
  ShortcutManager* GetShortcutManager() override;
  // The application object's; null outside its life.
  AppAnalyticsClient* GetAnalyticsClient() override;
  WorkspaceEventDispatcher* GetWorkspaceEventDispatcher() override { return &workspaceEvents_; }
  WindowEventDispatcher* GetWindowEventDispatcher() override { return &windowEvents_; }
  TraybarView* GetTraybarView() override;
  int NextWindowId() override { return ++windowIdCounter_; }
  int& GetViewIdCounter() override { return viewIdCounter_; }
  QFont GetPrintHeaderFont() const override;
  bool GetFirstFlag() const override { return firstFlag_; }
  void SetFirstFlag(bool value) override { firstFlag_ = value; }
  bool GetSecondFlag() const override { return secondFlag_; }
  void RaiseSecondFlag() override { secondFlag_ = true; }
  bool IsTerminating() const override;
  void PostExitRequest(bool mayWait) override;
  void BeginExit() override;
  void UnregisterGlobalHotKeys() override { UnregisterHotKeys(); }
  void RegisterGlobalHotKeys() override { ReregisterHotKeys(); }
  void PostNotification(const QString& title, const QString& text, int kind) override;
  void StartTrayNotification() override;
  void PrepareViewFrame(MainCore* window) override;
  void SetDueReminderCheck(std::function<void()> check) override;

  // HandOverReceiver.
  void OnPostedMessage(InstanceMessage message, uint32_t parameter) override;
  int32_t OnSentMessage(InstanceMessage message) override;
  bool OnCopyData(uint32_t dataId, const QByteArray& data) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // outermostDepth: the event depth of a handler run from the outermost loop, 0 outside any.
  bool CanExitAtDepth(int outermostDepth) const;
  void ExitRequest(bool mayWait);
  int32_t Ping();
  void ToggleAutoPaste();
  void QuickPaste();
  void OnEventLoopIdle();
  void OnClipboardChanged();
  void OnColorSchemeChanged();

  Clock clock_;
  const ProgramRegistry* registry_ = nullptr;
  ProgramRegistry noRegistry_;
  ApplicationSession session_;
  CommandBucket bucket_;
  WorkspaceEventDispatcher workspaceEvents_;
  WindowEventDispatcher windowEvents_;
  std::unique_ptr<TraybarViewImpl> trayView_;
  std::unique_ptr<TraybarPresenter> trayPresenter_;
  std::unique_ptr<GlobalShortcutManager> shortcuts_;
  std::unique_ptr<SystemHotKeys> systemHotKeys_;
  std::unique_ptr<HotKeyRegistrar> ownRegistrar_;
  std::unique_ptr<GlobalHotKeys> hotKeys_;
  std::unique_ptr<IdleTimers> idle_;
  std::unique_ptr<ApplicationEventHook> hook_;
  // Most recently activated first.
  std::vector<QPointer<QWidget>> activation_;
  bool exitPending_ = false;
  qint64 exitPendingSince_ = 0;
  int windowIdCounter_ = 0;
  int viewIdCounter_ = 0;
  bool firstFlag_ = false;
  bool secondFlag_ = false;
  bool synchronizingToolbars_ = false;
  bool formDestroyed_ = false;
  bool actionDefaultsCollected_ = false;
  std::map<QString, QString> defaultCaptions_;
  std::map<QString, int> defaultImageIndexes_;
  std::unique_ptr<InstanceServer> server_;
  std::unique_ptr<SessionEndWatcher> sessionEnd_;
  std::unique_ptr<PortalSettingsWatcher> portalSettings_;
  // The last refused write told, which the program's own repaints do not tell again.
  QString lastToldStorageFailure_;
};

// Makes the first main window of the run; the main window adds it to the registry (the last one
// added is taken). Without one the run has no window.
using MainWindowFactory = std::function<MainCore*(SharedMainCore& shared)>;
struct MainWindowMaker {
  MainWindowFactory make;
};

}  // namespace Kestrin

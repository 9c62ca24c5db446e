// A notebook's backups: after every committed change, once the backup interval has passed since
// the newest backup in its backup folder, and on request (at most every 5 minutes), a copy of the
// file is written there by a worker thread at the lowest priority through its own connection,
// while the user keeps working. A backup that a change made due waits for the user's next pause
// (the application's idle report), so that the steps of one edit, such as a new note and the
// title typed into it, go into it together; one still waiting when the notebook closes is not
// made, and the notebook's next change makes it due again. Its copy gives way to the user's
// work: a change stored while it runs would start it again from its first page, and it would
// hold the store's lock and the disk through the typing that follows, so the copy stops and the
// backup waits for the next pause. A requested one runs to its end. When the copy ends the UI
// thread logs its time, reports a failure, remembers a success and prunes the notebook's backups to
// the configured number. What a copy of the notebook's stopped part-way (a kill) left in its backup
// folder goes when the service is made, at the notebook's opening, and before each copy. Destroying
// the service waits for a running copy and then finishes it on the spot (log, list, result,
// pruning), so a notebook closed during a backup leaves a complete file. The password travels to
// the worker in memory only; it is never logged or shown.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

#include "api/connection.h"
#include "services/active_backups_list.h"
#include "services/service_notifications.h"
#include "sessions/core_session.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

inline constexpr int kBackupRequestMinAgeMinutes = 5;
inline constexpr int kBackupCacheMaxMinutes = 30;

// The copy on its own thread: the name is made when it runs, the result is KestrinCore's code
// (0 when it could not even start).
class BackupProducer final : public QThread {
 public:
  BackupProducer(QString notebookFile, QString folder, QString password)
      : notebookFile_(std::move(notebookFile)),
        folder_(std::move(folder)),
        password_(std::move(password)) {}
  const QString& GetBackupFile() const { return backupFile_; }
  int GetResult() const { return result_; }
  // Ends the copy between two of its steps; it then fails and leaves no file.
  void Stop() { stop_ = true; }
  bool WasStopped() const { return stop_; }
  // Whether a file of the backup's name was there before the copy.
  bool TargetExisted() const { return targetExisted_; }

 protected:
  void run() override;

 private:
  QString notebookFile_;
  QString folder_;
  QString password_;
  QString backupFile_;
  int result_ = 0;
  bool targetExisted_ = false;
  std::atomic<bool> stop_ = false;
};

class AsyncBackupService final : public QObject,
                                 public BackupService,
                                 public KestrinCore::ConnectionEventListener,
                                 public OptionsEventListener {
 public:
  // Listens to the notebook's commits and to the options; the list and the application's events
  // are borrowed. Without the application's events a backup made due starts at once. A failed
  // backup is told through the notifier, and always logged.
  AsyncBackupService(CoreSession* session, ActiveBackupsList* activeBackups,
                     ApplicationEventDispatcherImpl* application = nullptr,
                     ServiceNotifier notifier = {});
  ~AsyncBackupService() override;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  // The request of "Application.BackupOpenNotebooks": a backup unless the newest is under five
  // minutes old, whatever the option and the notebook's editability.
  void CheckBackupDue();
  // InvalidArgumentException for a kind other than the commit's.
  void OnConnectionEvent(KestrinCore::ConnectionEvent event) override;
  void OnOptionsChanged(const EventArgs&) override;

  bool IsBusy() const { return busy_; }
  // A change made a backup due, and it waits for the user's pause.
  bool IsWaitingForPause() const { return waitingForPause_; }
  // The user paused: a backup made due by a change starts now, when it is still due.
  void OnUserPaused();
  // Blocks until the running copy, if any, has been finished.
  void WaitForBackup();
  QDateTime GetLastBackupTime();

 private:
  // The pause the application reports: its idle event.
  class PauseListener final : public ApplicationEventListener {
   public:
    explicit PauseListener(AsyncBackupService& service) : service_(service) {}
    void OnApplicationIdle(const ApplicationIdleEventArgs&) override { service_.OnUserPaused(); }

   private:
    AsyncBackupService& service_;
  };

  bool IsIntervalBackupDue();
  void UpdateLastBackupTime(std::optional<QDateTime> time);
  // A copy that gives way stops at the user's next change.
  void StartBackup(bool givesWay);
  void OnBackupFinished();

  CoreSession* session_;
  ActiveBackupsList* activeBackups_;
  bool enabled_;
  std::optional<QDateTime> lastBackupTime_;
  std::optional<QDateTime> lastScanTime_;
  std::unique_ptr<BackupProducer> producer_;
  bool busy_ = false;
  bool givesWay_ = false;
  ApplicationEventDispatcherImpl* application_;
  ServiceNotifier notifier_;
  PauseListener pauseListener_{*this};
  bool waitingForPause_ = false;
  // The producer's end has been handled (by the queued call or by the destructor).
  bool finishHandled_ = true;
};

}  // namespace Kestrin

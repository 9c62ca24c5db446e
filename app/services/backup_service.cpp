/*
 * Backs up one open notebook on a thread of its own when its last backup is old enough. A commit
 * marks a backup as due, the user's next pause starts it, and BackupProducer copies the file over
 * a separate connection; completion returns to the UI thread, where the result is reported and old
 * backups are pruned. The flags for running, giving way and waiting are kept on the service's
 * side, and the thread is told to stop through the producer. StartBackup and OnBackupFinished must
 * stay paired, as the second undoes what the first marks as active.
 */
#include "services/backup_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "api/core_values.h"
#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "services/backup_files.h"
#include "services/service_notifications.h"

namespace Kestrin {
namespace {

constexpr int kErrorNotification = 2;

Options* CurrentOptions() { return GetOptions(); }

// Without options, a day between backups.
int BackupIntervalMinutes() {
  const Options* options = CurrentOptions();
  return options != nullptr ? options->backupIntervalInMins : 1440;
}

int NumberOfBackups() {
  const Options* options = CurrentOptions();
  return options != nullptr ? options->numberOfBackups : 2;
}

void Report(const ServiceNotifier& notifier, const ResStringRec& text,
            std::initializer_list<FormatArgument> arguments) {
  ShowServiceNotification(notifier, LoadResString(Reconst::BackupFailedNotificationTitle),
                          FormatText(LoadResString(text), arguments), kErrorNotification);
}

// Null when the session has no entity manager, so callers test the result before use.
KestrinCore::Connection* ConnectionOf(CoreSession* session) {
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  return manager != nullptr ? manager->GetConnection() : nullptr;
}

}  // namespace

// Runs on the backup thread and works from the file name, folder and password it was given, not
// from the session. A connection that does not open ends the run early and leaves the result
// untouched. Exceptions are caught here because one leaving a thread's run would end the program.
void BackupProducer::run() {
  try {
    backupFile_ = MakeBackupFileName(folder_, notebookFile_);
    // Must be asked before the copy is made; afterwards the file's existence would no longer tell
    // an earlier backup from this one.
    targetExisted_ = QFileInfo::exists(backupFile_);
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
        OpenDatabaseFileConnection(ToCoreString(notebookFile_).get(),
                                   ToCoreString(password_).get()));
    if (!opened || !opened->IsValid()) return;
    const KestrinCore::DestroyingPtr<KestrinCore::Connection> connection(opened->GetValue());
    // The stop flag is passed by address, so a stop requested from the UI thread can reach a copy
    // already under way.
    result_ = BackupDatabase(connection.get(), ToCoreString(backupFile_).get(), &stop_);
  } catch (...) {
    result_ = 0;
  }
}

AsyncBackupService::AsyncBackupService(CoreSession* session, ActiveBackupsList* activeBackups,
                                       ApplicationEventDispatcherImpl* application,
                                       ServiceNotifier notifier)
    : session_(session),
      activeBackups_(activeBackups),
      enabled_(CurrentOptions() == nullptr || CurrentOptions()->GetDoBackups()),
      application_(application),
      notifier_(std::move(notifier)) {
  if (KestrinCore::Connection* connection = ConnectionOf(session_))
    connection->AddEventListener(KestrinCore::ConnectionEvent::AfterCommitTransaction, this);
  if (Options* options = CurrentOptions()) options->AddListener(this);
  if (application_ != nullptr) application_->AddListener(&pauseListener_);
  // A backup of this notebook killed part-way, in an earlier run, left its copy.
  const QString file = session_->GetFileName();
  RemoveInterruptedBackupCopies(GetBackupFolderFor(file), file);
}

// Listeners are removed before waiting, so that no commit, pause or option change can start
// another backup during the destruction.
AsyncBackupService::~AsyncBackupService() {
  if (application_ != nullptr) application_->RemoveListener(&pauseListener_);
  if (KestrinCore::Connection* connection = ConnectionOf(session_))
    connection->RemoveEventListener(KestrinCore::ConnectionEvent::AfterCommitTransaction, this);
  if (Options* options = CurrentOptions()) options->RemoveListener(this);
  // A completion queued to the event loop would never run while this waits: finish it here,
  // while the session is still whole.
  WaitForBackup();
}

// Blocks until the thread ends, then handles the completion directly unless the queued call
// already did. Either way OnBackupFinished runs once per backup.
void AsyncBackupService::WaitForBackup() {
  if (producer_ == nullptr) return;
  producer_->wait();
  if (!finishHandled_) OnBackupFinished();
}

void AsyncBackupService::OnConnectionEvent(KestrinCore::ConnectionEvent event) {
  if (!enabled_ || !session_->IsEditable()) return;
  if (event != KestrinCore::ConnectionEvent::AfterCommitTransaction)
    throw InvalidArgumentException();
  // A running interval backup gives way to the new commit and is put off to the next pause. One
  // started by CheckBackupDue does not, and further commits find the stop already requested and
  // fall through to the return below.
  if (busy_ && givesWay_ && !producer_->WasStopped()) {
    producer_->Stop();
    waitingForPause_ = true;
    return;
  }
  if (busy_ || !IsIntervalBackupDue()) return;
  // The commit may be the first step of an edit still under the user's hands.
  if (application_ != nullptr) {
    // Repeated commits merely set the flag again, so a burst of edits leads to one backup at the
    // pause. Without application events no pause would ever be reported, and the backup starts at
    // once.
    waitingForPause_ = true;
    return;
  }
  StartBackup(true);
}

// The conditions are tested again because editing, the option or the last backup time may have
// changed since the commit.
void AsyncBackupService::OnUserPaused() {
  if (!waitingForPause_) return;
  waitingForPause_ = false;
  if (enabled_ && session_->IsEditable() && IsIntervalBackupDue()) StartBackup(true);
}

void AsyncBackupService::OnOptionsChanged(const EventArgs&) {
  const Options* options = CurrentOptions();
  enabled_ = options == nullptr || options->GetDoBackups();
}

// Uses its own minimum age instead of the interval from the options, and the backup it starts is
// not stopped by later commits.
void AsyncBackupService::CheckBackupDue() {
  if (QDateTime::currentDateTime() > GetLastBackupTime().addSecs(kBackupRequestMinAgeMinutes * 60))
    StartBackup(false);
}

bool AsyncBackupService::IsIntervalBackupDue() {
  // Widened to 64 bits before the multiplication; the default 1440 minutes become 86400 seconds.
  return QDateTime::currentDateTime() >
         GetLastBackupTime().addSecs(qint64{BackupIntervalMinutes()} * 60);
}

// Spares a folder scan on every commit by trusting the last result for a limited time. The limit
// is never longer than the backup interval, and after it the folder is read again, which picks up
// files added or deleted meanwhile. The update always sets the value, so the final dereference is
// valid.
QDateTime AsyncBackupService::GetLastBackupTime() {
  const int trusted = std::min(kBackupCacheMaxMinutes, BackupIntervalMinutes());
  if (lastBackupTime_ && lastScanTime_ &&
      lastScanTime_->addSecs(qint64{trusted} * 60) > QDateTime::currentDateTime())
    return *lastBackupTime_;
  UpdateLastBackupTime(std::nullopt);
  return *lastBackupTime_;
}

// A given time is taken as both the backup's and the scan's, without reading the folder; no time
// means scan.
void AsyncBackupService::UpdateLastBackupTime(std::optional<QDateTime> time) {
  if (time) {
    lastBackupTime_ = time;
    lastScanTime_ = time;
    return;
  }
  const QString file = session_->GetFileName();
  const std::vector<FileEntry> backups = FindBackupFiles(GetBackupFolderFor(file), file);
  // No backup counts as one made long ago, so the first is due at once.
  lastBackupTime_ = backups.empty() ? QDateTime::fromSecsSinceEpoch(0) : backups.back().time;
  lastScanTime_ = QDateTime::currentDateTime();
}

void AsyncBackupService::StartBackup(bool givesWay) {
  // Has to come before the cleanup below, which would otherwise delete the temporary copy of this
  // notebook's running backup.
  if (busy_) return;
  const QString file = session_->GetFileName();
  const QString folder = GetBackupFolderFor(file);
  QDir().mkpath(folder);
  // Checks the outcome rather than mkpath's result, which also catches a plain file of that name.
  if (!QFileInfo(folder).isDir()) {
    Report(notifier_, Reconst::ErrorCannotCreateBackupFolder, {folder});
    return;
  }
  waitingForPause_ = false;
  // None of this notebook's runs, so whatever copy of one is left was stopped part-way.
  RemoveInterruptedBackupCopies(folder, file);
  if (activeBackups_ != nullptr) activeBackups_->Add(session_->GetId());
  if (Logger* logger = GetLogger()) logger->StartTimer(QStringLiteral("backup"));
  producer_.reset();
  KestrinCore::Connection* connection = ConnectionOf(session_);
  // Read here on the UI thread and handed over as a string, so the backup thread never touches the
  // session's connection.
  const QString password =
      connection != nullptr ? ToUnicodeString(&connection->GetPassword()) : QString();
  producer_ = std::make_unique<BackupProducer>(file, folder, password);
  // The flags are set before the thread starts, since the completion handler relies on them.
  busy_ = true;
  givesWay_ = givesWay;
  finishHandled_ = false;
  // Queued to this object's (the UI) thread; dropped when this object goes first.
  connect(
      producer_.get(), &QThread::finished, this,
      [this] {
        // WaitForBackup may have handled this completion while the call was still queued.
        if (!finishHandled_) OnBackupFinished();
      },
      Qt::QueuedConnection);
  producer_->start(QThread::IdlePriority);
}

// Runs on the UI thread once the copy has ended, and needs the session for its file name and id.
void AsyncBackupService::OnBackupFinished() {
  finishHandled_ = true;
  const QString file = session_->GetFileName();
  // A copy that made way for a change is no failure: the backup waits for the next pause.
  const bool gaveWay =
      producer_->WasStopped() && producer_->GetResult() != KestrinCore::ErrorCode::Success;
  if (Logger* logger = GetLogger()) {
    logger->LogElapsed(FormatText(gaveWay ? QStringLiteral("Backing up '%s' stopped for a change")
                                          : QStringLiteral("Backing up '%s'"),
                                  {QFileInfo(file).fileName()}));
  }
  if (activeBackups_ != nullptr) activeBackups_->Remove(session_->GetId());
  // Leaves before any report or pruning and keeps the last backup time, so the backup is still due
  // at the next pause.
  if (gaveWay) {
    busy_ = false;
    return;
  }
  const QString backupFile = producer_->GetBackupFile();
  const QFileInfo backup(backupFile);
  switch (producer_->GetResult()) {
    case KestrinCore::ErrorCode::Success:
      // Sets the time directly, so the next commit does not scan the folder to find the backup
      // just made.
      UpdateLastBackupTime(QDateTime::currentDateTime());
      break;
    case KestrinCore::ErrorCode::NotEnoughDiskSpace:
      Report(notifier_, Reconst::ErrorNotEnoughSpaceForBackup,
             {QStorageInfo(backup.absolutePath()).rootPath()});
      break;
    default:
      // A file of that name from before (an earlier backup in the same minute) is good: the
      // library replaces it only with a complete copy. Only what this attempt made goes.
      if (!backupFile.isEmpty() && !producer_->TargetExisted()) QFile::remove(backupFile);
      Report(notifier_, Reconst::ErrorBackupFailed,
             {backup.fileName(), backup.absolutePath() + u'/'});
      break;
  }
  busy_ = false;
  // With a limit of 2, a third backup makes the oldest go. This also runs after a reported
  // failure, where the newest existing backups are kept in the same way.
  PruneBackupFiles(GetBackupFolderFor(file), file, NumberOfBackups());
}

}  // namespace Kestrin

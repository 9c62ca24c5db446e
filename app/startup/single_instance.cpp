#include "startup/single_instance.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "api/app_link.h"
#include "api/core_values.h"
#include "api/object_deleter.h"
#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "base/misc_routines.h"
#include "handover/instance_channel.h"
#include "interop/core_links.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

constexpr char kOpenLinkCommand[] = "2";
constexpr char kExitingState = '1';
constexpr char kPendingState = '0';
constexpr char kNotTakenText[] =
    "Kestrin is already running, but it did not take\n\n%1\n\nPlease try again in a moment.";
constexpr char kNoAnswerText[] =
    "Kestrin is already running, but it does not answer, so it did not open\n\n%1";
constexpr char kNoPrivateFolderText[] =
    "Kestrin cannot start: its run-time files need a folder that only you can use, but\n\n%1\n\n"
    "belongs to another user or is open to others.";
// Platforms on which nobody could see, let alone close, a message box.
constexpr const char* kPlatformsWithoutScreen[] = {"offscreen", "minimal"};

bool exitingMarkerHeld = false;

// The notebook file of the command line, made absolute against this process's working folder:
// the running instance has a working folder of its own.
QString HandOverFile() {
  const QString file = FindFirstNonSwitchArgument();
  return file.isEmpty() ? file : QDir::cleanPath(QDir::current().absoluteFilePath(file));
}

// What the command line asks the running instance to open.
QString HandOverSubject() {
  const QString link = FindFirstAppLinkArgument();
  return link.isEmpty() ? HandOverFile() : link;
}

// Tells the user, on the terminal and on the screen, and answers whether there was anything to
// tell; a bare start has nothing to lose.
bool Report(HandOverFailureReporter report, const char* text, const QString& subject) {
  if (subject.isEmpty()) return false;
  const QString message = QString::fromUtf8(text).arg(subject);
  std::fprintf(stderr, "%s\n", qPrintable(message));
  report(message);
  return true;
}

bool ReportLostHandOver(HandOverFailureReporter report, const char* text) {
  return Report(report, text, HandOverSubject());
}

QString NotebookLinkText(const QString& fileName) {
  const CoreStringPtr file = ToCoreString(fileName);
  const CoreStringPtr empty = ToCoreString(QString());
  const KestrinCore::DestroyingPtr<KestrinCore::AppLink> link(
      CreateAppLink(*file, *GetNullUuid(), *empty, *empty));
  if (!link) return QString();
  const KestrinCore::DestroyingPtr<KestrinCore::String> text(link->ToString());
  return ToUnicodeString(text.get());
}

QString ExitingMarkerPath() { return GetInstanceFolder() + ExitingEventName.toString(); }

void WriteExitingMarker(char state) {
  QSaveFile file(ExitingMarkerPath());
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QByteArray::number(static_cast<qint64>(::getpid())) + ' ' + state + '\n');
  file.commit();
}

bool IsProcessAlive(qint64 pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString LockFilePath() { return GetInstanceFolder() + SingleInstanceMutexName.toString(); }

}  // namespace

void ShowHandOverFailure(const QString& message) {
  static int argc = 1;
  static char name[] = "kestrin";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  for (const char* platform : kPlatformsWithoutScreen) {
    if (QGuiApplication::platformName() == QLatin1String(platform)) return;
  }
  QMessageBox::warning(nullptr, ProductName.toString(), message);
}

// --- the exiting marker

bool IsExitingEventSet() {
  QFile file(ExitingMarkerPath());
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> fields = file.read(64).trimmed().split(' ');
  if (fields.size() != 2 || fields[1] != QByteArray(1, kExitingState)) return false;
  bool ok = false;
  const qint64 pid = fields[0].toLongLong(&ok);
  // A marker whose process is gone was left by a crash.
  return ok && IsProcessAlive(pid);
}

void CreateExitingEvent() {
  if (exitingMarkerHeld) return;
  exitingMarkerHeld = true;
  WriteExitingMarker(kPendingState);
}

void SignalExiting() {
  CreateExitingEvent();
  WriteExitingMarker(kExitingState);
}

bool CloseExitingEvent() {
  if (!exitingMarkerHeld) return false;
  exitingMarkerHeld = false;
  QFile::remove(ExitingMarkerPath());
  return true;
}

// --- the hand-over

bool PostJumpListSwitch(InstanceConnection& connection) {
  struct Switch {
    QStringView name;
    InstanceMessage message;
  };
  static constexpr Switch kSwitches[] = {{JumpListAutoPasteSwitch, ToggleAutoPasteMessage},
                                         {JumpListQuickPasteSwitch, QuickPasteMessage},
                                         {JumpListNewWindowSwitch, NewWindowMessage},
                                         {JumpListExitSwitch, ExitRequestMessage}};
  for (const Switch& candidate : kSwitches) {
    if (!HasCommandLineSwitch(candidate.name.toString())) continue;
    if (!connection.Post(candidate.message))
      qWarning("Kestrin: could not pass %s to the running instance",
               qPrintable(candidate.name.toString()));
    return true;
  }
  return false;
}

QByteArray BuildHandOverCommandText() {
  QString link = FindFirstAppLinkArgument();
  const QString file = HandOverFile();
  if (link.isEmpty() && file.isEmpty()) return QByteArray();
  if (link.isEmpty()) link = NotebookLinkText(file);
  const QString separator = RelayFieldSeparator.toString();
  return (RelayCommandPrefix.toString() + separator + QLatin1String(kOpenLinkCommand) + separator +
          link)
      .toUtf8();
}

HandOver HandOverToRunningInstance(InstanceConnection& connection, HandOverFailureReporter report) {
  if (PostJumpListSwitch(connection)) return HandOver::Done;
  const QByteArray text = BuildHandOverCommandText();
  if (text.isEmpty()) return HandOver::Nothing;
  // The terminating zero travels with the text, as every sender of command texts writes it.
  const std::optional<int32_t> answer =
      connection.SendCopyData(CommandTextData, text + '\0', kGiveUpMs);
  if (!answer) {
    ReportLostHandOver(report, kNoAnswerText);
    return HandOver::Lost;
  }
  if (*answer == 0) {
    ReportLostHandOver(report, kNotTakenText);
    return HandOver::Lost;
  }
  return HandOver::Done;
}

// --- the lock

ScopedInstanceLock::ScopedInstanceLock(HandOverFailureReporter report) : report_(report) {}

ScopedInstanceLock::~ScopedInstanceLock() { Release(); }

void ScopedInstanceLock::Release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

bool ScopedInstanceLock::TryLock() {
  lock_ = std::make_unique<QLockFile>(LockFilePath());
  // The holder is judged by its process alone: a long run never makes its lock stale.
  lock_->setStaleLockTime(0);
  return lock_->tryLock(0);
}

int ScopedInstanceLock::ExitCode() const { return exitCode_; }

bool ScopedInstanceLock::End(bool lost) {
  exitCode_ = lost ? kLostHandOverExitCode : 0;
  return false;
}

bool ScopedInstanceLock::Acquire() {
  QElapsedTimer clock;
  clock.start();
  bool waited = false;
  bool exitingSeen = false;
  // The holder never opened its channel: it may still be starting, or the channel is gone.
  bool neverListened = false;
  const bool exitSwitch = HasCommandLineSwitch(JumpListExitSwitch.toString());
  for (;;) {
    if (!PrepareInstanceFolder()) {
      // Whatever was asked for, nothing can start or be handed over.
      Report(report_, kNoPrivateFolderText, QDir::toNativeSeparators(GetUserTempBase()));
      return End(true);
    }
    if (TryLock()) {
      // Nothing runs that could be exited; the lock stays held until this process ends.
      if (exitSwitch) return End(false);
      // Whatever marker is left belongs to an instance that no longer holds the lock.
      QFile::remove(ExitingMarkerPath());
      return true;
    }
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error != QLockFile::LockFailedError) return End(ReportLostHandOver(report_, kNotTakenText));

    if (IsExitingEventSet()) {
      if (exitSwitch) return End(false);
      exitingSeen = true;
      waited = true;
    } else if (std::unique_ptr<InstanceConnection> connection =
                   InstanceConnection::Open(kActivateTimeoutMs)) {
      const HandOver handOver = HandOverToRunningInstance(*connection, report_);
      if (handOver != HandOver::Nothing) return End(handOver == HandOver::Lost);
      const std::optional<int32_t> answer =
          connection->Send(ActivateInstanceMessage, kActivateTimeoutMs);
      if (answer && *answer != 0) return End(false);
      if (!answer && !IsExitingEventSet()) return End(false);
      waited = true;
      neverListened = false;
    } else if (!waited) {
      // Running but not listening yet: a first start opens its channel a while after it took the
      // lock, so the later start waits for it as long as a start may take.
      neverListened = true;
    }

    if (clock.elapsed() >= (exitingSeen ? kGiveUpWhileExitingMs : kGiveUpMs))
      return End(ReportLostHandOver(report_, neverListened ? kNoAnswerText : kNotTakenText));
    QThread::msleep(kAttemptPauseMs);
  }
}

}  // namespace Kestrin

/*
 * Writes crash reports by two separate paths and words exceptions for the user. On std::terminate,
 * OnTerminate describes the current exception and WriteCrashReport gathers the program's state at
 * that moment, using Qt freely. On a fatal signal, OnFatalSignal copies out bytes that
 * RefreshCrashReportText laid down earlier, so that report shows the state at the last refresh and
 * not at the crash. The two meet in ReportText, which both take their body from.
 * InstallCrashHandlers has to run before a refresh has any effect, and UninstallCrashHandlers puts
 * the earlier handlers back.
 */
#include "mainwindow/crash_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <typeinfo>

#include "api/error_code.h"
#include "api/exceptions.h"
#include "base/exceptions.h"
#include "base/recent_commands.h"
#include "base/storage_failure.h"
#include "commands/main_form_collection.h"
#include "logging/logger.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/diagnostics.h"

namespace Kestrin {
namespace {

// The order matters to previousActions: the action saved at an index belongs to the signal at the
// same index here.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Prepared for the signal handler, which may not allocate.
struct PreparedText {
  // folder and path are kept NUL-terminated for mkdir and open. text is not terminated; length
  // says how many of its bytes count.
  std::array<char, 1024> folder{};
  std::array<char, 1024> path{};
  std::array<char, 4096> text{};
  size_t length = 0;
};
// Two buffers, so that a refresh fills the one the handler is not pointed at. A signal in the
// middle of a refresh still finds the previous text whole.
PreparedText prepared[2];
// The buffer the handler may read, 0 or 1; -1 while nothing is prepared, and then the handler
// writes no file.
std::atomic<int> preparedIndex{-1};
QString reportFolder;
std::terminate_handler previousTerminate = nullptr;
struct sigaction previousActions[std::size(kFatalSignals)];
bool installed = false;

// UTC time down to the millisecond, then the process id: reports sort by time, and two processes
// failing at the same moment still get different names.
QString ReportFileName() {
  return QStringLiteral("crash-%1-%2.txt")
      .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
      .arg(QCoreApplication::applicationPid());
}

// The exception line has to stay first and keep this exact form, because RefreshCrashReportText
// cuts it off by its length.
QString ReportText(const QString& exceptionText) {
  QString text = QStringLiteral("Exception=") + exceptionText + QLatin1Char('\n');
  for (const QString& line : GetCrashReportLines()) text += line + QLatin1Char('\n');
  for (const auto& [name, value] : GetCrashReportFields())
    text += name + QLatin1Char('=') + value + QLatin1Char('\n');
  return text;
}

// write may take fewer bytes than it was given: with 100 to write and 60 taken, the next round
// starts at byte 60 with 40 left. An error or a zero result gives up quietly, leaving a shorter
// report.
void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written <= 0) return;
    data += written;
    length -= static_cast<size_t>(written);
  }
}

// Runs inside the failed process, so it keeps to system calls and memory filled beforehand: no Qt,
// no allocation, no locks. The signal is blocked while its handler runs, so the one raised at the
// end is delivered, with the default action, once the handler returns.
extern "C" void OnFatalSignal(int signal) {
  const int index = preparedIndex.load();
  if (index >= 0) {
    const PreparedText& text = prepared[index];
    // The folder is made only when a report needs it.
    ::mkdir(text.folder.data(), 0700);
    const int fd = ::open(text.path.data(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      static const char kHeader[] = "Exception=fatal signal ";
      // The array's size counts the closing NUL, which does not belong in the file.
      WriteAll(fd, kHeader, sizeof(kHeader) - 1);
      // Two digits made by hand, as number formatting may allocate: signal 11 gives "11", signal 6
      // gives "06".
      char number[4] = {static_cast<char>('0' + signal / 10 % 10),
                        static_cast<char>('0' + signal % 10), '\n', 0};
      WriteAll(fd, number, 3);
      WriteAll(fd, text.text.data(), text.length);
      ::close(fd);
    }
  }
  // The default action ends the process as the signal would have.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A terminate handler may not return, hence the abort. That raises SIGABRT, which OnFatalSignal
// also handles, so the prepared signal report is written next to this one.
[[noreturn]] void OnTerminate() {
  QString text = QStringLiteral("terminate");
  // There is no current exception when std::terminate was called directly; the plain word
  // "terminate" then stands for it.
  if (std::exception_ptr current = std::current_exception()) text = DescribeException(current);
  WriteCrashReport(reportFolder, text);
  std::abort();
}

}  // namespace

QStringList GetCrashReportLines() {
  // Read first: the other lines may touch errno.
  const QString lastError = GetLastErrorText();
  QString edition;
  QString build;
  // Without an application object the Edition and Build lines are still written, with nothing
  // after the sign, so the set of lines and their order stay the same.
  if (theApp != nullptr) {
    edition = theApp->GetEditionName() + QLatin1Char(' ') + theApp->GetVersionText();
    if (theApp->IsPortable()) edition += QStringLiteral(" Portable");
    build = QString::number(theApp->GetBuildNumber());
  }
  MainFormCollection* windows = GetMainFormCollection();
  const unsigned openWindows = windows == nullptr ? 0u : static_cast<unsigned>(windows->GetCount());
  return {QStringLiteral("Last Windows Error=") + lastError,
          QStringLiteral("Last Commit Error=") + GetLastCommitError(),
          QStringLiteral("Last Caught Error=") + GetLastCaughtExceptionReport(),
          QStringLiteral("Recent Commands=") + GetRecentCommandsText(),
          QStringLiteral("Edition=") + edition,
          QStringLiteral("Build=") + build,
          QStringLiteral("Updating=") + QString::number(GetAppUpdateDepth()),
          QStringLiteral("Open Windows=") + QString::number(openWindows)};
}

std::vector<std::pair<QString, QString>> GetCrashReportFields() {
  if (theApp == nullptr) return {};
  return {{QStringLiteral("AppName"), theApp->GetProductName()},
          {QStringLiteral("AppNameWithEdition"), theApp->GetEditionName()},
          {QStringLiteral("AppVersion"), theApp->GetVersionText()},
          {QStringLiteral("AppBuild"), QString::number(theApp->GetBuildNumber())},
          {QStringLiteral("AppChannel"), theApp->GetReleaseChannel()}};
}

// The type behind an exception_ptr can be learnt only by throwing it again, which the functions
// below do too. The pointer must not be null; std::rethrow_exception requires that.
bool IsClipboardException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const ClipboardException&) {
    return true;
  } catch (...) {
    return false;
  }
}

namespace {

// A storage failure that reached the handler as the library's or the engine's exception: said as
// the failure of the open notebook whose file shows the cause, else of the first one.
QString DescribeEngineStorageFailure(const QString& engineText) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  // An empty result means there is no notebook to blame. DescribeExceptionForUser then falls back
  // to the exception's own message.
  if (sessions == nullptr || sessions->IsEmpty()) return QString();
  QString fileName = sessions->GetAt(0)->GetFileName();
  StorageFailureCause cause = FindStorageFailureCause(fileName, engineText);
  // Stops at the first notebook that shows a cause. If the first two give Other and the third does
  // not, the third's file is named; if none does, fileName is still the first one's and the cause
  // stays Other.
  for (unsigned i = 1; i < sessions->GetCount() && cause == StorageFailureCause::Other; ++i) {
    const QString other = sessions->GetAt(i)->GetFileName();
    const StorageFailureCause found = FindStorageFailureCause(other, engineText);
    if (found != StorageFailureCause::Other) {
      fileName = other;
      cause = found;
    }
  }
  if (Logger* logger = GetLogger())
    logger->Error(QStringLiteral("Storage failure: ") + engineText, __FILE__, __LINE__);
  return DescribeStorageFailure(cause, fileName);
}

}  // namespace

QString DescribeExceptionForUser(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const RuntimeException& error) {
    return error.Message();
  } catch (const KestrinCore::CommitFailedException& error) {
    // A full disk is passed on in fixed words instead of what(), so that FindStorageFailureCause
    // gets a text that names the cause.
    const QString said = DescribeEngineStorageFailure(
        error.GetErrorCode() == KestrinCore::ErrorCode::NotEnoughDiskSpace
            ? QStringLiteral("database or disk is full")
            : QString::fromUtf8(error.what()));
    return said.isEmpty() ? GetCurrentExceptionMessage() : said;
  } catch (...) {
    // This must be called inside the catch block, while the exception is still the current one.
    const QString text = GetCurrentExceptionMessage();
    if (!IsStorageFailureText(text)) return text;
    const QString said = DescribeEngineStorageFailure(text);
    return said.isEmpty() ? text : said;
  }
}

bool IsStorageFailureException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const CommitException&) {
    return true;
  } catch (const RuntimeException&) {
    return false;
  } catch (const KestrinCore::CommitFailedException&) {
    return true;
  } catch (...) {
    return IsStorageFailureText(GetCurrentExceptionMessage());
  }
}

QString DescribeException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const CommitException& error) {
    // The report keeps the technical account the message leaves out.
    return QString::fromLatin1(typeid(error).name()) + QStringLiteral(": ") + error.Detail() +
           QStringLiteral(" (said: ") + error.Message() + u')';
  } catch (const std::exception& error) {
    // typeid on the reference gives the thrown type and not std::exception, in the compiler's own
    // spelling of the name.
    return QString::fromLatin1(typeid(error).name()) + QStringLiteral(": ") +
           QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("unknown exception");
  }
}

QString GetCrashReportFolder() {
  // WriteCrashReport and InstallCrashHandlers both take an empty folder as a reason to do nothing.
  if (theApp == nullptr) return {};
  return theApp->GetAppFolder(1) + QStringLiteral("Crash Reports/");
}

QString WriteCrashReport(const QString& folder, const QString& exceptionText) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  const QString path = QDir(folder).filePath(ReportFileName());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  // Narrowed to the owner before the report's contents are written.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(ReportText(exceptionText).toUtf8());
  return file.error() == QFileDevice::NoError ? path : QString();
}

void RefreshCrashReportText() {
  if (!installed || reportFolder.isEmpty()) return;
  // From -1 or 1 the next buffer is 0, from 0 it is 1.
  const int next = preparedIndex.load() == 0 ? 1 : 0;
  PreparedText& text = prepared[next];
  const QByteArray path = QFile::encodeName(
      QDir(reportFolder)
          .filePath(QStringLiteral("crash-signal-%1.txt").arg(QCoreApplication::applicationPid())));
  // Drops the 11 bytes of the empty "Exception=" line, since the handler writes its own with the
  // signal's number.
  const QByteArray body =
      ReportText(QString()).toUtf8().mid(static_cast<int>(strlen("Exception=\n")));
  const QByteArray folder = QFile::encodeName(QDir::cleanPath(reportFolder));
  // One byte must remain for the NUL, so 1023 bytes fit and 1024 do not. Leaving here, before
  // anything is copied, keeps the earlier prepared text in use.
  if (path.size() >= static_cast<qsizetype>(text.path.size()) ||
      folder.size() >= static_cast<qsizetype>(text.folder.size()))
    return;
  std::memcpy(text.folder.data(), folder.constData(), static_cast<size_t>(folder.size()) + 1);
  std::memcpy(text.path.data(), path.constData(), static_cast<size_t>(path.size()) + 1);
  // A body over 4096 bytes is cut at the end, so the fields that come last are lost first.
  text.length = std::min(static_cast<size_t>(body.size()), text.text.size());
  std::memcpy(text.text.data(), body.constData(), text.length);
  // Published last: once the index changes the handler may read the buffer, so the copies above
  // have to be finished.
  preparedIndex.store(next);
}

void InstallCrashHandlers(const QString& folder) {
  // A second call changes nothing, not even the folder. It would otherwise save this code's own
  // handlers as the previous ones, and uninstalling could not bring back the real ones.
  if (installed || folder.isEmpty()) return;
  reportFolder = folder;
  // Set, like reportFolder, before the refresh at the end, which returns at once without them.
  installed = true;
  previousTerminate = std::set_terminate(&OnTerminate);
  struct sigaction action {};
  action.sa_handler = &OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // The default action is back as soon as the handler is entered, so the same signal is not
  // handled a second time.
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
  RefreshCrashReportText();
}

void UninstallCrashHandlers() {
  if (!installed) return;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  std::set_terminate(previousTerminate);
  // Withdraws the prepared text; a later install starts again from buffer 0.
  preparedIndex.store(-1);
  installed = false;
}

}  // namespace Kestrin

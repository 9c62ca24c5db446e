#include "logging/logger.h"

#include <QDateTime>
#include <exception>
#include <mutex>

#include "api/exceptions.h"
#include "base/exceptions.h"

namespace Kestrin {
namespace {

Logger* applicationLogger = nullptr;

// The last caught-exception report; it outlives the logger so crash reports always find it.
class CaughtExceptionReport {
 public:
  void Set(const QString& text) {
    std::lock_guard<std::mutex> guard(lock_);
    text_ = text;
  }
  QString Get() const {
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }

 private:
  mutable std::mutex lock_;
  QString text_;
};

CaughtExceptionReport& Report() {
  static CaughtExceptionReport report;
  return report;
}

}  // namespace

Logger* GetLogger() { return applicationLogger; }

void SetLogger(Logger* logger) { applicationLogger = logger; }

int ToPocoPriority(LogLevel level) {
  switch (level) {
    case LogLevel::Fatal:
      return 1;
    case LogLevel::Error:
      return 3;
    case LogLevel::Warning:
      return 4;
    case LogLevel::Information:
      return 6;
    case LogLevel::Debug:
      return 7;
    case LogLevel::Trace:
      return 8;
    case LogLevel::None:
      return 0;
  }
  throw InvalidArgumentException();
}

LogLevel FromPocoPriority(int priority) {
  switch (priority) {
    case 0:
      return LogLevel::None;
    case 1:
      return LogLevel::Fatal;
    case 2:
    case 3:
      return LogLevel::Error;
    case 4:
      return LogLevel::Warning;
    case 5:
    case 6:
      return LogLevel::Information;
    case 7:
      return LogLevel::Debug;
    case 8:
      return LogLevel::Trace;
    default:
      throw NotImplementedException();
  }
}

QString GetCurrentExceptionMessage() {
  try {
    throw;
  } catch (const RuntimeException& e) {
    return e.Message();
  } catch (const KestrinCore::KestrinCoreException& e) {
    // The library's what() is its type; the cause, when it gave one, is the text.
    return e.GetText().empty() ? QString::fromUtf8(e.what()) : QString::fromUtf8(e.GetText());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown exception");
  }
}

void LogCurrentException(const char* context, const char* file, int line) {
  try {
    const QString text =
        QString::fromUtf8(context) + QStringLiteral(": ") + GetCurrentExceptionMessage();
    Report().Set(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                 u' ' + text);
    Logger* logger = GetLogger();
    if (logger && logger->IsEnabled(LogLevel::Error)) logger->Error(text, file, line);
  } catch (...) {
    // Reporting a failure must never add one of its own.
  }
}

QString GetLastCaughtExceptionReport() { return Report().Get(); }

}  // namespace Kestrin

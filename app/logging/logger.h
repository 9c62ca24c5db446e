// The program's logger: one object for the whole run, reached through GetLogger(), which is
// null outside the application's life cycle. Callers test the pointer and IsEnabled before they
// build a text, and pass their own source file and line (__FILE__, __LINE__).
#pragma once

#include <QString>
#include <map>

#include "base/log_level.h"

namespace Kestrin {

using LogProperties = std::map<QString, QString>;

class Logger {
 public:
  virtual ~Logger() = default;
  virtual LogLevel GetLevel() const = 0;
  // The least severe level still written; None writes nothing.
  virtual void SetLevel(LogLevel level) = 0;
  virtual void Fatal(const QString& text, const char* file, int line) = 0;
  virtual void Fatal(const QString& text, const LogProperties& properties, const char* file,
                     int line) = 0;
  virtual void Error(const QString& text, const char* file, int line) = 0;
  virtual void Error(const QString& text, const LogProperties& properties, const char* file,
                     int line) = 0;
  virtual void Warning(const QString& text, const char* file, int line) = 0;
  virtual void Warning(const QString& text, const LogProperties& properties, const char* file,
                       int line) = 0;
  virtual void Information(const QString& text, const char* file, int line) = 0;
  virtual void Information(const QString& text, const LogProperties& properties, const char* file,
                           int line) = 0;
  virtual void Debug(const QString& text, const char* file, int line) = 0;
  virtual void Debug(const QString& text, const LogProperties& properties, const char* file,
                     int line) = 0;
  virtual void Trace(const QString& text, const char* file, int line) = 0;
  virtual void Trace(const QString& text, const LogProperties& properties, const char* file,
                     int line) = 0;
  // The operation name is not used: one start time per logger.
  virtual void StartTimer(const QString& operation) = 0;
  // "<operation> took <n> milliseconds." at Information.
  virtual void LogElapsed(const QString& operation) = 0;
  virtual bool IsEnabled(LogLevel level) const = 0;
  bool IsFatalEnabled() const { return IsEnabled(LogLevel::Fatal); }
  bool IsErrorEnabled() const { return IsEnabled(LogLevel::Error); }
  bool IsWarningEnabled() const { return IsEnabled(LogLevel::Warning); }
  bool IsInformationEnabled() const { return IsEnabled(LogLevel::Information); }
  bool IsDebugEnabled() const { return IsEnabled(LogLevel::Debug); }
  bool IsTraceEnabled() const { return IsEnabled(LogLevel::Trace); }
};

// The application's logger; null before CreateLogger and after DestroyLogger.
Logger* GetLogger();
void SetLogger(Logger* logger);

// Poco's priority of a level (None is 0); any other value raises InvalidArgumentException.
int ToPocoPriority(LogLevel level);
// Poco's critical and notice read as Error and Information; beyond 8 raises
// NotImplementedException.
LogLevel FromPocoPriority(int priority);

// Only inside a catch handler: the message of the exception being handled, or
// "unknown exception".
QString GetCurrentExceptionMessage();
// Only inside a catch handler: keeps "<time> <context>: <message>" as the last caught-exception
// report and writes "<context>: <message>" at Error when enabled. Never throws.
void LogCurrentException(const char* context, const char* file, int line);
// The last report, for crash reports.
QString GetLastCaughtExceptionReport();

}  // namespace Kestrin

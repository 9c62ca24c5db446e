// The program's Logger over Poco: every message goes to "Kestrin.log" (readable lines),
// "Kestrin.log.csv" (semicolon-separated) in the current folder and into the message-log store.
// The files are opened at the first message that passes the level, appended to, flushed after
// every line and never rotated.
#pragma once

#include <Poco/Logger.h>

#include <chrono>

#include "logging/logger.h"
#include "logging/message_log_store.h"

namespace Kestrin {

inline constexpr const char* kLogFilePattern = "%L%Y-%m-%dT%H:%M:%S.%i%z | %p | %s | %U(%u) | %t";
inline constexpr const char* kCsvLogFilePattern = "%L%Y-%m-%dT%H:%M:%S.%i%z;%p;%s;%U;%u;\"%t\"";
inline constexpr const char* kLogFileName = "Kestrin.log";
inline constexpr const char* kCsvLogFileName = "Kestrin.log.csv";
inline constexpr const char* kProgramLoggerName = "Kestrin";

// Builds the channel tree (log file, CSV file, message log, joined by a splitter) and attaches it
// to Poco's logger "Kestrin", which it returns. Only that logger writes through the tree: the
// core library's loggers share Poco's registry and keep their own channels.
Poco::Logger& ConfigureLogChannels(MessageLogStore* store);

class PocoLogger : public Logger {
 public:
  // The store is borrowed and must outlive the logger.
  explicit PocoLogger(MessageLogStore* store);
  // Detaches the channel tree, which closes both files.
  ~PocoLogger() override;

  LogLevel GetLevel() const override;
  void SetLevel(LogLevel level) override;
  void Fatal(const QString& text, const char* file, int line) override;
  void Fatal(const QString& text, const LogProperties& properties, const char* file,
             int line) override;
  void Error(const QString& text, const char* file, int line) override;
  void Error(const QString& text, const LogProperties& properties, const char* file,
             int line) override;
  void Warning(const QString& text, const char* file, int line) override;
  void Warning(const QString& text, const LogProperties& properties, const char* file,
               int line) override;
  void Information(const QString& text, const char* file, int line) override;
  void Information(const QString& text, const LogProperties& properties, const char* file,
                   int line) override;
  void Debug(const QString& text, const char* file, int line) override;
  void Debug(const QString& text, const LogProperties& properties, const char* file,
             int line) override;
  void Trace(const QString& text, const char* file, int line) override;
  void Trace(const QString& text, const LogProperties& properties, const char* file,
             int line) override;
  void StartTimer(const QString& operation) override;
  void LogElapsed(const QString& operation) override;
  bool IsEnabled(LogLevel level) const override;

  // Information without a source position.
  virtual void Log(const QString& text);

 private:
  void Write(LogLevel level, const QString& text, const char* file, int line);
  void Write(LogLevel level, const QString& text, const LogProperties& properties, const char* file,
             int line);

  Poco::Logger& logger_;
  std::chrono::steady_clock::time_point timerStart_{};
};

// The application's message-log store and logger, created together at start-up with the level
// None, so that a normal run writes nothing; destroyed logger first.
void CreateLogger();
void DestroyLogger();
MessageLogStore* GetMessageLogStore();

}  // namespace Kestrin

/*
 * Sends the program's log calls through one Poco logger, whose splitter passes each message to two
 * files and the message-log store. The level methods and Log all end in the same Write, which
 * drops what the level excludes before a Poco message is built. The store and logger of the
 * application live in two file-wide pointers; the logger borrows the store, so creation and
 * destruction run in opposite orders.
 */
#include "logging/poco_logger.h"

#include <Poco/AutoPtr.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Message.h>
#include <Poco/SimpleFileChannel.h>
#include <Poco/SplitterChannel.h>

#include <memory>

#include "base/json_utils.h"
#include "logging/pattern_formatter.h"

namespace Kestrin {
namespace {

// Each file gets a formatter of its own, because the pattern belongs to the formatter. Poco's
// channels are reference-counted: the returned channel holds the formatter and the file after the
// local pointers are gone.
Poco::AutoPtr<Poco::Channel> FileChannel(const char* fileName, const char* pattern) {
  Poco::AutoPtr<Poco::SimpleFileChannel> file(new Poco::SimpleFileChannel);
  file->setProperty("path", fileName);
  // SimpleFileChannel opens the more recently changed of its two paths. With both the same, it can
  // only be this file.
  file->setProperty("secondaryPath", fileName);
  Poco::AutoPtr<PatternFormatter> formatter(new PatternFormatter);
  formatter->setProperty("pattern", pattern);
  return Poco::AutoPtr<Poco::Channel>(new Poco::FormattingChannel(formatter, file));
}

std::unique_ptr<MessageLogStore> applicationStore;
std::unique_ptr<PocoLogger> pocoApplicationLogger;

}  // namespace

Poco::Logger& ConfigureLogChannels(MessageLogStore* store) {
  Poco::AutoPtr<Poco::SplitterChannel> splitter(new Poco::SplitterChannel);
  splitter->addChannel(FileChannel(kLogFileName, kLogFilePattern));
  splitter->addChannel(FileChannel(kCsvLogFileName, kCsvLogFilePattern));
  splitter->addChannel(Poco::AutoPtr<Poco::Channel>(new MessageLogStoreChannel(store)));
  Poco::Logger& logger = Poco::Logger::get(kProgramLoggerName);
  // The logger takes its own reference, which keeps the whole tree alive after this function
  // returns.
  logger.setChannel(splitter);
  return logger;
}

PocoLogger::PocoLogger(MessageLogStore* store) : logger_(ConfigureLogChannels(store)) {}

// Poco's registry keeps the logger beyond this object. Left attached, the tree would still point
// to the store, which may be destroyed next.
PocoLogger::~PocoLogger() { logger_.setChannel(nullptr); }

LogLevel PocoLogger::GetLevel() const { return FromPocoPriority(logger_.getLevel()); }

// The level is kept in Poco's logger, not here, so a later PocoLogger starts with the level an
// earlier one left.
void PocoLogger::SetLevel(LogLevel level) { logger_.setLevel(ToPocoPriority(level)); }

// None is tested apart, so the answer does not rest on its place among the enumerators. At
// Warning, Error is enabled and Information is not.
bool PocoLogger::IsEnabled(LogLevel level) const {
  const LogLevel current = GetLevel();
  return current != LogLevel::None && level <= current;
}

void PocoLogger::Write(LogLevel level, const QString& text, const char* file, int line) {
  const int priority = ToPocoPriority(level);
  // Poco's numbers grow as severity falls: at Warning (4), Information (6) is dropped, and at
  // level 0 everything is. Testing first spares dropped messages the conversion to UTF-8.
  if (logger_.getLevel() < priority || !logger_.getChannel()) return;
  Poco::Message message(logger_.name(), text.toStdString(),
                        static_cast<Poco::Message::Priority>(priority), file, line);
  logger_.log(message);
}

void PocoLogger::Write(LogLevel level, const QString& text, const LogProperties& properties,
                       const char* file, int line) {
  // The properties become part of the text, so the files and the store need no field for them. The
  // text "empty" with no properties is logged as "empty {}".
  Write(level, text + u' ' + StringMapToJson(properties), file, line);
}

void PocoLogger::Fatal(const QString& text, const char* file, int line) {
  Write(LogLevel::Fatal, text, file, line);
}
void PocoLogger::Fatal(const QString& text, const LogProperties& properties, const char* file,
                       int line) {
  Write(LogLevel::Fatal, text, properties, file, line);
}
void PocoLogger::Error(const QString& text, const char* file, int line) {
  Write(LogLevel::Error, text, file, line);
}
void PocoLogger::Error(const QString& text, const LogProperties& properties, const char* file,
                       int line) {
  Write(LogLevel::Error, text, properties, file, line);
}
void PocoLogger::Warning(const QString& text, const char* file, int line) {
  Write(LogLevel::Warning, text, file, line);
}
void PocoLogger::Warning(const QString& text, const LogProperties& properties, const char* file,
                         int line) {
  Write(LogLevel::Warning, text, properties, file, line);
}
void PocoLogger::Information(const QString& text, const char* file, int line) {
  Write(LogLevel::Information, text, file, line);
}
void PocoLogger::Information(const QString& text, const LogProperties& properties, const char* file,
                             int line) {
  Write(LogLevel::Information, text, properties, file, line);
}
void PocoLogger::Debug(const QString& text, const char* file, int line) {
  Write(LogLevel::Debug, text, file, line);
}
void PocoLogger::Debug(const QString& text, const LogProperties& properties, const char* file,
                       int line) {
  Write(LogLevel::Debug, text, properties, file, line);
}
void PocoLogger::Trace(const QString& text, const char* file, int line) {
  Write(LogLevel::Trace, text, file, line);
}
void PocoLogger::Trace(const QString& text, const LogProperties& properties, const char* file,
                       int line) {
  Write(LogLevel::Trace, text, properties, file, line);
}

// There is one start time for the whole logger and the name is ignored: a second call restarts the
// measurement.
void PocoLogger::StartTimer(const QString&) { timerStart_ = std::chrono::steady_clock::now(); }

// StartTimer must come first, as the time is counted from its last call. The steady clock is not
// disturbed when the system time is changed, and fractions of a millisecond are cut off.
void PocoLogger::LogElapsed(const QString& operation) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - timerStart_)
                           .count();
  const QString name = operation.isEmpty() ? QStringLiteral("Operation") : operation;
  Log(QStringLiteral("%1 took %2 milliseconds.").arg(name).arg(elapsed));
}

void PocoLogger::Log(const QString& text) { Write(LogLevel::Information, text, nullptr, 0); }

// The level is set before SetLogger, so code that fetches the logger finds it already silent. Call
// DestroyLogger before creating again: replacing the store first would leave the earlier logger
// with a dangling pointer.
void CreateLogger() {
  applicationStore = std::make_unique<SqliteMessageLogStore>(QStringLiteral(":memory:"));
  pocoApplicationLogger = std::make_unique<PocoLogger>(applicationStore.get());
  pocoApplicationLogger->SetLevel(LogLevel::None);
  SetLogger(pocoApplicationLogger.get());
}

// The global pointer is cleared first, so that GetLogger cannot hand out a logger that is being
// destroyed.
void DestroyLogger() {
  SetLogger(nullptr);
  pocoApplicationLogger.reset();
  applicationStore.reset();
}

// Null before CreateLogger and after DestroyLogger.
MessageLogStore* GetMessageLogStore() { return applicationStore.get(); }

}  // namespace Kestrin

#include "api/core_logging.h"

#include <mutex>
#include <string>

#include <Poco/AutoPtr.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/PatternFormatter.h>
#include <Poco/SimpleFileChannel.h>
#include <Poco/SplitterChannel.h>

namespace KestrinCore {
namespace {

constexpr char kDefaultLoggerName[] = "KestrinCore";
constexpr char kSqlLoggerName[] = "KestrinCoreSql";
constexpr char kLogFile[] = "KestrinCore.log";
constexpr char kCsvLogFile[] = "KestrinCore.log.csv";
constexpr char kSqlLogFile[] = "KestrinCoreSql.log";
constexpr char kLogPattern[] = "%q %U(%u): %t %L(%Y-%m-%d %H:%M:%S.%i)";
// The text is quoted as it is; quotes inside it are not doubled.
constexpr char kCsvLogPattern[] = "%q;%U;%u;\"%t\";%L%Y-%m-%d %H:%M:%S.%i";
constexpr int kLogEverything = Poco::Message::PRIO_TRACE;

Poco::AutoPtr<Poco::SimpleFileChannel> FileChannel(const std::string& path) {
  Poco::AutoPtr<Poco::SimpleFileChannel> channel(new Poco::SimpleFileChannel);
  channel->setProperty(Poco::SimpleFileChannel::PROP_PATH, path);
  return channel;
}

Poco::AutoPtr<Poco::FormattingChannel> PatternFileChannel(const std::string& path,
                                                          const std::string& pattern) {
  Poco::AutoPtr<Poco::PatternFormatter> formatter(new Poco::PatternFormatter);
  formatter->setProperty(Poco::PatternFormatter::PROP_PATTERN, pattern);
  return Poco::AutoPtr<Poco::FormattingChannel>(
      new Poco::FormattingChannel(formatter, FileChannel(path)));
}

// A set-up that throws leaves the flag unset, so the next call tries again.
std::mutex setUpMutex;
bool defaultLoggerReady = false;
bool sqlLoggerReady = false;

}  // namespace

Poco::Logger& GetDefaultLogger() {
  Poco::Logger& logger = Poco::Logger::get(kDefaultLoggerName);
  {
    std::lock_guard<std::mutex> lock(setUpMutex);
    if (!defaultLoggerReady) {
      Poco::AutoPtr<Poco::SplitterChannel> splitter(new Poco::SplitterChannel);
      splitter->addChannel(PatternFileChannel(kLogFile, kLogPattern));
      splitter->addChannel(PatternFileChannel(kCsvLogFile, kCsvLogPattern));
      logger.setChannel(splitter);
      defaultLoggerReady = true;
    }
  }
  logger.setLevel(kLogEverything);
  return logger;
}

Poco::Logger& GetSqlLogger() {
  Poco::Logger& logger = Poco::Logger::get(kSqlLoggerName);
  {
    std::lock_guard<std::mutex> lock(setUpMutex);
    if (!sqlLoggerReady) {
      logger.setChannel(FileChannel(kSqlLogFile));
      sqlLoggerReady = true;
    }
  }
  logger.setLevel(kLogEverything);
  return logger;
}

}  // namespace KestrinCore

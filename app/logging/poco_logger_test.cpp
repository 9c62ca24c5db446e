/*
 * Runs the logger against real files and an in-memory store, then compares what arrived in each.
 * Loggers live in inner scopes or are ended by DestroyLogger before the files are read, since
 * their destruction closes the files. The last tests cover the mapping between Poco's priorities
 * and the program's levels, and the reports kept for caught exceptions with and without a logger.
 */
#include "logging/poco_logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

// Each test runs in a folder of its own, where the logger writes its files.
class PocoLoggerTest : public testing::Test {
 protected:
  // The log file names are relative, so changing the current folder is what separates the tests.
  // The old folder is stored first, because TearDown runs even if the assertion fails.
  void SetUp() override {
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  }
  // The folder must be left before folder_ is destroyed and removes it: some platforms refuse to
  // delete the current folder.
  void TearDown() override { QDir::setCurrent(previous_); }

  // A file that cannot be opened reads as empty, so the content checks fail instead of crashing.
  static QByteArray Read(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir folder_;
  QString previous_;
};

TEST_F(PocoLoggerTest, LevelNoneWritesNothing) {
  SqliteMessageLogStore store(QStringLiteral(":memory:"));
  {
    PocoLogger logger(&store);
    logger.SetLevel(LogLevel::None);
    for (LogLevel level : {LogLevel::Fatal, LogLevel::Error, LogLevel::Trace})
      EXPECT_FALSE(logger.IsEnabled(level));
    logger.Fatal(QStringLiteral("dropped"), __FILE__, __LINE__);
    logger.Log(QStringLiteral("dropped"));
  }
  // The files are opened at the first message that passes, so their absence shows that none did,
  // by way of Fatal or of Log.
  EXPECT_FALSE(QFile::exists(QString::fromLatin1(kLogFileName)));
  EXPECT_FALSE(QFile::exists(QString::fromLatin1(kCsvLogFileName)));
  EXPECT_TRUE(store.IsEmpty());
}

TEST_F(PocoLoggerTest, OneMessageReachesBothFilesAndTheStore) {
  SqliteMessageLogStore store(QStringLiteral(":memory:"));
  {
    PocoLogger logger(&store);
    logger.SetLevel(LogLevel::Warning);
    EXPECT_TRUE(logger.IsEnabled(LogLevel::Error));
    EXPECT_FALSE(logger.IsInformationEnabled());
    EXPECT_EQ(logger.GetLevel(), LogLevel::Warning);
    logger.Information(QStringLiteral("dropped"), "/src/Foo.cpp", 11);
    logger.Warning(QStringLiteral("say \"x\"; done"), "/src/Foo.cpp", 12);
  }
  const QByteArray line = Read(kLogFileName);
  EXPECT_TRUE(line.endsWith(" | WARNING | Kestrin | /src/Foo.cpp(12) | say \"x\"; done\n"))
      << line.constData();
  // One line only: the Information message was below the Warning level and left nothing.
  EXPECT_EQ(line.count('\n'), 1);
  EXPECT_FALSE(line.contains("\r"));
  const QByteArray csv = Read(kCsvLogFileName);
  EXPECT_TRUE(csv.endsWith(";WARNING;Kestrin;/src/Foo.cpp;12;\"say \"x\"; done\"\n"))
      << csv.constData();
  // An assertion, not an expectation, since the row is read right after.
  ASSERT_EQ(store.Count(), 1);
  MessageLogEnumeratorPtr rows = store.GetMessagesFrom(1);
  ASSERT_TRUE(rows->MoveNext());
  EXPECT_EQ(rows->GetCurrent()->level, LogLevel::Warning);
  EXPECT_EQ(rows->GetCurrent()->sourceLine, 12);

  // A second logger appends; properties follow the text as a JSON object.
  {
    PocoLogger logger(&store);
    logger.SetLevel(LogLevel::Information);
    logger.Warning(QStringLiteral("GuardedStreamHolder has unused streams on destruction!"),
                   {{QStringLiteral("count"), QStringLiteral("2")}}, __FILE__, __LINE__);
    logger.Information(QStringLiteral("empty"), LogProperties{}, __FILE__, __LINE__);
    logger.StartTimer(QString());
    logger.LogElapsed(QString());
  }
  const QByteArray all = Read(kLogFileName);
  // The earlier line is still at the start, so the second logger appended and did not truncate.
  EXPECT_TRUE(all.startsWith(line));
  EXPECT_TRUE(all.contains("on destruction! {\"count\":\"2\"}\n"));
  EXPECT_TRUE(all.contains("| empty {}\n"));
  // An empty operation name is replaced by "Operation", and LogElapsed gives no source file, hence
  // the bare "(0)".
  EXPECT_TRUE(all.contains(" | (0) | Operation took "));
  // One row from the first logger and three from the second: the warning, the information and the
  // elapsed time.
  EXPECT_EQ(store.Count(), 4);
}

TEST(LoggerTest, PriorityMappings) {
  // Poco has priorities with no level of their own here: Critical (2) becomes Error and Notice (5)
  // becomes Information.
  EXPECT_EQ(FromPocoPriority(2), LogLevel::Error);
  EXPECT_EQ(FromPocoPriority(5), LogLevel::Information);
  // 0 is no message priority but the logger level at which Poco passes nothing.
  EXPECT_EQ(FromPocoPriority(0), LogLevel::None);
  EXPECT_THROW(FromPocoPriority(9), NotImplementedException);
  EXPECT_EQ(ToPocoPriority(LogLevel::Trace), 8);
  EXPECT_THROW(ToPocoPriority(static_cast<LogLevel>(7)), InvalidArgumentException);
}

TEST_F(PocoLoggerTest, CaughtExceptionsAreReportedAndLogged) {
  CreateLogger();
  ASSERT_NE(GetLogger(), nullptr);
  EXPECT_EQ(GetLogger()->GetLevel(), LogLevel::None);
  // CreateLogger leaves the level at None, at which neither exception below would reach the store
  // or the file.
  GetLogger()->SetLevel(LogLevel::Error);
  try {
    throw std::runtime_error("x");
  } catch (...) {
    // Must be called inside the catch block, where the current exception can still be examined.
    LogCurrentException("Saving the options failed", "/src/options.cpp", 40);
  }
  const QString report = GetLastCaughtExceptionReport();
  EXPECT_TRUE(report.endsWith(QStringLiteral(" Saving the options failed: x")))
      << report.toStdString();
  EXPECT_EQ(report.indexOf(u' '), 10);  // "yyyy-mm-dd hh:nn:ss " first
  try {
    // An int carries no message, so the report ends in a fixed text instead.
    throw 42;
  } catch (...) {
    LogCurrentException("Pasting cloned notes failed", __FILE__, __LINE__);
  }
  EXPECT_TRUE(GetLastCaughtExceptionReport().endsWith(QStringLiteral(": unknown exception")));
  // Counted before DestroyLogger, after which there is no store to ask.
  EXPECT_EQ(GetMessageLogStore()->Count(), 2);
  DestroyLogger();
  EXPECT_EQ(GetLogger(), nullptr);
  EXPECT_TRUE(
      Read(kLogFileName).contains("| /src/options.cpp(40) | Saving the options failed: x\n"));
  // Without a logger the report is still kept.
  try {
    throw std::runtime_error("late");
  } catch (...) {
    LogCurrentException("Late", __FILE__, __LINE__);
  }
  EXPECT_TRUE(GetLastCaughtExceptionReport().endsWith(QStringLiteral("Late: late")));
}

}  // namespace
}  // namespace Kestrin

/*
 * Checks who owns a stream at each point of a hand-over by counting destructions, and reads the
 * warnings back from an in-memory log store. The fixture installs a real logger over that store
 * for each test, so text logged by the holder comes out of Messages. The cases cover replacement
 * under one key, leftovers at destruction and eight threads racing for one stream.
 */
#include "startup/stream_holder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "logging/message_log_store.h"
#include "logging/poco_logger.h"

namespace Kestrin {
namespace {

// A stream that counts its own destruction.
class CountedBuffer : public QBuffer {
 public:
  CountedBuffer(QByteArray data, int& destroyed) : destroyed_(destroyed) {
    setData(data);
    open(QIODevice::ReadOnly);
  }
  ~CountedBuffer() override { ++destroyed_; }

 private:
  int& destroyed_;
};

QString Messages(MessageLogStore& store) {
  QString all;
  MessageLogEnumeratorPtr rows = store.GetMessagesFrom(0);
  while (rows->MoveNext()) all += rows->GetCurrent()->message + u'\n';
  return all;
}

class StreamHolderTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = QDir::currentPath();
    // A relative path used during a test lands in the temporary folder.
    QDir::setCurrent(folder_.path());
    logger_ = std::make_unique<PocoLogger>(&store_);
    logger_->SetLevel(LogLevel::Warning);
    SetLogger(logger_.get());
  }
  void TearDown() override {
    // The global pointer does not own the logger, so it is cleared before logger_ is destroyed.
    SetLogger(nullptr);
    logger_.reset();
    // Leaves the temporary folder before folder_ removes it.
    QDir::setCurrent(previous_);
  }
  QTemporaryDir folder_;
  QString previous_;
  SqliteMessageLogStore store_{QStringLiteral(":memory:")};
  std::unique_ptr<PocoLogger> logger_;
};

TEST_F(StreamHolderTest, ASecondPutWarnsAndKeepsTheNewStream) {
  int destroyed = 0;
  GuardedStreamHolder holder;
  holder.Put(QStringLiteral("note/1"), std::make_unique<CountedBuffer>("first", destroyed));
  holder.Put(QStringLiteral("note/1"), std::make_unique<CountedBuffer>("second", destroyed));
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(Messages(store_).contains(QStringLiteral("GuardedStreamHolder already has value!")));
  // Keys compare by QString's case-sensitive order, so "NOTE/1" is another key.
  EXPECT_FALSE(holder.Contains(QStringLiteral("NOTE/1")));
  StreamPtr taken = holder.TryTake(QStringLiteral("note/1"));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->readAll(), QByteArray("second"));
  EXPECT_FALSE(holder.Contains(QStringLiteral("note/1")));
  EXPECT_EQ(holder.TryTake(QStringLiteral("note/1")), nullptr);
}

TEST_F(StreamHolderTest, UnusedStreamsAreReportedAndDestroyed) {
  int destroyed = 0;
  {
    GuardedStreamHolder holder;
    holder.Put(QStringLiteral("a"), std::make_unique<CountedBuffer>("a", destroyed));
    // Two keys are left, yet the destructor logs one message, with count 2.
    holder.Put(QStringLiteral("b"), std::make_unique<CountedBuffer>("b", destroyed));
  }
  EXPECT_EQ(destroyed, 2);
  const QString messages = Messages(store_);
  EXPECT_EQ(messages.count(QStringLiteral("unused streams")), 1);
  EXPECT_TRUE(messages.contains(QStringLiteral("on destruction! {\"count\":\"2\"}")));
}

TEST_F(StreamHolderTest, EachStreamIsTakenOnceAcrossThreads) {
  int destroyed = 0;
  GuardedStreamHolder holder;
  holder.Put(QStringLiteral("k"), std::make_unique<CountedBuffer>("x", destroyed));
  std::atomic<int> takers = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      // The winner's stream is a temporary of this condition and dies with it, so after the joins
      // `destroyed` is 1 as well.
      if (holder.TryTake(QStringLiteral("k"))) ++takers;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(takers, 1);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace Kestrin

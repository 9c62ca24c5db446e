// For the hand-over tests: a runtime directory of the test's own, a receiver that records what
// arrives, and a way to run a later instance's blocking calls while the test's event loop serves
// the running instance's end.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "handover/instance_channel.h"
#include "platform/test_application.h"

namespace Kestrin {

struct ReceivedFrame {
  uint32_t message;
  uint32_t parameter;
  uint32_t dataId;
  QByteArray data;
  bool operator==(const ReceivedFrame&) const = default;
};

inline void PrintTo(const ReceivedFrame& frame, std::ostream* os) {
  *os << "{" << frame.message << ", " << frame.parameter << ", " << frame.dataId << ", \""
      << frame.data.toPercentEncoding().toStdString() << "\"}";
}

class RecordingReceiver : public HandOverReceiver {
 public:
  void OnPostedMessage(InstanceMessage message, uint32_t parameter) override {
    frames.push_back({message, parameter, 0, {}});
  }
  int32_t OnSentMessage(InstanceMessage message) override {
    frames.push_back({message, 0, 0, {}});
    return sentAnswer;
  }
  bool OnCopyData(uint32_t dataId, const QByteArray& data) override {
    frames.push_back({CopyDataMessage, 0, dataId, data});
    return copyDataAnswer;
  }

  std::vector<ReceivedFrame> frames;
  int32_t sentAnswer = 1;
  bool copyDataAnswer = true;
};

// Runs the work on a thread of its own while this thread's event loop keeps running, then lets
// the loop run a little longer so that posted messages are delivered.
inline void RunBeside(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  worker.join();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(runtime_.isValid());
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime_); }

  QTemporaryDir runtime_;
  QByteArray previousRuntime_;
  RecordingReceiver receiver_;
};

}  // namespace Kestrin

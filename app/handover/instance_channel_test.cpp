/*
 * Checks the frame rules with a table, then runs the server and its clients against each other
 * over a real local socket. The server and the receiver that records its frames stay on the test's
 * thread, while clients make their blocking calls inside RunBeside, which keeps that thread's
 * event loop turning. A client is an InstanceConnection where the protocol is followed, or a bare
 * QLocalSocket where the test chooses the bytes and their pieces itself. The recorded frames are
 * read only after RunBeside returns, when the worker is joined and late posted messages have had
 * time to arrive.
 */
#include "handover/instance_channel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>

#include "handover/instance_test_support.h"

namespace Kestrin {
namespace {

TEST(InstanceFrameTest, AcceptsOnlyTheShapesOfTheProtocol) {
  struct Case {
    InstanceFrame frame;
    bool valid;
  };
  // The literal is split after \x01 because a hex escape takes in every hex digit behind it: a 2
  // written there would become part of the escape.
  const QByteArray text(
      "KestrinCommand\x01"
      "2\x01kestrinapp://x",
      30);
  // An exit request takes parameter 0 or 1 but not 2, a data id is wrong on a message without
  // data, and copy data needs id 0 or 1 and at least one byte. The largest case holds 16,777,217
  // bytes, one over the limit.
  const Case cases[] = {
      {{ExitRequestMessage, 0, 0, {}}, true},
      {{ExitRequestMessage, 1, 0, {}}, true},
      {{ExitRequestMessage, 2, 0, {}}, false},
      {{ToggleAutoPasteMessage, 1, 0, {}}, false},
      {{QuickPasteMessage, 0, 0, {}}, true},
      {{NewWindowMessage, 0, 3, {}}, false},
      {{ActivateInstanceMessage, 0, 0, {}}, true},
      {{ActivateInstanceMessage, 0, 0, "x"}, false},
      {{CanExitNowMessage, 0, 0, {}}, true},
      {{CopyDataMessage, 0, CommandTextData, text}, true},
      {{CopyDataMessage, 0, JsonClipData, "{}"}, true},
      {{CopyDataMessage, 0, 2, "{}"}, false},
      {{CopyDataMessage, 0, CommandTextData, {}}, false},
      {{CopyDataMessage, 0, CommandTextData, QByteArray(kMaxCopyDataSize + 1, 'x')}, false},
      {{2046, 0, 0, {}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidInstanceFrame(c.frame), c.valid)
        << c.frame.message << "/" << c.frame.parameter;
  }
}

class InstanceChannelTest : public InstanceTest {};

TEST_F(InstanceChannelTest, CarriesPostedSentAndCopyDataFrames) {
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  receiver_.sentAnswer = 1;
  // The explicit length is what carries the zero byte; without it QByteArray would end the text at
  // the first zero.
  const QByteArray bytes(
      "KestrinCommand\x01"
      "2\x01"
      "a\0b\0",
      20);  // a zero inside stays
  // Both start empty, so a failed ASSERT in the lambda, which leaves only the lambda, still shows
  // up in the comparisons below.
  std::optional<int32_t> pinged;
  std::optional<int32_t> copied;
  RunBeside([&] {
    std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(1000);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->Post(ToggleAutoPasteMessage));
    pinged = connection->Send(ActivateInstanceMessage, 1000);
    copied = connection->SendCopyData(CommandTextData, bytes, 1000);
    // Posted and gone at once: still delivered.
    std::unique_ptr<InstanceConnection> second = InstanceConnection::Open(1000);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Post(ExitRequestMessage, 1));
  });
  EXPECT_EQ(pinged, 1);
  EXPECT_EQ(copied, 1);
  // Posted messages wait for the event loop, so they may come after the sent ones.
  std::vector<ReceivedFrame> expected = {{ToggleAutoPasteMessage, 0, 0, {}},
                                         {ActivateInstanceMessage, 0, 0, {}},
                                         {CopyDataMessage, 0, CommandTextData, bytes},
                                         {ExitRequestMessage, 1, 0, {}}};
  // Sorting both lists by message number takes the arrival order out of the comparison; a lost or
  // doubled frame still makes the lists differ.
  auto byMessage = [](const ReceivedFrame& a, const ReceivedFrame& b) {
    return a.message < b.message;
  };
  std::vector<ReceivedFrame> received = receiver_.frames;
  std::sort(received.begin(), received.end(), byMessage);
  std::sort(expected.begin(), expected.end(), byMessage);
  EXPECT_EQ(received, expected);
}

TEST_F(InstanceChannelTest, RefusesAPeerOfAnotherUserAndMalformedFrames) {
  // The server expects someone else: this process's own connection is a stranger to it.
  InstanceServer strict(receiver_, ::getuid() + 1);
  ASSERT_TRUE(strict.Listen());
  // Starts at 7 so that an empty answer afterwards proves Send ran and returned none, not that the
  // lambda stopped early.
  std::optional<int32_t> answer = 7;
  RunBeside([&] {
    std::unique_ptr<InstanceConnection> connection = InstanceConnection::Open(1000);
    ASSERT_NE(connection, nullptr);
    answer = connection->Send(ActivateInstanceMessage, 1000);
  });
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_TRUE(receiver_.frames.empty());
  // Both servers use the same socket path, so the strict one gives it up before the next one
  // listens.
  strict.Close();

  // A running instance of another user is not talked to.
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  // Here the client does the refusing: the server runs as this user, and expecting the next user
  // id makes the check fail without a second account.
  RunBeside([&] { EXPECT_EQ(InstanceConnection::Open(1000, ::getuid() + 1), nullptr); });

  // Unknown messages and oversized data are dropped before anything reaches the receiver.
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  InstanceFrame unknown{2046, 0, 0, {}};
  InstanceFrame posted{QuickPasteMessage, 0, 0, {}};
  QByteArray oversized = EncodeInstanceFrame({CopyDataMessage, 0, 0, "x"});
  // Bytes 12 to 15 are the data size, lowest byte first, so 01 00 00 01 reads as 0x01000001. Only
  // the header claims that size; a single byte follows it.
  oversized.replace(12, 4, QByteArray("\x01\x00\x00\x01", 4));  // 16 MiB + 1
  const Case cases[] = {{"unknown", EncodeInstanceFrame(unknown)},
                        {"parameter", EncodeInstanceFrame({NewWindowMessage, 1, 0, {}})},
                        {"oversized", oversized},
                        {"data on a posted message", EncodeInstanceFrame(posted) + "x"}};
  for (const Case& c : cases) {
    bool closed = false;
    RunBeside([&] {
      QLocalSocket socket;
      socket.connectToServer(GetInstanceSocketPath());
      ASSERT_TRUE(socket.waitForConnected(1000));
      // The stray x and fifteen 0x7F bytes make sixteen, one whole header. With fewer the server
      // would have an incomplete header and could go on waiting for the rest.
      QByteArray bytes = c.bytes;
      // The posted frame with a stray byte: the byte reads as the start of a bad frame.
      if (QByteArray(c.name) == "data on a posted message") bytes += QByteArray(15, '\x7f');
      socket.write(bytes);
      socket.waitForBytesWritten(1000);
      // waitForReadyRead also returns false on a time-out, so the socket state tells a dropped
      // connection from a silent one. The waits stay below kIdleConnectionMs, so the idle limit
      // cannot be what closes it.
      closed = !socket.waitForReadyRead(1000) && socket.state() != QLocalSocket::ConnectedState;
    });
    EXPECT_TRUE(closed) << c.name;
  }
  // Only the well-formed frame before the bad bytes got through.
  ASSERT_EQ(receiver_.frames.size(), 1u);
  EXPECT_EQ(receiver_.frames[0], (ReceivedFrame{QuickPasteMessage, 0, 0, {}}));
}

// Many frames in one write, and one cut in two between writes, each reach the receiver once, in
// their order.
TEST_F(InstanceChannelTest, ReadsManyFramesOfOneWriteAndOneSplitAcrossWrites) {
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  constexpr int kFrames = 3000;
  QByteArray many;
  for (int i = 0; i < kFrames; ++i) many += EncodeInstanceFrame({QuickPasteMessage, 0, 0, {}});
  const QByteArray copy = EncodeInstanceFrame({CopyDataMessage, 0, JsonClipData, "{\"a\":1}"});
  // The cut after ten bytes falls inside the data id word, so the server must keep a partial
  // header behind 48,000 bytes of whole frames. The remaining 13 bytes complete the 23-byte frame.
  many += copy.left(10);
  RunBeside([&] {
    QLocalSocket socket;
    socket.connectToServer(GetInstanceSocketPath());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(many);
    socket.waitForBytesWritten(1000);
    // The pause lets the server read the first piece by itself; written back to back, the two
    // could arrive as one.
    QThread::msleep(100);
    socket.write(copy.mid(10));
    socket.waitForBytesWritten(1000);
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    // Posted frames get no answer, so the first four bytes to come back are the copy data's
    // result, 1 in little-endian order.
    EXPECT_EQ(socket.read(4), QByteArray("\x01\x00\x00\x00", 4));
  });
  ASSERT_EQ(receiver_.frames.size(), static_cast<size_t>(kFrames) + 1);
  EXPECT_EQ(receiver_.frames.front(), (ReceivedFrame{QuickPasteMessage, 0, 0, {}}));
  const auto copies =
      std::count_if(receiver_.frames.begin(), receiver_.frames.end(),
                    [](const ReceivedFrame& f) { return f.message == CopyDataMessage; });
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(std::find(receiver_.frames.begin(), receiver_.frames.end(),
                        ReceivedFrame{CopyDataMessage, 0, JsonClipData, "{\"a\":1}"}) !=
              receiver_.frames.end());
}

TEST_F(InstanceChannelTest, KeepsOtherUsersOutOfTheFolder) {
  InstanceServer server(receiver_);
  ASSERT_TRUE(server.Listen());
  // Only root can switch to another user, so this part is skipped for an ordinary account.
  if (::geteuid() == 0) {
    // A real process of another user cannot even reach the socket.
    const QByteArray path = QFile::encodeName(GetInstanceSocketPath());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it runs no destructors or exit handlers of
    // the test process it was copied from. Its status is 2 when the user switch failed, 1 when it
    // connected and 0 when it did not.
    if (child == 0) {
      // The group goes first: once the user id has changed, the process may no longer change its
      // group.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
      const bool connected =
          ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::_exit(connected ? 1 : 0);
    }
    int status = 0;
    // Waiting on the worker keeps the server's event loop running, so a connection that did get
    // through would be served and recorded.
    RunBeside([&] { ::waitpid(child, &status, 0); });
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(receiver_.frames.empty());
  }
  // A folder that others may enter is not used by either end.
  server.Close();
  // This is mode 0705: others may list and enter the folder but not write to it, and that is
  // already enough for a refusal.
  ASSERT_TRUE(QFile::setPermissions(GetInstanceFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther));
  EXPECT_FALSE(server.Listen());
  EXPECT_EQ(InstanceConnection::Open(100), nullptr);
}

}  // namespace
}  // namespace Kestrin

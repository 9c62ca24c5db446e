// The channel between a newly started program and the instance that already runs for the same
// user: a local socket in a folder of the user's runtime directory that nobody else may enter.
// The messages keep the numbers of the instance protocol. A frame is sixteen bytes of header,
// four little-endian 32-bit words (message, parameter, data id, data size), then the data:
// only copy data carries bytes. Posted messages get no answer; a sent message and copy data get
// the receiver's 32-bit result. Both ends refuse a peer that runs as another user, and the
// receiver drops a connection at the first frame that is not one of the shapes below.
#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "base/private_messages.h"

class QLocalServer;
class QLocalSocket;

namespace Kestrin {

enum InstanceMessage : uint32_t {
  // Bytes for the running instance: data id 0 a field-separated command text, 1 a JSON clip.
  CopyDataMessage = 74,
  // Posted; parameter 1 when the exit may wait until the instance can exit.
  ExitRequestMessage = ExitRequestEvent,
  ToggleAutoPasteMessage = ToggleAutoPasteEvent,
  QuickPasteMessage = QuickPasteEvent,
  NewWindowMessage = NewWindowEvent,
  // Sent; 1 when a main window came to the front or a new one opened, 0 when the instance
  // cannot now.
  ActivateInstanceMessage = ActivateInstanceQuery,
  // Sent; 1 when the instance can exit now.
  CanExitNowMessage = CanExitNowQuery,
};

enum CopyDataId : uint32_t { CommandTextData = 0, JsonClipData = 1 };

// Copy data larger than this is refused by both ends.
inline constexpr uint32_t kMaxCopyDataSize = 16u * 1024u * 1024u;
inline constexpr int kFrameHeaderSize = 16;

struct InstanceFrame {
  uint32_t message = 0;
  uint32_t parameter = 0;
  uint32_t dataId = 0;
  QByteArray data;
};

// Whether the frame is one the receiver accepts: a known message, parameters only where the
// message has them, data only for copy data (1 to kMaxCopyDataSize bytes).
bool IsValidInstanceFrame(const InstanceFrame& frame);
bool IsSentInstanceMessage(uint32_t message);
QByteArray EncodeInstanceFrame(const InstanceFrame& frame);

// The folder of the socket and of the instance's lock and exiting marker, with a trailing "/".
QString GetInstanceFolder();
// Creates the folder (and, outside the runtime directory, its per-user parent) private to this
// user; false when that fails or either is someone else's or open to others.
bool PrepareInstanceFolder();
QString GetInstanceSocketPath();

// The user id of the process at the other end of a connected local socket; none when the system
// cannot tell.
std::optional<uid_t> GetPeerUser(const QLocalSocket& socket);

// The new instance's end: one connection to the running instance.
class InstanceConnection {
 public:
  // Null when the folder is not this user's own, nothing listens, or the peer runs as another
  // user than expected.
  static std::unique_ptr<InstanceConnection> Open(int timeoutMs, uid_t expectedUser);
  static std::unique_ptr<InstanceConnection> Open(int timeoutMs);
  ~InstanceConnection();
  InstanceConnection(const InstanceConnection&) = delete;
  InstanceConnection& operator=(const InstanceConnection&) = delete;

  // Written and flushed; no answer is waited for.
  bool Post(InstanceMessage message, uint32_t parameter = 0);
  // The receiver's answer; none when it did not come within the time-out (a negative time-out
  // waits as long as the connection lasts).
  std::optional<int32_t> Send(InstanceMessage message, int timeoutMs);
  std::optional<int32_t> SendCopyData(uint32_t dataId, const QByteArray& data, int timeoutMs);

 private:
  explicit InstanceConnection(std::unique_ptr<QLocalSocket> socket);
  bool Write(const InstanceFrame& frame);
  std::optional<int32_t> ReadAnswer(int timeoutMs);

  std::unique_ptr<QLocalSocket> socket_;
};

// What the running instance does with what arrives; everything runs on the UI thread.
class HandOverReceiver {
 public:
  virtual ~HandOverReceiver() = default;
  virtual void OnPostedMessage(InstanceMessage message, uint32_t parameter) = 0;
  virtual int32_t OnSentMessage(InstanceMessage message) = 0;
  // The bytes as they came, with their length; true when the receiver took them.
  virtual bool OnCopyData(uint32_t dataId, const QByteArray& data) = 0;
};

// The running instance's end. Only the holder of the instance lock listens: Listen replaces a
// socket a crashed instance left behind. Nobody makes it hold much or stop listening: a frame
// may announce no more than kMaxCopyDataSize bytes, a connection that sends nothing for
// kIdleConnectionMs is dropped, at most kMaxPendingConnections are kept (a newcomer pushes out
// the one quiet the longest), and when the system refuses a connection (no descriptors left)
// and the socket closes with it, the server listens again on the same path.
inline constexpr int kIdleConnectionMs = 5000;
inline constexpr size_t kMaxPendingConnections = 8;

class InstanceServer : public QObject {
 public:
  InstanceServer(HandOverReceiver& receiver, uid_t allowedUser);
  explicit InstanceServer(HandOverReceiver& receiver);
  ~InstanceServer() override;

  bool Listen();
  void Close();
  bool IsListening() const;

 private:
  struct Pending {
    QByteArray buffer;
    QElapsedTimer quiet;
  };

  bool StartListening();
  void Watch();
  void Accept();
  void Read(QLocalSocket* socket);
  void Drop(QLocalSocket* socket, const char* reason);
  void DropQuietest();

  HandOverReceiver& receiver_;
  uid_t allowedUser_;
  std::unique_ptr<QLocalServer> server_;
  std::map<QLocalSocket*, Pending> pending_;
  QTimer watch_;
};

}  // namespace Kestrin

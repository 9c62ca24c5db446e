/*
 * Passes messages between a newly started instance and the one already running, over a local
 * socket in a private per-user folder. The new instance opens a connection, writes frames with
 * blocking waits and, for some messages, reads a four-byte answer. The running instance's server
 * works from Qt signals: it accepts a connection, compares the peer's user id, gathers bytes per
 * socket and hands complete frames to its receiver. Both ends share the frame layout, the validity
 * rules and the split between posted messages, which get no answer, and sent ones, which do. A
 * timer drops silent connections and reopens a closed server.
 */
#include "handover/instance_channel.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <vector>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"

namespace Kestrin {
namespace {

constexpr QStringView kInstanceFolderName = u"Kestrin 8 Instance";
// Must match what the server's Read writes back: one 32-bit word.
constexpr int kAnswerSize = 4;
// Limits a single wait, not a whole write: Write starts a new wait as long as bytes are still
// leaving.
constexpr int kWriteTimeoutMs = 1000;
// How often the running instance's end looks for quiet connections and a closed server.
constexpr int kWatchIntervalMs = 500;

// These messages get no answer, so a caller that waits for one after sending them would run into
// its timeout.
bool IsPostedMessage(uint32_t message) {
  return message == ExitRequestMessage || message == ToggleAutoPasteMessage ||
         message == QuickPasteMessage || message == NewWindowMessage;
}

bool IsKnownMessage(uint32_t message) {
  return message == CopyDataMessage || IsPostedMessage(message) || IsSentInstanceMessage(message);
}

uint32_t ReadWord(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

void AppendWord(QByteArray& bytes, uint32_t value) {
  char word[4];
  qToLittleEndian(value, word);
  bytes.append(word, sizeof word);
}

}  // namespace

bool IsSentInstanceMessage(uint32_t message) {
  return message == ActivateInstanceMessage || message == CanExitNowMessage;
}

// Used on both ends: SendCopyData refuses a bad frame before writing it, and the server drops a
// connection that delivers one. Copied data must be non-empty, with parameter 0 and one of the two
// known data ids.
bool IsValidInstanceFrame(const InstanceFrame& frame) {
  if (!IsKnownMessage(frame.message)) return false;
  if (frame.message == CopyDataMessage) {
    return frame.parameter == 0 &&
           (frame.dataId == CommandTextData || frame.dataId == JsonClipData) &&
           !frame.data.isEmpty() && static_cast<uint64_t>(frame.data.size()) <= kMaxCopyDataSize;
  }
  // An exit request may carry 0 or 1; with any other message a parameter of 1 makes the frame
  // invalid.
  const uint32_t maxParameter = frame.message == ExitRequestMessage ? 1 : 0;
  return frame.parameter <= maxParameter && frame.dataId == 0 && frame.data.isEmpty();
}

// Four little-endian words, then the data: message at offset 0, parameter at 4, data id at 8, data
// length at 12. Read uses the same offsets, so a change here needs the same change there.
QByteArray EncodeInstanceFrame(const InstanceFrame& frame) {
  QByteArray bytes;
  bytes.reserve(kFrameHeaderSize + frame.data.size());
  AppendWord(bytes, frame.message);
  AppendWord(bytes, frame.parameter);
  AppendWord(bytes, frame.dataId);
  AppendWord(bytes, static_cast<uint32_t>(frame.data.size()));
  bytes.append(frame.data);
  return bytes;
}

// The closing slash matters, as GetInstanceSocketPath appends the socket's name directly.
QString GetInstanceFolder() { return GetUserTempBase() + kInstanceFolderName.toString() + u'/'; }

bool PrepareInstanceFolder() {
  return PrepareUserTempBase() && EnsurePrivateFolder(GetInstanceFolder());
}

QString GetInstanceSocketPath() { return GetInstanceFolder() + MainWindowClassName.toString(); }

// Asks the kernel for the user id of the process at the other end, so the answer does not depend
// on anything the peer sends. No value comes back for an unconnected socket or a failed query, and
// both callers treat that as a mismatch.
std::optional<uid_t> GetPeerUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const auto descriptor = static_cast<int>(socket.socketDescriptor());
  if (descriptor < 0 ||
      ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

// --- the new instance's end

std::unique_ptr<InstanceConnection> InstanceConnection::Open(int timeoutMs) {
  return Open(timeoutMs, ::getuid());
}

std::unique_ptr<InstanceConnection> InstanceConnection::Open(int timeoutMs, uid_t expectedUser) {
  // A folder that someone else could have made or opened might hold anybody's socket.
  if (!PrepareInstanceFolder()) return nullptr;
  auto socket = std::make_unique<QLocalSocket>();
  socket->connectToServer(GetInstanceSocketPath());
  if (!socket->waitForConnected(timeoutMs)) return nullptr;
  const std::optional<uid_t> peer = GetPeerUser(*socket);
  if (!peer || *peer != expectedUser) {
    qWarning("Kestrin: the running instance's socket belongs to another user; not used");
    return nullptr;
  }
  return std::unique_ptr<InstanceConnection>(new InstanceConnection(std::move(socket)));
}

InstanceConnection::InstanceConnection(std::unique_ptr<QLocalSocket> socket)
    : socket_(std::move(socket)) {}

InstanceConnection::~InstanceConnection() {
  // Closing may still be under way after the disconnect call, so the destructor can block for up
  // to a second.
  if (socket_->state() == QLocalSocket::ConnectedState) {
    socket_->disconnectFromServer();
    if (socket_->state() != QLocalSocket::UnconnectedState)
      socket_->waitForDisconnected(kWriteTimeoutMs);
  }
}

bool InstanceConnection::Write(const InstanceFrame& frame) {
  const QByteArray bytes = EncodeInstanceFrame(frame);
  if (socket_->write(bytes) != bytes.size()) return false;
  // The write call above merely queues the bytes; with no event loop needed here, the waits push
  // them out.
  while (socket_->bytesToWrite() > 0) {
    if (!socket_->waitForBytesWritten(kWriteTimeoutMs)) return false;
  }
  return true;
}

// The timeout covers the whole answer, not each wait: with 300 ms, if two bytes arrive after 100
// ms, the next wait gets about 200. A negative timeout waits without limit, and 0 succeeds only if
// the answer is already there.
std::optional<int32_t> InstanceConnection::ReadAnswer(int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (socket_->bytesAvailable() < kAnswerSize) {
    int remaining = -1;
    if (timeoutMs >= 0) {
      remaining = timeoutMs - static_cast<int>(timer.elapsed());
      if (remaining <= 0) return std::nullopt;
    }
    if (!socket_->waitForReadyRead(remaining)) return std::nullopt;
  }
  const QByteArray answer = socket_->read(kAnswerSize);
  // The cast restores the sign: -1 travels as 0xFFFFFFFF and comes back as -1.
  return static_cast<int32_t>(ReadWord(answer, 0));
}

// True means the bytes were written, not that the message was acted on. Use it for posted
// messages: the answer to a sent one would stay unread and be taken for the next call's answer.
bool InstanceConnection::Post(InstanceMessage message, uint32_t parameter) {
  InstanceFrame frame;
  frame.message = message;
  frame.parameter = parameter;
  return Write(frame);
}

std::optional<int32_t> InstanceConnection::Send(InstanceMessage message, int timeoutMs) {
  InstanceFrame frame;
  frame.message = message;
  if (!Write(frame)) return std::nullopt;
  return ReadAnswer(timeoutMs);
}

// An answer of 1 means the receiver took the data, 0 that it refused. No value covers an invalid
// frame, a failed write and a timeout alike.
std::optional<int32_t> InstanceConnection::SendCopyData(uint32_t dataId, const QByteArray& data,
                                                        int timeoutMs) {
  InstanceFrame frame;
  frame.message = CopyDataMessage;
  frame.dataId = dataId;
  frame.data = data;
  if (!IsValidInstanceFrame(frame) || !Write(frame)) return std::nullopt;
  return ReadAnswer(timeoutMs);
}

// --- the running instance's end

InstanceServer::InstanceServer(HandOverReceiver& receiver) : InstanceServer(receiver, ::getuid()) {}

InstanceServer::InstanceServer(HandOverReceiver& receiver, uid_t allowedUser)
    : receiver_(receiver), allowedUser_(allowedUser) {
  watch_.setInterval(kWatchIntervalMs);
  QObject::connect(&watch_, &QTimer::timeout, this, &InstanceServer::Watch);
}

InstanceServer::~InstanceServer() { Close(); }

bool InstanceServer::Listen() {
  // A server that has closed itself still counts here; Watch is what reopens it.
  if (server_) return true;
  if (!PrepareInstanceFolder()) return false;
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server.get(), &QLocalServer::newConnection, this, &InstanceServer::Accept);
  // Stored before listening starts, because StartListening works on the member; on failure it is
  // reset so a later call can try again.
  server_ = std::move(server);
  if (!StartListening()) {
    server_.reset();
    return false;
  }
  watch_.start();
  return true;
}

bool InstanceServer::StartListening() {
  const QString path = GetInstanceSocketPath();
  // A socket file left behind by a process that crashed would otherwise make listening fail
  // because the address is in use.
  QLocalServer::removeServer(path);
  if (server_->listen(path)) return true;
  qWarning("Kestrin: cannot listen for later starts: %s", qPrintable(server_->errorString()));
  return false;
}

void InstanceServer::Close() {
  watch_.stop();
  for (auto& [socket, pending] : pending_) {
    // Disconnected first, so that no socket's handler can erase from the map while this loop walks
    // it.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->deleteLater();
  }
  pending_.clear();
  if (server_) {
    server_->close();
    server_.reset();
  }
}

bool InstanceServer::IsListening() const { return server_ && server_->isListening(); }

void InstanceServer::Watch() {
  // Collected first and dropped afterwards, since Drop erases from the map being walked.
  std::vector<QLocalSocket*> quiet;
  for (const auto& [socket, pending] : pending_) {
    if (pending.quiet.hasExpired(kIdleConnectionMs)) quiet.push_back(socket);
  }
  for (QLocalSocket* socket : quiet) Drop(socket, "it sent nothing for too long");
  // The local server closes itself, socket file and all, when an accept fails; it says so
  // nowhere but here. The folder is checked again: it may have been removed meanwhile.
  if (!server_ || server_->isListening()) return;
  qWarning("Kestrin: the channel for later starts closed (%s); listening again",
           qPrintable(server_->errorString()));
  // If this fails, the timer keeps running and the next tick tries again.
  if (PrepareInstanceFolder()) StartListening();
}

void InstanceServer::Accept() {
  // A receiver may close the server while a connection's first frame is read.
  while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
    // Makes room before the new entry is added, so the map does not grow past the limit.
    if (pending_.size() >= kMaxPendingConnections) DropQuietest();
    Pending& pending = pending_[socket];
    // Started at once, so a peer that connects and never sends anything also expires.
    pending.quiet.start();
    QObject::connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      pending_.erase(socket);
      socket->deleteLater();
    });
    const std::optional<uid_t> peer = GetPeerUser(*socket);
    if (!peer || *peer != allowedUser_) {
      Drop(socket, "its process runs as another user");
      continue;
    }
    QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    // Bytes that came before the signal was connected would not be announced again, so they are
    // read here.
    if (socket->bytesAvailable() > 0) Read(socket);
  }
  // Notices a server that closed during accepting now, rather than at the next tick.
  Watch();
}

// Picks the connection whose last bytes are oldest: with 40, 900 and 200 ms of silence, the second
// goes.
void InstanceServer::DropQuietest() {
  auto quietest = pending_.begin();
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->second.quiet.elapsed() > quietest->second.quiet.elapsed()) quietest = it;
  }
  if (quietest != pending_.end()) Drop(quietest->first, "too many connections");
}

// The handlers are removed before the abort, which would otherwise emit the disconnected signal
// back into this object. The map entry is gone afterwards, so callers must not use references into
// it.
void InstanceServer::Drop(QLocalSocket* socket, const char* reason) {
  qWarning("Kestrin: dropped a connection to the running instance: %s", reason);
  pending_.erase(socket);
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->abort();
  socket->deleteLater();
}

// Handles every complete frame in the buffer and keeps an incomplete tail for the next read.
// Example: 40 bytes hold a 16-byte posted frame and the start of a frame with 100 data bytes; the
// first is handled, 24 of the needed 116 bytes remain, and they stay buffered.
void InstanceServer::Read(QLocalSocket* socket) {
  auto found = pending_.find(socket);
  if (found == pending_.end()) return;
  QByteArray& buffer = found->second.buffer;
  const QByteArray bytes = socket->readAll();
  if (bytes.isEmpty()) return;
  // Any bytes restart the silence, even part of a frame.
  found->second.quiet.start();
  buffer.append(bytes);
  // The frames are read from an offset and the buffer cut once at the end: cutting each frame
  // off the front would move the rest every time, and a read may hold many small frames.
  qsizetype at = 0;
  const auto keepRest = [&] {
    if (const auto kept = pending_.find(socket); kept != pending_.end())
      kept->second.buffer.remove(0, at);
  };
  while (buffer.size() - at >= kFrameHeaderSize) {
    const uint32_t message = ReadWord(buffer, at);
    const uint32_t size = ReadWord(buffer, at + 12);
    // Refused before its data arrives: nobody makes the instance hold a large buffer.
    if (!IsKnownMessage(message) || size > kMaxCopyDataSize)
      return Drop(socket, "a malformed frame");
    if (static_cast<uint64_t>(buffer.size() - at) < kFrameHeaderSize + static_cast<uint64_t>(size))
      break;
    InstanceFrame frame;
    frame.message = message;
    frame.parameter = ReadWord(buffer, at + 4);
    frame.dataId = ReadWord(buffer, at + 8);
    frame.data = buffer.mid(at + kFrameHeaderSize, static_cast<qsizetype>(size));
    at += kFrameHeaderSize + static_cast<qsizetype>(size);
    if (!IsValidInstanceFrame(frame)) return Drop(socket, "a malformed frame");

    if (IsPostedMessage(frame.message)) {
      // Posted: acted on after this read, as a posted message is, and never answered.
      const auto posted = static_cast<InstanceMessage>(frame.message);
      const uint32_t parameter = frame.parameter;
      // Queued behind the current read: a sent message later in the same buffer is normally
      // answered before this one is acted on. Qt discards the call if the server object is
      // destroyed first.
      QMetaObject::invokeMethod(
          this, [this, posted, parameter] { receiver_.OnPostedMessage(posted, parameter); },
          Qt::QueuedConnection);
      continue;
    }
    int32_t result = 0;
    if (frame.message == CopyDataMessage) {
      result = receiver_.OnCopyData(frame.dataId, frame.data) ? 1 : 0;
    } else {
      result = receiver_.OnSentMessage(static_cast<InstanceMessage>(frame.message));
    }
    // The receiver may have closed the server meanwhile.
    if (pending_.find(socket) == pending_.end()) return;
    QByteArray answer;
    AppendWord(answer, static_cast<uint32_t>(result));
    socket->write(answer);
    socket->flush();
  }
  keepRest();
}

}  // namespace Kestrin

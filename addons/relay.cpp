#include "relay.h"

#include <fcntl.h>
#include <json/reader.h>
#include <spawn.h>
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "handover/instance_channel.h"
#include "handover/native_messaging_hosts.h"

extern char** environ;

namespace Kestrin {
namespace {

constexpr int kFrameLengthSize = 4;
// A manifest is a few hundred bytes; a file far larger is nobody's manifest.
constexpr qint64 kMaxManifestSize = 1024 * 1024;
constexpr int kConnectTimeoutMs = 1000;
// The running program answers as soon as it has copied the bytes.
constexpr int kAnswerTimeoutMs = 30000;
constexpr char kDevNull[] = "/dev/null";

std::string& RelayName() {
  static std::string name = "relay";
  return name;
}

// The application object: a plain one for the work, replaced by a widget one only when a
// message box is to be shown, so that a run without a display never needs one.
struct RelayApplication {
  int argc = 0;
  char** argv = nullptr;
  std::unique_ptr<QCoreApplication> application;
};

RelayApplication& Application() {
  static RelayApplication application;
  return application;
}

bool HasDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// What the user must act on: on standard error always, as the browser keeps that in its log,
// and in a message box when there is a screen to show it on.
void TellUser(const char* text) {
  std::fprintf(stderr, "%s: %s\n", RelayName().c_str(), text);
  std::fflush(stderr);
  if (!HasDisplay()) return;
  RelayApplication& relay = Application();
  if (!qobject_cast<QApplication*>(relay.application.get())) {
    relay.application.reset();
    relay.application = std::make_unique<QApplication>(relay.argc, relay.argv);
  }
  QMessageBox box(QMessageBox::Information, QString::fromUtf8(kRelayCaption),
                  QString::fromUtf8(text), QMessageBox::Ok);
  box.exec();
}

size_t ReadFully(int descriptor, char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(descriptor, into + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// The first frame of standard input: four bytes of length N (little-endian), then N bytes of
// message. Nothing is read after it. None when it is too large for the channel or ends early.
std::optional<std::string> ReadFirstFrame() {
  unsigned char header[kFrameLengthSize] = {};
  const size_t headerRead = ReadFully(STDIN_FILENO, reinterpret_cast<char*>(header), sizeof header);
  if (headerRead != 0 && headerRead != sizeof header) {
    ReportRelayProblem("the message's length ended early; nothing was sent");
    return std::nullopt;
  }
  // Nothing at all reads as an empty message, which the JSON reader then refuses.
  const uint32_t length = static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                          static_cast<uint32_t>(header[2]) << 16 |
                          static_cast<uint32_t>(header[3]) << 24;
  if (length > kMaxCopyDataSize) {
    ReportRelayProblem("a message of " + std::to_string(length) +
                       " bytes is larger than the program takes; nothing was sent");
    return std::nullopt;
  }
  std::string message(length, '\0');
  const size_t read = ReadFully(STDIN_FILENO, message.data(), length);
  if (read != length) {
    ReportRelayProblem("the message ended after " + std::to_string(read) + " of its " +
                       std::to_string(length) + " bytes; nothing was sent");
    return std::nullopt;
  }
  return message;
}

bool ReadJsonFile(const QString& fileName, Json::Value& root) {
  QFile file(fileName);
  if (file.size() > kMaxManifestSize || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.constData(), text.constData() + text.size(), &root, &errors);
}

const Json::Value* Member(const Json::Value& object, const char* key) {
  return object.find(key, key + std::strlen(key));
}

bool ListsCaller(const Json::Value& manifest, const char* key, const std::string& caller) {
  const Json::Value* list = Member(manifest, key);
  if (list == nullptr || !list->isArray()) return false;
  for (const Json::Value& entry : *list) {
    if (entry.isString() && entry.asString() == caller) return true;
  }
  return false;
}

bool NamesProgram(const Json::Value& manifest, const QString& program) {
  const Json::Value* path = Member(manifest, "path");
  if (path == nullptr || !path->isString()) return false;
  const QString named = QString::fromStdString(path->asString());
  // Browsers take only absolute paths on this system; a relative one would depend on where the
  // relay was started.
  if (!QDir::isAbsolutePath(named)) return false;
  const QString canonical = QFileInfo(named).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath();
}

// Starts the program in a session of its own, so that the browser ending its host does not end
// the program; it inherits none of the browser's pipes and is not waited for.
bool StartProgram(const QString& program) {
  QByteArray path = QFile::encodeName(program);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, kDevNull, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kDevNull, O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kDevNull, O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The browser may have blocked or ignored signals for its host; the program gets the defaults.
  sigset_t mask;
  sigemptyset(&mask);
  posix_spawnattr_setsigmask(&attributes, &mask);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* arguments[] = {path.data(), nullptr};
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, path.constData(), &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

// The connection to the running program, starting the one beside this relay when none answers;
// none after telling the user why.
std::unique_ptr<InstanceConnection> ConnectOrStartProgram() {
  if (std::unique_ptr<InstanceConnection> running = InstanceConnection::Open(kConnectTimeoutMs))
    return running;
  const QString program =
      QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(kProgramFileName);
  if (!QFileInfo(program).isFile()) {
    TellUser(kProgramNotFoundText);
    return nullptr;
  }
  if (!StartProgram(program)) {
    TellUser(kProgramNotStartedText);
    return nullptr;
  }
  for (int tryNumber = 1; tryNumber <= kStartTries; ++tryNumber) {
    if (std::unique_ptr<InstanceConnection> started = InstanceConnection::Open(kConnectTimeoutMs))
      return started;
    if (tryNumber < kStartTries) QThread::msleep(kStartTryPauseMs);
  }
  TellUser(kProgramTooSlowText);
  return nullptr;
}

void Deliver(const RelayPayload& payload) {
  // The channel's limit counts the terminating NUL.
  if (payload.bytes.size() + 1 > kMaxCopyDataSize) {
    ReportRelayProblem("the message is larger than the program takes; nothing was sent");
    return;
  }
  std::unique_ptr<InstanceConnection> connection = ConnectOrStartProgram();
  if (!connection) return;
  QByteArray data(payload.bytes.data(), static_cast<qsizetype>(payload.bytes.size()));
  data.append('\0');
  if (!connection->SendCopyData(payload.dataId, data, kAnswerTimeoutMs))
    ReportRelayProblem("the running program did not answer");
}

int Run(int argc, char** argv, const RelayMessageHandler& handler) {
  RelayApplication& relay = Application();
  relay.argc = argc;
  relay.argv = argv;
  relay.application = std::make_unique<QCoreApplication>(relay.argc, relay.argv);
  // The frame is read first, so that the browser's write always completes.
  const std::optional<std::string> message = ReadFirstFrame();
  if (!message) return 0;
  const QStringList arguments = QCoreApplication::arguments();
  if (!IsAllowedCaller(QCoreApplication::applicationFilePath(), arguments)) {
    const QString caller = arguments.size() > 2 ? arguments.value(2) : arguments.value(1);
    ReportRelayProblem("no browser manifest lets \"" + caller.toStdString() +
                       "\" use this program; nothing was sent");
    return 0;
  }
  if (const std::optional<RelayPayload> payload = handler(*message)) Deliver(*payload);
  return 0;
}

}  // namespace

void ReportRelayProblem(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", RelayName().c_str(), text.c_str());
  std::fflush(stderr);
}

std::optional<Json::Value> ParseRelayMessage(const std::string& message) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(message.data(), message.data() + message.size(), &root, &errors)) {
    ReportRelayProblem("the message is no JSON; nothing was sent: " + errors);
    return std::nullopt;
  }
  return root;
}

bool IsAllowedCaller(const QString& program, const QStringList& arguments) {
  const std::string origin = arguments.value(1).toStdString();
  const std::string addOn = arguments.value(2).toStdString();
  std::vector<NativeMessagingHostsFolder> folders = GetNativeMessagingHostsFolders();
  for (NativeMessagingHostsFolder& folder : GetSystemNativeMessagingHostsFolders())
    folders.push_back(std::move(folder));
  for (const NativeMessagingHostsFolder& folder : folders) {
    const std::string& caller = folder.firefox ? addOn : origin;
    if (caller.empty()) continue;
    const char* allowedKey = folder.firefox ? "allowed_extensions" : "allowed_origins";
    const QFileInfoList manifests =
        QDir(folder.path).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& file : manifests) {
      Json::Value manifest;
      if (ReadJsonFile(file.filePath(), manifest) && manifest.isObject() &&
          NamesProgram(manifest, program) && ListsCaller(manifest, allowedKey, caller)) {
        return true;
      }
    }
  }
  return false;
}

int RunRelay(int argc, char** argv, const RelayMessageHandler& handler) {
  if (argc > 0 && argv[0] != nullptr)
    RelayName() = QFileInfo(QFile::decodeName(argv[0])).fileName().toStdString();
  // Standard output is the browser's channel for answers, and this host gives none: nothing,
  // not even a library's chatter, may reach it.
  const int devNull = ::open(kDevNull, O_WRONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDOUT_FILENO);
    if (devNull != STDOUT_FILENO) ::close(devNull);
  }
  try {
    Run(argc, argv, handler);
  } catch (const std::exception& error) {
    ReportRelayProblem(std::string("nothing was sent: ") + error.what());
  }
  // Gone before the statics it relies on.
  Application().application.reset();
  return 0;
}

}  // namespace Kestrin

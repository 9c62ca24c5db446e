// Stands in for the program in the relays' tests. A relay starts it as "kestrin"; it notes in
// "started" of the folder KESTRIN_TEST_INSTANCE_DIR names its process id, whether it leads a
// session of its own and whether its standard streams are all the null device, then listens on the
// instance socket after KESTRIN_TEST_LISTEN_AFTER_MS (never when negative), keeps the first copy
// data it gets in "received" (the data id, a line feed, the bytes) and ends; it gives up after a
// minute.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "handover/instance_channel.h"

namespace Kestrin {
namespace {

constexpr int kGiveUpMs = 60000;

bool StreamsAreNullDevice() {
  struct stat null {};
  if (::stat("/dev/null", &null) != 0) return false;
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(descriptor, &stream) != 0 || stream.st_rdev != null.st_rdev ||
        !S_ISCHR(stream.st_mode))
      return false;
  }
  return true;
}

void WriteFile(const QString& fileName, const QByteArray& bytes) {
  // Whole or not at all: the test reads it as soon as it is there.
  QFile file(fileName + QStringLiteral(".tmp"));
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
    file.close();
    QFile::rename(file.fileName(), fileName);
  }
}

class KeepingReceiver : public HandOverReceiver {
 public:
  explicit KeepingReceiver(QString folder) : folder_(std::move(folder)) {}
  void OnPostedMessage(InstanceMessage, uint32_t) override {}
  int32_t OnSentMessage(InstanceMessage) override { return 0; }
  bool OnCopyData(uint32_t dataId, const QByteArray& data) override {
    WriteFile(folder_ + QStringLiteral("/received"), QByteArray::number(dataId) + '\n' + data);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    return true;
  }

 private:
  QString folder_;
};

}  // namespace
}  // namespace Kestrin

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString folder = qEnvironmentVariable("KESTRIN_TEST_INSTANCE_DIR");
  Kestrin::WriteFile(folder + QStringLiteral("/started"),
                     QByteArray::number(::getpid()) + '\n' +
                         QByteArray::number(::getsid(0) == ::getpid()) + '\n' +
                         QByteArray::number(Kestrin::StreamsAreNullDevice()));
  Kestrin::KeepingReceiver receiver(folder);
  Kestrin::InstanceServer server(receiver);
  const int listenAfterMs = qEnvironmentVariableIntValue("KESTRIN_TEST_LISTEN_AFTER_MS");
  if (listenAfterMs >= 0) {
    QTimer::singleShot(listenAfterMs, &server, [&server] {
      if (!server.Listen()) QCoreApplication::exit(1);
    });
  }
  QTimer::singleShot(Kestrin::kGiveUpMs, &application, &QCoreApplication::quit);
  return application.exec();
}

/*
 * Implements the launcher with Qt's desktop services, the desktop portal and message boxes.
 * Choosing an application goes to the portal first and falls back to a file dialog when the portal
 * call fails.
 */
#include "platform/desktop_launcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QVariantMap>

namespace Kestrin {
namespace {

// The desktop portal's open-with: it shows the system's own application chooser.
bool OpenWithPortal(const QString& filePath) {
  // Close-on-exec keeps programs started meanwhile from inheriting the descriptor.
  const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The wrapper duplicates the descriptor, so ours can be closed at once while the copy travels
  // with the message.
  QDBusUnixFileDescriptor descriptor(fd);
  ::close(fd);
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"),
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
  QVariantMap options;
  options.insert(QStringLiteral("ask"), true);
  call << QString() << QVariant::fromValue(descriptor) << options;
  // Blocks until the reply. True means the portal took the request, not that the user has picked
  // an application; an error reply leads to the fallback.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
  return reply.type() == QDBusMessage::ReplyMessage;
}

class SystemLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

  bool OpenWith(const QString& filePath) override {
    if (OpenWithPortal(filePath)) return true;
    // Without a portal the user picks the program; the file is its one argument.
    const QString program =
        QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("/usr/bin"));
    if (program.isEmpty()) return false;
    // The path is passed as a list element, so spaces in it need no quoting.
    return QProcess::startDetached(program, {filePath});
  }

  bool Confirm(const QString& question) override {
    // The program's texts break lines with CR alone.
    QString text = question;
    // The pair is replaced first; otherwise CR LF would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // No is the default button, so pressing Enter straight away declines.
    return QMessageBox::question(nullptr, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
};

}  // namespace

DesktopLauncher& SystemDesktopLauncher() {
  static SystemLauncher system;
  return system;
}

}  // namespace Kestrin

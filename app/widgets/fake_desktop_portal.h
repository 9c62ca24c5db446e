// For tests on a private session bus: the desktop portal answering one colour scheme. It lives on
// a thread of its own, so the blocking call of the code under test can be answered.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>
#include <atomic>

namespace Kestrin {

class FakePortal : public QDBusVirtualObject {
 public:
  std::atomic<uint> scheme{1};
  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QStringLiteral("Read")) return false;
    const QStringList key{message.arguments().value(0).toString(),
                          message.arguments().value(1).toString()};
    if (key !=
        QStringList{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")})
      return false;
    QDBusVariant inner(QVariant(scheme.load()));
    connection.send(
        message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
    return true;
  }
};

// Serves the portal under its well-known name while alive; Serving() is false when the bus
// refused it.
class ScopedFakePortal {
 public:
  ScopedFakePortal()
      : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"))) {
    portal_.moveToThread(&thread_);
    thread_.start();
    serving_ =
        bus_.isConnected() &&
        bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_) &&
        bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
  }
  ~ScopedFakePortal() {
    bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    thread_.quit();
    thread_.wait();
  }
  ScopedFakePortal(const ScopedFakePortal&) = delete;
  ScopedFakePortal& operator=(const ScopedFakePortal&) = delete;

  bool Serving() const { return serving_; }
  FakePortal& Portal() { return portal_; }

 private:
  QDBusConnection bus_;
  QThread thread_;
  FakePortal portal_;
  bool serving_ = false;
};

}  // namespace Kestrin

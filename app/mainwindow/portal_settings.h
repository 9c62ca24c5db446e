// The desktop portal's notice that a setting of the desktop changed: the light or dark
// preference ("color-scheme" of "org.freedesktop.appearance") runs the given step. Without a
// session bus or a portal nothing is heard.
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <functional>

namespace Kestrin {

class PortalSettingsWatcher : public QObject {
  Q_OBJECT

 public:
  PortalSettingsWatcher(const QDBusConnection& bus, std::function<void()> onColorSchemeChanged);
  ~PortalSettingsWatcher() override;
  PortalSettingsWatcher(const PortalSettingsWatcher&) = delete;
  PortalSettingsWatcher& operator=(const PortalSettingsWatcher&) = delete;

  bool IsListening() const { return listening_; }

 public Q_SLOTS:
  void OnSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  QDBusConnection bus_;
  std::function<void()> onColorSchemeChanged_;
  bool listening_ = false;
};

}  // namespace Kestrin

#include "mainwindow/portal_settings.h"

namespace Kestrin {
namespace {

const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kSettingsInterface = "org.freedesktop.portal.Settings";
const char* const kSettingChanged = "SettingChanged";
const char* const kSettingChangedSlot = SLOT(OnSettingChanged(QString, QString, QDBusVariant));

}  // namespace

PortalSettingsWatcher::PortalSettingsWatcher(const QDBusConnection& bus,
                                             std::function<void()> onColorSchemeChanged)
    : bus_(bus), onColorSchemeChanged_(std::move(onColorSchemeChanged)) {
  if (!bus_.isConnected()) return;
  // The bus looks the slot up by its parameters' type names, which must be known by then.
  qRegisterMetaType<QDBusVariant>();
  // From any sender: the value is read back from the portal itself, so a notice from elsewhere
  // costs one read, and a portal that starts after the program is heard from its first notice.
  listening_ = bus_.connect(QString(), QString::fromLatin1(kPortalPath),
                            QString::fromLatin1(kSettingsInterface),
                            QString::fromLatin1(kSettingChanged), this, kSettingChangedSlot);
}

PortalSettingsWatcher::~PortalSettingsWatcher() {
  if (listening_)
    bus_.disconnect(QString(), QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kSettingsInterface), QString::fromLatin1(kSettingChanged),
                    this, kSettingChangedSlot);
}

void PortalSettingsWatcher::OnSettingChanged(const QString& group, const QString& key,
                                             const QDBusVariant&) {
  // The new value is read again where the theme is chosen, so it is not needed here.
  if (group == QLatin1String("org.freedesktop.appearance") &&
      key == QLatin1String("color-scheme") && onColorSchemeChanged_)
    onColorSchemeChanged_();
}

}  // namespace Kestrin

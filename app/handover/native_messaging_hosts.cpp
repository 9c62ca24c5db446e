/*
 * Builds the lists of manifest folders from fixed paths, the per-user ones below the configuration
 * folder or the home; whether a folder exists is not checked.
 */
#include "handover/native_messaging_hosts.h"

#include <QDir>

namespace Kestrin {
namespace {

// An unset, empty or relative XDG_CONFIG_HOME falls back to .config in the home, so the result
// does not depend on the working directory.
QString ConfigHome() {
  const QString value = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
  return QDir::homePath() + QStringLiteral("/.config");
}

}  // namespace

std::vector<NativeMessagingHostsFolder> GetNativeMessagingHostsFolders() {
  const QString config = ConfigHome();
  return {
      {config + QStringLiteral("/google-chrome/NativeMessagingHosts"), false},
      {config + QStringLiteral("/chromium/NativeMessagingHosts"), false},
      {config + QStringLiteral("/microsoft-edge/NativeMessagingHosts"), false},
      {QDir::homePath() + QStringLiteral("/.mozilla/native-messaging-hosts"), true},
  };
}

std::vector<NativeMessagingHostsFolder> GetSystemNativeMessagingHostsFolders() {
  return {
      {QStringLiteral("/etc/chromium/native-messaging-hosts"), false},
      {QStringLiteral("/usr/lib/mozilla/native-messaging-hosts"), true},
  };
}

}  // namespace Kestrin

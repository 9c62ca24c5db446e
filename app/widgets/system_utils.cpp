/*
 * Answers questions about the machine and the user from uname, os-release, ICU and the password
 * database, and writes or removes desktop launcher files. Lookups that fail give an empty string,
 * or 0 for the colour scheme, so callers get no error detail. Dark mode is decided in two steps:
 * the portal is asked over D-Bus first, and the palette counts only when the portal states no
 * preference. Both launcher writers end in CreateShellLink, which quotes each argument before it
 * joins the Exec line. Nothing is cached, so each call reads the system afresh.
 */
#include "widgets/system_utils.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unicode/uloc.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>

#include "base/shared_types.h"
#include "base/string_utils.h"
#include "platform/string_list.h"
#include "widgets/skin.h"

namespace Kestrin {
namespace {

constexpr int kDarkLightness = 128;
constexpr int kNoColorScheme = 0;
constexpr int kPreferDark = 1;
constexpr int kPreferLight = 2;
constexpr int kPortalTimeoutMs = 500;

utsname Uname() {
  // Zeroed first, so the fields read as empty strings if uname fails; its result is not checked.
  utsname names{};
  ::uname(&names);
  return names;
}

// A value of os-release, its quotes removed.
QString OsReleaseValue(const QString& key) {
  // The first file that holds the key wins, even with an empty value. A file that can't be opened
  // or lacks the key passes the search on to the next.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const QString& line : TextToStringList(QString::fromUtf8(file.readAll()))) {
      // The "=" is part of the match, so asking for NAME does not stop at a line such as
      // NAME_EXTRA=.
      if (!line.startsWith(key + u'=')) continue;
      QString value = line.mid(key.size() + 1).trimmed();
      // Only the opening quote is tested; the last character is dropped along with it. Escapes
      // inside the value stay as written.
      if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
      return value;
    }
  }
  return QString();
}

// Quotes an argument of a launcher's Exec line when it needs it.
QString DesktopExecArgument(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument must become "" or it would vanish from the command line.
  bool quote = argument.isEmpty();
  for (QChar c : argument) quote = quote || reserved.contains(c);
  QString escaped = argument;
  // A launcher reads % as the start of a field code, so it is doubled whether or not quotes
  // follow: 50% becomes 50%%.
  escaped.replace(u'%', QStringLiteral("%%"));
  if (!quote) return escaped;
  // Backslashes go first; later, this step would double the ones added before quotes, backticks
  // and dollars.
  escaped.replace(u'\\', QStringLiteral("\\\\"))
      .replace(u'"', QStringLiteral("\\\""))
      .replace(u'`', QStringLiteral("\\`"))
      .replace(u'$', QStringLiteral("\\$"));
  return u'"' + escaped + u'"';
}

}  // namespace

bool IsRunningOnWine() { return false; }

QString GetOperatingSystemName() {
  const QString pretty = OsReleaseValue(QStringLiteral("PRETTY_NAME"));
  return pretty.isEmpty() ? QString::fromLocal8Bit(Uname().sysname) : pretty;
}

QString GetOperatingSystemVersion() { return QString::fromLocal8Bit(Uname().release); }

QString GetProcessorArchitectureName() {
  const QString machine = QString::fromLocal8Bit(Uname().machine);
  if (machine == u"x86_64" || machine == u"amd64") return QStringLiteral("x86-64");
  // Matches i386 to i686: four characters, an "i" in front and "86" at the end.
  if (machine.size() == 4 && machine.startsWith(u'i') && machine.endsWith(u"86"))
    return QStringLiteral("x86-32");
  return machine;
}

QString GetUserLocaleName() {
  char tag[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  // Strict conversion: a locale that has no well-formed tag sets an error status, and the caller
  // gets an empty string.
  uloc_toLanguageTag(uloc_getDefault(), tag, sizeof tag, true, &status);
  return U_SUCCESS(status) ? QString::fromLatin1(tag) : QString();
}

QString GetLocalComputerName() {
  char name[256] = {};
  // One byte is held back, so the zeroed array still ends in a null if a long name is cut without
  // one.
  if (::gethostname(name, sizeof name - 1) != 0) return QString();
  return QString::fromLocal8Bit(name);
}

QString GetUserLoginName() {
  // The entry lies in storage that a later password lookup may overwrite, so the name is copied
  // out at once. It is null when the user id has no entry.
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

int ReadPortalColorScheme(const QDBusConnection& bus) {
  if (!bus.isConnected()) return kNoColorScheme;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"),
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // Blocks the calling thread, for at most half a second if the portal does not answer.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return kNoColorScheme;
  // The value arrives wrapped in one variant or, from older portals, in two.
  QVariant value = reply.arguments().first();
  for (int depth = 0; depth < 2 && value.canConvert<QDBusVariant>(); ++depth)
    value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const uint scheme = value.toUInt(&ok);
  // A value above 2 counts as no preference, as does one that is no number.
  return ok && scheme <= static_cast<uint>(kPreferLight) ? static_cast<int>(scheme)
                                                         : kNoColorScheme;
}

bool IsSystemUsingDarkApps() {
  const int scheme = ReadPortalColorScheme(QDBusConnection::sessionBus());
  if (scheme != kNoColorScheme) return scheme == kPreferDark;
  // Lightness runs from 0 to 255, so 127 is dark and 128 is light.
  return GetDesktopPalette().color(QPalette::Window).lightness() < kDarkLightness;
}

int ShortCutToHotKeyModifiers(ShortCut shortcut) {
  if (shortcut.IsNone()) return 0;
  // Ctrl+Shift gives 4 + 2 = 6. A plain key gives 0, the same as no shortcut.
  return (shortcut.HasShift() ? 4 : 0) + (shortcut.HasCtrl() ? 2 : 0) + (shortcut.HasAlt() ? 1 : 0);
}

int ShortCutToVirtualKey(ShortCut shortcut) { return shortcut.IsNone() ? 0 : shortcut.Key(); }

bool CreateShellLink(const QString& target, const QStringList& arguments, const QString& linkFile) {
  QStringList exec{DesktopExecArgument(target)};
  for (const QString& argument : arguments) exec.append(DesktopExecArgument(argument));
  // Both texts go into one arg call, so a "%1" within the name or the command is not taken for a
  // placeholder.
  const QString entry =
      QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n")
          .arg(QFileInfo(target).completeBaseName(), exec.join(u' '));
  // The result is not tested: if the folder can't be made, opening the file fails and false is
  // returned.
  QDir().mkpath(QFileInfo(linkFile).path());
  QFile file(linkFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(entry.toUtf8()) >= 0;
}

bool CreateStartupShortcut(const QString& target, const QStringList& arguments,
                           const QString& baseName) {
  // The folder and name are joined with no separator added. DeleteStartupShortcut builds the same
  // path, so the two must change together.
  return CreateShellLink(target, arguments,
                         GetStartupFolder() + baseName + QStringLiteral(".desktop"));
}

void DeleteStartupShortcut(const QString& baseName) {
  QFile::remove(GetStartupFolder() + baseName + QStringLiteral(".desktop"));
}

}  // namespace Kestrin

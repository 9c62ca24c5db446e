// Facts about the system and the user, shortcut helpers, desktop launchers and starting other
// programs. What only the old platform had (the taskbar button, the browser emulation value,
// window-message filters) does nothing here.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/shortcut.h"

class QWidget;

class QDBusConnection;

namespace Kestrin {

// Never true: the program runs natively.
bool IsRunningOnWine();
// The distribution's name from os-release ("Debian GNU/Linux 12 (bookworm)"), else the kernel's.
QString GetOperatingSystemName();
// The kernel release (uname).
QString GetOperatingSystemVersion();
// "x86-64" on 64-bit Intel, "x86-32" on 32-bit Intel, else the machine name uname reports.
QString GetProcessorArchitectureName();
// The user's locale as a language tag ("de-DE"), from ICU.
QString GetUserLocaleName();
QString GetLocalComputerName();
QString GetUserLoginName();
// The desktop portal's "color-scheme" setting on the bus: 1 prefers dark, 2 prefers light,
// 0 no preference, no portal or no answer in time.
int ReadPortalColorScheme(const QDBusConnection& bus);
// The portal's preference on the session bus; without one, whether the desktop's palette (as
// it was before a skin replaced it) is dark.
bool IsSystemUsingDarkApps();

// Modifier bits of system-wide hot keys: Shift 4, Ctrl 2, Alt 1.
int ShortCutToHotKeyModifiers(ShortCut shortcut);
int ShortCutToVirtualKey(ShortCut shortcut);

// A desktop launcher that starts the target with the arguments.
bool CreateShellLink(const QString& target, const QStringList& arguments, const QString& linkFile);
// The launcher in the desktop's autostart folder, "<baseName>.desktop".
bool CreateStartupShortcut(const QString& target, const QStringList& arguments,
                           const QString& baseName);
void DeleteStartupShortcut(const QString& baseName);

}  // namespace Kestrin

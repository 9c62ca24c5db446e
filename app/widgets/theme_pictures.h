// The pictures the program takes from the desktop's icon theme, by freedesktop icon name: the
// commands' pictures, as their rows of the command table give them (keyed by command identifier,
// or by the action's name where it runs no command of its own), and the pictures of the shared
// image lists' slots. The
// desktop's theme wins; breeze (Debian's breeze-icon-theme) is the fallback, and the theme itself
// where the desktop names none, in its dark variant under the dark skin.
#pragma once

#include <QIcon>
#include <QString>

namespace Kestrin {

inline const QString kFallbackIconTheme = QStringLiteral("breeze");
inline const QString kFallbackDarkIconTheme = QStringLiteral("breeze-dark");

// The icon name of a command or action; empty when it has no picture.
QString GetCommandIconName(const QString& key);
// The command's picture from the theme; null when it has none or the theme lacks the name.
QIcon GetCommandIcon(const QString& key);

// The icon name of a slot of a shared image list (by the list's name); empty for a slot that
// nothing shows.
QString GetImageSlotIconName(const QString& listName, int slot);

// Chooses the icon themes for a light or a dark skin. Icons already handed out follow the
// choice when they are next painted.
void FollowIconTheme(bool dark);

}  // namespace Kestrin

// The program's own text form of a shortcut, independent of the user's language ("Shift+Ctrl+N",
// "Alt+F4", "Ctrl+#188"), its parser, the map between virtual-key codes and Qt keys, and the
// small rules around keys: which may be assigned, whether an action holds one, and the fixed
// perspective keys Ctrl+1 to Ctrl+9.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "api/keyboard_shortcut.h"
#include "platform/shortcut.h"

class QAction;

namespace Kestrin {

inline const QString NoShortcutText = QStringLiteral("None");

// Empty for no shortcut; otherwise the prefixes Shift+, Ctrl+, Alt+ in that order and the key.
QString FormatShortcutText(ShortCut shortcut);
// Prefixes in any order and case; a key the own rules do not know goes to the desktop's key
// names. 0 when nothing parses.
ShortCut ParseShortcutText(const QString& text);
using ShortcutTextParser = ShortCut (*)(const QString& text);
// A library shortcut for display: "(none)" (the UI text) when it has no key.
QString KeyboardShortcutToText(const KestrinCore::KeyboardShortcut& shortcut);
QString GetShortcutKeyName(int virtualKey);
// 0 when the text names no key.
int ParseShortcutKeyName(const QString& text);
bool IsLetterOrDigitKey(int virtualKey);
// Keys without modifier other than F1 to F24, and the list-switching keys, are refused.
bool IsShortcutAllowed(ShortCut shortcut);
ShortCut GetPerspectiveShortcut(int n);
// The desktop's display text of perspective key n; empty from 10 on.
QString GetPerspectiveShortcutText(int n);

// Virtual-key codes and Qt keys; 0 where a key has no counterpart.
int VirtualKeyToQtKey(int virtualKey);
int QtKeyToVirtualKey(int qtKey);
// An empty sequence for none or an unmapped key.
QKeySequence ShortcutToKeySequence(ShortCut shortcut);
// The first chord of the sequence; 0 when it has no virtual-key counterpart.
ShortCut KeySequenceToShortcut(const QKeySequence& sequence);

// An action's keys: its primary shortcut is the first of its Qt shortcuts, the rest are its
// secondary ones.
ShortCut GetActionShortcut(const QAction* action);
void SetActionShortcut(QAction* action, ShortCut shortcut);
QList<ShortCut> GetSecondaryShortcuts(const QAction* action);
void SetSecondaryShortcuts(QAction* action, const QList<ShortCut>& shortcuts);
// The primary or one of the secondary shortcuts equals the value (0 matches an action
// without primary shortcut).
bool ActionHasShortcut(const QAction* action, ShortCut shortcut);

}  // namespace Kestrin

// The actions of a main window, made from the command table (base/command_table.h). Each window
// makes its own QActions from the rows, in table order, so that every window has the same actions
// in the same order (the recorded default keys rely on it).
//
// Keys: the primary key is the action's first Qt shortcut, the secondary ones follow. Qt fires
// neither of two actions that hold the same key, so a key the table gives more than once stays
// with the first action, and a later action only shows it in its menu text:
//   F1              HelpGeneral keeps it, HelpImportLegacyTopics only shows it;
//   Ctrl+K, Ctrl+K  InsertLinkEdit only shows it: its first chord is InsertLink's Ctrl+K, which
//                   Qt would always run first.
// The base form's own F1 help shortcut gives way to HelpGeneral, which runs the same help.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>

#include "base/command_table.h"

class QWidget;

namespace Kestrin {

// The category names shown by the keyboard customisation, in table order.
QString GetActionCategoryName(ActionCategory category);

// The key sequences the definition declares, primary first: a chord is one two-key sequence.
QList<QKeySequence> DeclaredKeySequences(const CommandRow& def);

// Property of an action that only shows a key it does not hold (see above).
inline constexpr const char* kShownKeyProperty = "kestrinShownKey";
// The action's caption with the shown key after a tab, where menus put keys.
void SetActionCaption(QAction* action, const QString& caption);
QString GetActionCaption(const QAction* action);
// A caption as a toolbar button shows it: no accelerator mark, no trailing ellipsis.
QString ShortCaption(const QString& caption);

// Makes the table's actions as children of owner, added to it so their keys work anywhere in
// the window; start disabled unless their binding keeps no command state. Each takes its picture
// from the icon theme; those whose caption a toolbar shows beside the picture keep the normal
// priority, the others are of low priority and show the picture alone.
QList<QAction*> CreateMainActions(QWidget* owner);
// The same from other rows: what a window would make of a table with a row more or less.
QList<QAction*> CreateMainActions(QWidget* owner, std::span<const CommandRow> rows);

}  // namespace Kestrin

// The actions of a main window, declared in one table: name (the action's object name), command
// identifier, caption, category, how it runs, default keys and a few flags. Each window makes
// its own QActions from the table, in table order, so that every window has the same actions in
// the same order (the recorded default keys rely on it).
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

class QWidget;

namespace Kestrin {

enum class ActionCategory {
  Context, View, Tools, Web, Format, Edit, File, Help, Insert, Go, States, Table, Window,
  Favorites, Attachment, Debug,
};

// How an action runs and how its state is kept.
enum class ActionBinding {
  // Runs its identifier through ExecuteAndTrackCommand; state from the command.
  Command,
  // Turns auto paste off first, then runs its identifier untracked; state from the command.
  StopAutoPaste,
  // Runs its identifier; its state is never refreshed.
  ExecuteOnly,
  // Its toolbar box runs the command; the action only shows the command's state.
  UpdateOnly,
  // Runs "View.InsertNote" when the window says it is enabled; only Enabled follows.
  NewNoteButton,
  // Sets the note's state icon (the action's own name names it).
  StateIcon,
  // The zoom box's action: enabled unless the program is updating.
  Zoom,
  // Asks the hidden application object to exit; enabled unless the program is updating.
  ExitAsync,
  // Drops down the search options menu; enabled unless the program is updating.
  SearchMenu,
  // Asks the active view's frame for its note options menu.
  NoteOptions,
  // The developer's deliberate crash.
  Crash,
};

enum ActionFlag : unsigned {
  kToggle = 1,      // checks and unchecks itself when run
  kHidden = 2,      // invisible at start
  kThemeGroup = 4,  // one of the three exclusive theme choices
};

struct MainActionDef {
  const char* name;
  const char* identifier;  // empty for actions with handlers of their own
  const char* caption;
  ActionCategory category;
  ActionBinding binding;
  const char* primaryKey;     // the program's shortcut text; empty for none
  const char* secondaryKeys;  // ", "-separated; a chord is written "Ctrl+K, Ctrl+K" alone
  unsigned flags;
};

inline constexpr int kMainActionCount = 335;

std::span<const MainActionDef> GetMainActionTable();
const MainActionDef* FindMainActionDef(const QString& name);
// The category names shown by the keyboard customisation, in table order.
QString GetActionCategoryName(ActionCategory category);

// The key sequences the definition declares, primary first: a chord is one two-key sequence.
QList<QKeySequence> DeclaredKeySequences(const MainActionDef& def);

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

}  // namespace Kestrin

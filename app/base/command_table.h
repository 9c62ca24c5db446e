// The program's commands in one table, one row each: the action's name, the command it runs, its
// caption, category, how it runs, its default keys, flags, its picture and the menus and bars it
// joins. The main windows make their actions, the pictures of commands, the keyboard's defaults
// and the bars from these rows, so a command's caption, key and picture are written in its row and
// nowhere else, and its identifier once, in base/command_ids.h, which the row points to. The
// handlers stay in the folders that own them (the layers put them above this one) and register
// under the same constants. Rows are data only: the table knows no widget.
//
// Places: the menu table (mainwindow/main_menus) lays out menus and bars whose order, separators
// and submenus matter; a row's places add its action at the end of the named menus and bars,
// after the items the menu table gives them.
#pragma once

#include <QString>
#include <span>
#include <string>

namespace Kestrin {

enum class ActionCategory {
  Context,
  View,
  Tools,
  Web,
  Format,
  Edit,
  File,
  Help,
  Insert,
  Go,
  States,
  Table,
  Window,
  Favorites,
  Attachment,
  Debug,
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
  // Runs no command of a bucket: the action's own name is its identifier (the state icons, the
  // search menu's key and the sub-pane moves).
  kNamed = 8,
};

struct CommandRow {
  const char* name;
  // The command it runs, one of the CommandIds; null for actions with handlers of their own.
  const std::string* command;
  const char* caption;
  ActionCategory category;
  ActionBinding binding;
  const char* primaryKey;     // the program's shortcut text; empty for none
  const char* secondaryKeys;  // ", "-separated; a chord is written "Ctrl+K, Ctrl+K" alone
  unsigned flags;
  // The freedesktop icon name of its picture; empty for none.
  const char* picture = "";
  // A toolbar button shows the caption beside the picture; the others show the picture alone.
  bool captionShown = false;
  // Space-separated names of menu-table entries the action is added to at their end.
  const char* places = "";
};

inline constexpr int kCommandCount = 335;

std::span<const CommandRow> GetCommandTable();
const CommandRow* FindCommandRow(const QString& name);

// The identifier its action runs: its command's, its name for a named row, else empty.
QString CommandRowIdentifier(const CommandRow& row);
// What a row's picture is known by: its identifier, or its name where it runs no command.
QString CommandPictureKey(const CommandRow& row);

}  // namespace Kestrin

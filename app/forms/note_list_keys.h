// The note lists' keys in one table: a key, the modifiers it is taken with, what the frame does
// with it and the command it runs, as the command table holds the keys of the window's actions.
// Only Shift, Ctrl and Alt count; the first row that matches wins, and a key with no row is left
// to the list. Rows are data only: the frame's handler for each rule does the work.
#pragma once

#include <Qt>
#include <span>
#include <string>

namespace Kestrin {

enum class NoteListKeyRule {
  // Taken and dropped: the list never sees it.
  kSwallow,
  // Runs its command when enabled; taken either way.
  kRunIfEnabled,
  // Runs its command; taken.
  kRun,
  // Runs its command and still leaves the key to the list.
  kRunAndPass,
  // Runs its insert command unless a cell is being edited or Return may not create notes.
  kInsertNote,
  // Tab and Backtab walk the row's cells around; the last cell's Tab may go to the editor.
  kMoveColumn,
  // Clears the filter text when there is one, else runs its command (the tag filter) if enabled.
  kClearFilter,
  // Flips the focused check box cell of a single editable note.
  kToggleCheckbox,
  // Taken while a cell is edited, else left to the list.
  kTakeWhileEditing,
  // Selects the focused row, else runs its command on an open branch, else goes to the parent.
  kCollapseOrParent,
  // Selects the focused row, else runs its command on a closed branch, else goes to the first
  // child.
  kExpandOrChild,
  // Runs its command unless a cell is being edited.
  kDelete,
};

struct NoteListKeyRow {
  int key;
  // All of these held, and none of notHeld.
  Qt::KeyboardModifiers held;
  Qt::KeyboardModifiers notHeld;
  NoteListKeyRule rule;
  const std::string* command = nullptr;
};

std::span<const NoteListKeyRow> GetNoteListKeyTable();
// The first row for the key under the modifiers; null when the list keeps the key.
const NoteListKeyRow* FindNoteListKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace Kestrin

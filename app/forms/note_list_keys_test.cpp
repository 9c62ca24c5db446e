#include "forms/note_list_keys.h"

#include <gtest/gtest.h>

#include "base/command_ids.h"

namespace Kestrin {
namespace {

// The modifiers the rows do not name still decide which row wins: Shift+Alt is taken before the
// Ctrl+Alt moves, Ctrl+Alt+Space before the check box, and only a plain Ctrl+K edits a link.
TEST(NoteListKeysTest, NoteListKeysFindTheFirstRowOfTheKeyUnderItsModifiers) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    NoteListKeyRule rule;
    std::string command;
  };
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const Case cases[] = {
      {Qt::Key_Left, ctrlAlt | Qt::ShiftModifier, NoteListKeyRule::kSwallow, ""},
      {Qt::Key_End, Qt::ShiftModifier | Qt::AltModifier, NoteListKeyRule::kSwallow, ""},
      {Qt::Key_Up, ctrlAlt | Qt::MetaModifier, NoteListKeyRule::kRunIfEnabled,
       CommandIds::View::MoveUp},
      {Qt::Key_Left, Qt::ShiftModifier, NoteListKeyRule::kCollapseOrParent,
       CommandIds::View::Collapse},
      {Qt::Key_Return, Qt::AltModifier, NoteListKeyRule::kInsertNote, CommandIds::View::InsertNote},
      {Qt::Key_Enter, ctrlAlt, NoteListKeyRule::kInsertNote, CommandIds::View::InsertSubnote},
      {Qt::Key_Return, ctrlAlt | Qt::ShiftModifier, NoteListKeyRule::kInsertNote,
       CommandIds::View::InsertSubnoteFirst},
      {Qt::Key_Space, ctrlAlt | Qt::ShiftModifier, NoteListKeyRule::kRun,
       CommandIds::Note::StateIconMenu},
      {Qt::Key_Space, Qt::ControlModifier, NoteListKeyRule::kToggleCheckbox, ""},
      {Qt::Key_Backtab, Qt::ShiftModifier, NoteListKeyRule::kMoveColumn, ""},
      {Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier, NoteListKeyRule::kRunAndPass,
       CommandIds::Link::EditLink},
  };
  for (const Case& c : cases) {
    const NoteListKeyRow* row = FindNoteListKey(c.key, c.modifiers);
    ASSERT_NE(row, nullptr) << c.key << " " << c.modifiers.toInt();
    EXPECT_EQ(row->rule, c.rule) << c.key << " " << c.modifiers.toInt();
    EXPECT_EQ(row->command != nullptr ? *row->command : std::string(), c.command)
        << c.key << " " << c.modifiers.toInt();
  }
  for (auto [key, modifiers] : {std::pair{Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier},
                                std::pair{Qt::Key_Up, Qt::KeyboardModifiers(Qt::NoModifier)},
                                std::pair{Qt::Key_Home, Qt::KeyboardModifiers(Qt::ShiftModifier)}})
    EXPECT_EQ(FindNoteListKey(key, modifiers), nullptr) << key << " " << modifiers.toInt();
}

// A rule that runs a command has one to run.
TEST(NoteListKeysTest, NoteListKeysRowsThatRunACommandNameOne) {
  for (const NoteListKeyRow& row : GetNoteListKeyTable()) {
    const bool runs = row.rule != NoteListKeyRule::kSwallow &&
                      row.rule != NoteListKeyRule::kMoveColumn &&
                      row.rule != NoteListKeyRule::kToggleCheckbox &&
                      row.rule != NoteListKeyRule::kTakeWhileEditing;
    EXPECT_EQ(row.command != nullptr, runs) << row.key;
    if (row.command != nullptr) {
      EXPECT_TRUE(IsCommandIdentifier(*row.command)) << row.key;
    }
  }
}

}  // namespace
}  // namespace Kestrin

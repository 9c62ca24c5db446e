#include "forms/note_list_keys.h"

#include <array>

#include "base/command_ids.h"

namespace Kestrin {
namespace {

using KeyRule = NoteListKeyRule;

constexpr Qt::KeyboardModifiers kModNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kModShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kModCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kModAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kModCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kModShiftAlt = Qt::ShiftModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kModCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kModCounted =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

const std::array kNoteListKeyRows = {
    // Shift+Alt with a moving key would extend the selection in a way the lists do not offer.
    NoteListKeyRow{Qt::Key_Left, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_Up, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_Right, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_Down, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_PageUp, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_PageDown, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_Home, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_End, kModShiftAlt, kModNone, KeyRule::kSwallow},
    NoteListKeyRow{Qt::Key_Left, kModCtrlAlt, kModShift, KeyRule::kRunIfEnabled,
                   &CommandIds::View::MoveLeft},
    NoteListKeyRow{Qt::Key_Up, kModCtrlAlt, kModShift, KeyRule::kRunIfEnabled,
                   &CommandIds::View::MoveUp},
    NoteListKeyRow{Qt::Key_Right, kModCtrlAlt, kModShift, KeyRule::kRunIfEnabled,
                   &CommandIds::View::MoveRight},
    NoteListKeyRow{Qt::Key_Down, kModCtrlAlt, kModShift, KeyRule::kRunIfEnabled,
                   &CommandIds::View::MoveDown},
    NoteListKeyRow{Qt::Key_Tab, kModNone, kModNone, KeyRule::kMoveColumn},
    NoteListKeyRow{Qt::Key_Backtab, kModNone, kModNone, KeyRule::kMoveColumn},
    NoteListKeyRow{Qt::Key_Return, kModCtrlShift, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertSubnoteFirst},
    NoteListKeyRow{Qt::Key_Enter, kModCtrlShift, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertSubnoteFirst},
    NoteListKeyRow{Qt::Key_Return, kModCtrl, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertSubnote},
    NoteListKeyRow{Qt::Key_Enter, kModCtrl, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertSubnote},
    NoteListKeyRow{Qt::Key_Return, kModShift, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertNoteBefore},
    NoteListKeyRow{Qt::Key_Enter, kModShift, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertNoteBefore},
    NoteListKeyRow{Qt::Key_Return, kModNone, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertNote},
    NoteListKeyRow{Qt::Key_Enter, kModNone, kModNone, KeyRule::kInsertNote,
                   &CommandIds::View::InsertNote},
    NoteListKeyRow{Qt::Key_Escape, kModNone, kModNone, KeyRule::kClearFilter,
                   &CommandIds::View::ClearNoteListTags},
    NoteListKeyRow{Qt::Key_Space, kModCtrlAlt, kModNone, KeyRule::kRun,
                   &CommandIds::Note::StateIconMenu},
    NoteListKeyRow{Qt::Key_Space, kModNone, kModNone, KeyRule::kToggleCheckbox},
    NoteListKeyRow{Qt::Key_PageUp, kModNone, kModNone, KeyRule::kTakeWhileEditing},
    NoteListKeyRow{Qt::Key_PageDown, kModNone, kModNone, KeyRule::kTakeWhileEditing},
    NoteListKeyRow{Qt::Key_Left, kModNone, kModNone, KeyRule::kCollapseOrParent,
                   &CommandIds::View::Collapse},
    NoteListKeyRow{Qt::Key_Right, kModNone, kModNone, KeyRule::kExpandOrChild,
                   &CommandIds::View::Expand},
    NoteListKeyRow{Qt::Key_Delete, kModNone, kModNone, KeyRule::kDelete,
                   &CommandIds::Common::Delete},
    NoteListKeyRow{Qt::Key_K, kModCtrl, kModShift | kModAlt, KeyRule::kRunAndPass,
                   &CommandIds::Link::EditLink},
};

}  // namespace

std::span<const NoteListKeyRow> GetNoteListKeyTable() { return kNoteListKeyRows; }

const NoteListKeyRow* FindNoteListKey(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers counted = modifiers & kModCounted;
  for (const NoteListKeyRow& row : kNoteListKeyRows)
    if (row.key == key && (counted & row.held) == row.held && !(counted & row.notHeld)) return &row;
  return nullptr;
}

}  // namespace Kestrin

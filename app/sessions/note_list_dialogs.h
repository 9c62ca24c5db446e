// The dialogs a view's note-list commands run, handed to them by the frame that registers them.
#pragma once

#include <functional>

#include "api/character_formatting.h"

namespace Kestrin {

class TaskDialog;

// The character formatting dialog for note titles: edits the formatting in place and answers
// whether the user confirmed. Without one "Formatting.FormatFont" is disabled.
using CharacterFormattingDialogRunner =
    std::function<bool(KestrinCore::CharacterFormatting& formatting)>;
// Asks a question such as the deletion's; empty, the dialog shows its own window.
using NoteDialogRunner = std::function<bool(TaskDialog& dialog)>;

struct NoteListDialogs {
  CharacterFormattingDialogRunner formatting;
  NoteDialogRunner question;
};

}  // namespace Kestrin

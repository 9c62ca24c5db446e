// The dialogs a view's note-list commands run, handed to them by the frame that registers them.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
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

// The in-place comment editor, a floating editor over a note-list cell, made by the layer that
// builds it; without one "Note.EditComment" is disabled. Show places it with its top-left
// corner at the screen point (already kept inside the work area by the caller), fills it with
// the plain text and calls done once when it closes: with the text and whether it was changed
// and not cancelled, and whether Tab closed it.
class CommentEditor {
 public:
  virtual ~CommentEditor() = default;
  virtual QSize GetSize() = 0;
  virtual void Show(const QPoint& screenPoint, const QString& text,
                    std::function<void(const QString& text, bool changed, bool tab)> done) = 0;
};
// The program's comment editor once it is made; null before.
using CommentEditorSource = std::function<CommentEditor*()>;

struct NoteListDialogs {
  CharacterFormattingDialogRunner formatting;
  NoteDialogRunner question;
  CommentEditorSource commentEditor;
};

}  // namespace Kestrin

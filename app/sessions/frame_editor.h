// A view frame's note editor as the commands and panes reach it: the note it shows, the storing
// of its text, its page, its previews and its tags strip.
#pragma once

#include <QString>

#include "base/command_bucket.h"
#include "sessions/frame_role.h"

namespace Kestrin {

class FontFormatter;
class RichEditorAdaptor;
class StyleFormatter;

// The note editor of a view frame as a command target, with the style and font sides of the
// text at its caret.
class TextEditor : public CommandContainer {
 public:
  virtual ~TextEditor() = default;
  // The editor shows a note and has the focus.
  virtual bool IsActive() = 0;
  virtual bool HasSelection() = 0;
  virtual QString GetSelectedText() = 0;
  virtual void SetFocus() = 0;
  virtual StyleFormatter* GetStyleFormatter() = 0;
  virtual FontFormatter* GetFontFormatter() = 0;
};

class FrameEditor : public virtual FrameRole {
 public:
  // Ends the editing of the note title and of the focused entry-form field.
  virtual void CommitPendingEdits() = 0;
  // Stores the note editor's pending changes, also when the page reports none.
  virtual void SaveNote() = 0;
  // The next request to show a note shows it again even when it is the one shown last.
  virtual void ResetLastShownNote() = 0;
  // 0 shows the focused note at once, 1 restarts the show timer, 2 stops it.
  virtual void ScheduleShowNoteText(int mode) = 0;
  // True when the notebook refused the shown note's text and still does: the selection is put
  // back on that note and a command meant for another note is refused; the person was told.
  virtual bool RefusesOtherNote() { return false; }
  // Before a step of the notebook's undo history while the notebook refused the shown note's
  // text: one more try to store it, so the words typed before the step are stored before it, in
  // the person's order. False when it is still refused, the person told of it when asked: a step
  // that would load the note without the words, or come before them, must not run.
  virtual bool StoreRefusedTextFirst(bool /*tell*/) { return true; }

  // A frame that lacks a part answers null or false.
  // The note shown last; the null id when none.
  virtual const KestrinCore::Uuid& GetShownNoteId();
  // The note editor's command target.
  virtual TextEditor* GetTextEditor() { return nullptr; }
  // The adaptor of the note editor's page.
  virtual RichEditorAdaptor* GetNoteEditorAdaptor() { return nullptr; }
  // Whether the note editor is the form's active control.
  virtual bool IsNoteEditorFocused() { return false; }
  // The command containers of the web preview and of the text previewer when the preview
  // exists, is shown and has the focus.
  virtual CommandContainer* GetFocusedWebPreview() { return nullptr; }
  virtual CommandContainer* GetFocusedTextPreviewer() { return nullptr; }
  // Asks the editor page to store the note only when it reports changes (SaveNote always).
  virtual void SaveNoteIfModified() { SaveNote(); }
  // Stores the note editor's changes, lets go of the editor page and empties the editor, so
  // that the next note shown is loaded afresh.
  virtual void SaveAndClearEditor() { SaveNote(); }

  // Consumed when the editor page next reports it has loaded.
  virtual void SetPendingBookmark(const QString& /*bookmark*/) {}
  virtual void SetPendingHighlightText(const QString& /*text*/) {}
  // The address the web preview shows, compared ignoring case.
  virtual bool IsWebAddress(const QString& /*address*/) { return false; }
  virtual void SetWebAddress(const QString& /*address*/) {}
  virtual void ResetWebAddress() {}
  // Asks the page for its text without waiting; SaveNote waits for it.
  virtual void RequestNoteSave() {}
  virtual void FocusNoteEditor() {}
  // The note tags strip is switched on; ShowTagEditor opens its in-place editor, showing the
  // editor side of the frame first when the note list fills it.
  virtual bool IsTagEditorVisible() { return false; }
  virtual bool IsTagEditorFocused() { return false; }
  virtual void ShowTagEditor() {}
  // Drops down the note menu of the title bar's "…" button, or of the several-notes overlay's
  // button while more than one note is selected.
  virtual void ShowNoteActionsMenu() {}
  // The word under the editor's last context menu when the page marked it misspelt.
  virtual QString GetMisspelledWord() { return QString(); }
  // The note editor has loaded and takes edits; a frame without a browser editor always has.
  virtual bool IsEditorReady() { return true; }
};

}  // namespace Kestrin

/*
 * Presents the note editor as a text editor to the rest of the program: commands are looked up by
 * id in its own bucket, while focus, selection, style and font calls go straight to the adaptor.
 */
#include "editor/note_editor_text_editor.h"

#include "sessions/view.h"

namespace Kestrin {

// The adaptor is used without a test and must not be null; the view may be.
NoteEditorTextEditor::NoteEditorTextEditor(RichEditorAdaptor* adaptor, View* view)
    : adaptor_(adaptor), view_(view) {}

bool NoteEditorTextEditor::Execute(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  // False tells the caller that the id is unknown here; it says nothing about how a command that
  // was found went.
  if (command == nullptr) return false;
  command->Execute(id, args);
  return true;
}

CommandState NoteEditorTextEditor::GetState(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  // An unknown id gets the default state.
  return command == nullptr ? DefaultCommandState() : MakeCommandState(*command, args);
}

bool NoteEditorTextEditor::IsActive() {
  return view_ != nullptr && view_->GetFocusedTextEditor() == this;
}

void NoteEditorTextEditor::SetFocus() { adaptor_->SetFocus(); }
bool NoteEditorTextEditor::HasSelection() { return adaptor_->HasSelection(); }
QString NoteEditorTextEditor::GetSelectedText() { return adaptor_->GetSelectedText(); }

QString NoteEditorTextEditor::GetStyleName() { return adaptor_->GetStyleName(); }
void NoteEditorTextEditor::ApplyStyle(const QString& name) { adaptor_->ApplyStyle(name); }

void NoteEditorTextEditor::GetFontFormatting(FontFormatting& formatting) {
  adaptor_->GetFontFormatting(formatting);
}
bool NoteEditorTextEditor::IsCurrentColor(Color color) { return adaptor_->IsCurrentColor(color); }
bool NoteEditorTextEditor::IsCurrentBackgroundColor(Color color) {
  return adaptor_->IsCurrentBackgroundColor(color);
}
void NoteEditorTextEditor::ApplyFontFormatting(const FontFormatting& formatting) {
  adaptor_->ApplyFontFormatting(formatting);
}

}  // namespace Kestrin

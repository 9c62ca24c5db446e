// The note editor pane as a command container: the view routes a command identifier to it while
// the note editor has the focus. It holds the bucket of note editor commands, answers what the
// commands and the view ask (is it active, what is selected), and passes the style and font
// sides through to the pane's editor adaptor, so formatting dialogs and bars work on the note
// text without knowing the adaptor.
#pragma once

#include <string>

#include "base/command_bucket.h"
#include "base/editor_adaptor.h"
#include "sessions/frame_editor.h"

namespace Kestrin {

class View;

class NoteEditorTextEditor : public TextEditor,
                             public CommandBucketHolder,
                             public StyleFormatter,
                             public FontFormatter {
 public:
  // Both are borrowed and outlive the text editor.
  NoteEditorTextEditor(RichEditorAdaptor* adaptor, View* view);
  ~NoteEditorTextEditor() override = default;
  NoteEditorTextEditor(const NoteEditorTextEditor&) = delete;
  NoteEditorTextEditor& operator=(const NoteEditorTextEditor&) = delete;

  // CommandContainer: false, running nothing, for an identifier the bucket does not hold.
  bool Execute(const std::string& id, CommandArgs* args) override;
  CommandState GetState(const std::string& id, CommandArgs* args) override;
  CommandBucket* GetBucket() override { return &bucket_; }
  CommandBucket& GetCommandBucket() { return bucket_; }

  View* GetView() const { return view_; }
  // Whether the view's focused text editor is this one: false while the focus is in a note
  // list, also when the editor shows a note.
  bool IsActive() override;
  void SetFocus() override;
  bool HasSelection() override;
  QString GetSelectedText() override;
  StyleFormatter* GetStyleFormatter() override { return this; }
  FontFormatter* GetFontFormatter() override { return this; }

  QString GetStyleName() override;
  void ApplyStyle(const QString& name) override;
  void GetFontFormatting(FontFormatting& formatting) override;
  bool IsCurrentColor(Color color) override;
  bool IsCurrentBackgroundColor(Color color) override;
  void ApplyFontFormatting(const FontFormatting& formatting) override;

 private:
  CommandBucket bucket_;
  RichEditorAdaptor* adaptor_;
  View* view_;
};

}  // namespace Kestrin

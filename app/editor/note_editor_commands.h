// The note editor's command set: one command object per identifier in the bucket of the view's
// note editor text editor. Every command acts only through the frame's editor adaptor and asks it
// for its state at the moment of the question; none keeps state between calls.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/command.h"
#include "base/command_bucket.h"
#include "base/editor_adaptor.h"
#include "sessions/frame_editor.h"
#include "sessions/note_importers.h"

class QComboBox;
class QWidget;

namespace Kestrin {

class EditorClipboardImporter;
class ViewFrameCore;

class TextEditorCommand : public Command {
 public:
  explicit TextEditorCommand(TextEditor* editor) : editor_(editor) {}

  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QString(); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  TextEditor* GetTextEditor() const { return editor_; }

 private:
  TextEditor* editor_;
};

// The base of the note editor's commands: the frame's adaptor is asked for once, at construction.
class InternalTextEditorCommand : public TextEditorCommand {
 public:
  InternalTextEditorCommand(TextEditor* editor, ViewFrameCore* frame);

 protected:
  RichEditorAdaptor& Adaptor() const { return *adaptor_; }
  ViewFrameCore& Frame() const { return *frame_; }
  bool IsEditable() const { return adaptor_->IsEditable(); }
  bool IsInTable() const { return adaptor_->IsCaretAt(CaretContext::Table); }
  bool IsTableEditing() const { return IsInTable() && IsEditable(); }
  bool IsOnLink() const { return !adaptor_->GetCurrentLink().isEmpty(); }

 private:
  RichEditorAdaptor* adaptor_;
  ViewFrameCore* frame_;
};

// Lets the user pick one character; empty when cancelled. Handed to the editor commands by the
// frame that registers them; without one "Insert.Symbol" stays disabled.
class SymbolPicker {
 public:
  virtual ~SymbolPicker() = default;
  virtual QString PickSymbol(QWidget* owner) = 0;
};
// The program's character picker dialog.
std::unique_ptr<SymbolPicker> MakeProgramSymbolPicker();

// Inserts a document file into the editor as the note's content; the importers bring it and the
// frame hands it to the editor commands. Each answers the number of pictures left out for the
// note's size limit.
enum class DocumentFileKind { Html, Docx, Rtf, Markdown };
class EditorFileImporter {
 public:
  virtual ~EditorFileImporter() = default;
  virtual int InsertDocumentFile(RichEditorAdaptor& editor, const NoteFacade& note,
                                 const QString& notebookFileName, const QString& path,
                                 DocumentFileKind kind) = 0;
  // A picture file stored in the note and inserted at the caret.
  virtual PictureImportResult InsertPictureFile(RichEditorAdaptor& editor, const NoteFacade& note,
                                                const QString& path) = 0;
};

// How "Insert.File" takes a file: by the name for HTML, DOCX and Markdown, by the content for
// RTF; nullopt for a file whose text is inserted as it stands.
std::optional<DocumentFileKind> ClassifyInsertedFile(const QString& path);

// What the frame hands its editor commands, each borrowed for the commands' life. Without a file
// importer "Insert.File" inserts the file's text and "Insert.Picture" the picture as the engine
// reads it; without a clipboard importer "Misc.PasteSpecial" pastes the rich forms as a paste.
struct NoteEditorCommandParts {
  SymbolPicker* symbols = nullptr;
  EditorFileImporter* files = nullptr;
  EditorClipboardImporter* pastes = nullptr;
};

// Adds the 75 commands in their fixed order; returns the identifiers in that order.
std::vector<std::string> RegisterNoteEditorCommands(CommandBucket& bucket, TextEditor* editor,
                                                    ViewFrameCore* frame,
                                                    const NoteEditorCommandParts& parts = {});

// Six capital letters from "A" to "Y" that no name of taken holds.
QString MakeBookmarkName(const std::function<bool(const QString&)>& taken);

}  // namespace Kestrin

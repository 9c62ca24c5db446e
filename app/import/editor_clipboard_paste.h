// The note editor's rich pastes as note content: the clipboard's HTML and RTF converted by the
// note's text importer (pictures become resources of the note, within its size limit), and a
// clipboard picture stored as a resource and inserted at the caret. A view frame hands one to its
// editor adaptor and its editor commands.
#pragma once

#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/note_editor_commands.h"

namespace Kestrin {

class EditorClipboardPaste : public EditorClipboardImporter, public EditorFileImporter {
 public:
  int PasteHtml(RichEditorAdaptor& editor, const NoteFacade& note,
                const QString& notebookFileName) override;
  int PasteRtf(RichEditorAdaptor& editor, const NoteFacade& note,
               const QString& notebookFileName) override;
  int PastePicture(RichEditorAdaptor& editor, const NoteFacade& note) override;
  int InsertDocumentFile(RichEditorAdaptor& editor, const NoteFacade& note,
                         const QString& notebookFileName, const QString& path,
                         DocumentFileKind kind) override;
  PictureImportResult InsertPictureFile(RichEditorAdaptor& editor, const NoteFacade& note,
                                        const QString& path) override;
};

// HTML dropped on the editor, inserted at its caret as the note's text importer converts a paste.
void InsertHtmlIntoEditor(RichEditorAdaptor& editor, const NoteFacade& note,
                          const QString& notebookFileName, const QString& html);

}  // namespace Kestrin

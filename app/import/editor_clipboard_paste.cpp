/*
 * Feeds pasted, dropped or picked content into the note editor. Each entry point wraps the editor
 * in a short-lived target and hands it to a text importer or a picture inserter working for the
 * given note; that object then calls back into the target to do the inserting. The target, reader
 * and importer are locals of one call, so these functions carry nothing over from one paste to the
 * next.
 */
#include "import/editor_clipboard_paste.h"

#include <QImage>

#include "commands/progress_indicators.h"
#include "import/convert/picture_import.h"
#include "import/convert/text_importer.h"
#include "import/rich_doc_reader.h"
#include "sessions/note_importers.h"

namespace Kestrin {
namespace {

// The importers' view of the note editor.
class EditorTarget : public ImportEditorTarget {
 public:
  // Keeps a reference, so the editor must outlive the target.
  explicit EditorTarget(RichEditorAdaptor& editor) : editor_(editor) {}
  // The last three arguments are dropped: the editor gets two empty strings and a null pointer
  // whatever the importer passes.
  QString InsertHtml(const QByteArray& markup, const QString&, const QString&, int) override {
    return editor_.InsertHtml(markup, QString(), QString(), nullptr);
  }
  // Any state other than kCaretInList answers false without asking the editor.
  bool GetState(int state) override {
    return state == kCaretInList && editor_.IsCaretAt(CaretContext::List);
  }
  void InsertPicture(const Graphic& graphic, const QString& uri) override {
    editor_.InsertPicture(graphic.image, uri);
  }

 private:
  RichEditorAdaptor& editor_;
};

}  // namespace

int EditorClipboardPaste::PasteHtml(RichEditorAdaptor& editor, const NoteFacade& note,
                                    const QString& notebookFileName) {
  EditorTarget target(editor);
  RichDocReader reader;
  // Receives the addresses of the note and the reader, so the reader is declared first and
  // destroyed after the importer.
  TextImporter importer(&note, notebookFileName, &reader);
  importer.PasteFromClipboard(target);
  // Read after the paste has run; the importer is new, so the count covers this paste alone.
  return importer.GetSkippedPictureCount();
}

int EditorClipboardPaste::PasteRtf(RichEditorAdaptor& editor, const NoteFacade& note,
                                   const QString& notebookFileName) {
  EditorTarget target(editor);
  RichDocReader reader;
  TextImporter importer(&note, notebookFileName, &reader);
  importer.PasteRtfFromClipboard(target);
  return importer.GetSkippedPictureCount();
}

int EditorClipboardPaste::PastePicture(RichEditorAdaptor& editor, const NoteFacade& note) {
  EditorTarget target(editor);
  PictureInserter inserter(&target, &note);
  // The result shrinks to a count of skipped pictures: 1 for one over the size limit, 0 for every
  // other outcome, so 0 does not prove that a picture went in.
  return inserter.PasteSmartImageFromClipboard() == PictureImportResult::kTooBig ? 1 : 0;
}

void InsertHtmlIntoEditor(RichEditorAdaptor& editor, const NoteFacade& note,
                          const QString& notebookFileName, const QString& html) {
  EditorTarget target(editor);
  RichDocReader reader;
  TextImporter importer(&note, notebookFileName, &reader);
  importer.InsertHtml(target, html, QString());
}

int EditorClipboardPaste::InsertDocumentFile(RichEditorAdaptor& editor, const NoteFacade& note,
                                             const QString& notebookFileName, const QString& path,
                                             DocumentFileKind kind) {
  EditorTarget target(editor);
  RichDocReader reader;
  TextImporter importer(&note, notebookFileName, &reader);
  switch (kind) {
    case DocumentFileKind::Html: {
      // Not passed on; the braces of this case keep it alive until the HTML import returns.
      std::unique_ptr<CancelableProgressIndicator> progress =
          NewDefaultCancelableProgressIndicator();
      importer.InsertHtmlFile(target, path);
      break;
    }
    case DocumentFileKind::Docx:
      importer.InsertDocxFile(target, path);
      break;
    case DocumentFileKind::Rtf:
      importer.InsertRtfFile(target, path);
      break;
    case DocumentFileKind::Markdown:
      importer.InsertMarkdownFile(target, path);
      break;
  }
  return importer.GetSkippedPictureCount();
}

PictureImportResult EditorClipboardPaste::InsertPictureFile(RichEditorAdaptor& editor,
                                                            const NoteFacade& note,
                                                            const QString& path) {
  EditorTarget target(editor);
  PictureInserter inserter(&target, &note);
  return inserter.InsertPictureFile(path);
}

}  // namespace Kestrin

// The editor adaptor over the rich-text engine's editor: the same operations as the browser
// editor's, answered from the engine at the moment of the call. Importers, the text previewer
// and the comment editor drive the engine through it. An owning adaptor frees its editor; a
// borrowing one must not outlive it. UI thread only.
#pragma once

#include <QPointer>
#include <utility>

#include "base/editor_adaptor.h"
#include "editor/editor_dialog_runners.h"
#include "editor/rich_edit.h"

class QMimeData;

namespace Kestrin {

class RichViewEditAdaptor : public RichEditorAdaptor {
 public:
  RichViewEditAdaptor(RichEdit* editor, bool owns);
  ~RichViewEditAdaptor() override;
  RichViewEditAdaptor(const RichViewEditAdaptor&) = delete;
  RichViewEditAdaptor& operator=(const RichViewEditAdaptor&) = delete;

  RichEdit* GetEditor() const { return editor_; }
  // The dialogs of the table and symbol commands; none until handed.
  void SetDialogRunners(EditorDialogRunners dialogs) { dialogs_ = std::move(dialogs); }

  bool CanUndo() override;
  QString GetUndoCaption() override;
  bool CanRedo() override;
  QString GetRedoCaption() override;
  bool CanCut() override;
  bool CanPaste() override;
  bool CanDelete() override;
  bool CanSelectAll() override;
  bool IsEditable() override;
  bool IsModified() override;
  bool IsFocused() override;
  void SetEditable(bool editable) override;
  void SetFocus() override;
  bool HasContent() override;
  bool HasSelection() override;
  // Line breaks count as two characters.
  int32_t GetSelStart() override;
  QString GetSelectedText() override;
  QString GetText() override;
  void InsertText(const QString& text) override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void DeleteSelection() override;
  void SelectAll() override;
  void Clear() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  void SetModified(bool modified) override;
  void SetCheckSpellingAsYouType(bool on) override;
  int32_t GetEditorKind() override { return kRichViewEditorKind; }
  bool LoadFromStream(QIODevice& stream) override;
  bool IsCaretAt(CaretContext context) override;
  void MoveCaretTo(int32_t target) override;
  bool IsMultiLineSelection() override;
  void SelectCurrentWord() override;
  void ScrollToSelection() override;
  void PasteFromClipboard(const NoteFacade& note, const QString& notebookFileName,
                          CancelableProgressIndicator* progress) override;
  void PasteText(int32_t mode) override;
  void PasteRtf(const QString& notebookFileName) override;
  void PasteHtml(const QString& notebookFileName, CancelableProgressIndicator* progress) override;
  bool PasteBitmap() override;
  bool PasteMetafile() override;
  void InsertSymbol() override;
  QString InsertHtml(const QByteArray& html, const QString& sourceUrl,
                     const QString& notebookFileName,
                     CancelableProgressIndicator* progress) override;
  // Clipboard HTML as HTML, falling back to its RTF and then its text.
  QString InsertClipboardHtml(const QByteArray& html, const QString& sourceUrl,
                              const QString& notebookFileName,
                              CancelableProgressIndicator* progress) override;
  void InsertTextFromStream(QIODevice& stream) override;
  bool InsertRtfFromStream(QIODevice& stream, const QString& notebookFileName) override;
  void InsertTextFile(const QString& fileName) override;
  bool InsertRtfFile(const QString& fileName, const QString& notebookFileName) override;
  bool InsertDocxFile(const QString& fileName, const QString& notebookFileName) override;
  QString InsertHtmlFile(const QString& fileName, const QString& notebookFileName,
                         CancelableProgressIndicator* progress) override;
  bool InsertRvfFile(const QString& fileName) override;
  void LoadTextFromStream(QIODevice& stream) override;
  bool LoadRtfFromStream(QIODevice& stream, const QString& notebookFileName) override;
  void LoadRvfFromStream(QIODevice& stream, const QString& notebookFileName) override;
  void SaveTextFile(const QString& fileName) override;
  void SaveRtfFile(const QString& fileName, const QString& notebookFileName) override;
  void SaveHtml(const QString& fileName, const QString& title, const QString& imagesPrefix,
                const QString& notebookFileName) override;
  void SaveTextToStream(QIODevice& stream) override;
  void SaveRtfToStream(QIODevice& stream, const QString& notebookFileName) override;
  bool FindText(const QString& text, bool wholeWord, bool matchCase, bool forward) override;
  // One undo step; the selection is kept.
  int32_t ReplaceAll(const QString& text, const QString& replacement, bool wholeWord,
                     bool matchCase, bool forward) override;

  QString GetStyleName() override;
  void ApplyStyle(const QString& name) override;
  void GetFontFormatting(FontFormatting& formatting) override;
  void ApplyFontFormatting(const FontFormatting& formatting) override;
  void GetParagraphFormatting(ParagraphFormatting& formatting) override;
  void ApplyParagraphFormatting(const ParagraphFormatting& formatting) override;
  void ClearFormatting() override;
  bool IncreaseIndent(int32_t step) override;
  bool DecreaseIndent(int32_t step) override;
  bool IncreaseFirstIndent(int32_t step) override;
  bool DecreaseFirstIndent(int32_t step) override;

  bool IsCaretInLinkText() override;
  QString GetCurrentLink() override;
  QString GetCurrentLinkCaption() override;
  void ReservedLinkOperation() override {}
  void SelectCurrentLink() override;
  void InsertLink(const QString& caption, const QString& url) override;
  void InsertOrUpdateLink(const QString& caption, const QString& url) override;
  void InsertSourceUrl(const QString& label, const QString& url) override;
  void RemoveCurrentLink() override;

  void InsertPicture(const QImage& picture, const QString& url) override;
  void InsertPictureFromFile(const QString& fileName) override;
  bool IsPictureResized() override;
  QString GetPictureFileExt() override;
  void FitPictureToWidth() override;
  void ResetCurrentPicture() override;
  void SaveCurrentPictureTo(const QString& fileName) override;

  void ToggleUnorderedList() override;
  void ToggleOrderedList() override;
  void RemoveList() override;

  bool CanMergeCells() override;
  void SelectTable() override;
  void SelectTableColumn() override;
  void SelectTableRow() override;
  bool HasCellsVerticalAlignment(int32_t alignment) override;
  bool IsTableAutoFit() override;
  void InsertTable(int32_t rows, int32_t columns, bool autoFit, int32_t columnWidth) override;
  void InsertColumnsRight() override;
  void InsertColumnsLeft() override;
  void InsertRowsAbove() override;
  void InsertRowsBelow() override;
  void SetCellsColor(Color color) override;
  void SetCellsVerticalAlignment(int32_t alignment) override;
  void DeleteTable() override;
  void DeleteTableColumns() override;
  void DeleteTableRows() override;
  void ToggleTableAutoFit() override;
  void MergeCells() override;
  void SplitCells() override;
  void ShowTableProperties() override;

  void InsertHorizontalLine() override;
  QString GetCurrentBookmark() override;
  void InsertBookmark(const QString& name) override;
  void RemoveCurrentBookmark() override;
  void ScrollToBookmark(const QString& name) override;
  void InsertControl(QWidget& control) override;
  void TogglePageBreak() override;

 private:
  EditorDialogRunners dialogs_;
  // The engine's document with the widget's caret taken over; Show gives it back.
  RichDoc& Doc();
  void Show();
  // Builds content in a scratch document over a copy of the sheet and inserts it as one edit.
  void InsertThroughScratch(const std::function<void(RichDoc& scratch)>& build,
                            bool takeCaretStyles);

  QPointer<RichEdit> editor_;
  bool owns_;
  int updateDepth_ = 0;
};

// Whether the live spelling marks the word at the caret of the engine's editor.
bool IsCaretOnMisspelling(RichEdit& editor);
// One search from the caret with the options; the hit becomes the selection. False on none.
bool SearchRichViewText(RichDoc& doc, const QString& text, QTextDocument::FindFlags options);

}  // namespace Kestrin

// The rich editor over the note editor page in the browser. The page keeps the document; the
// adaptor keeps the state the page reported last (formatting at the caret, what the caret is in,
// undo and selection flags), answers every query from it at once, and turns every action into a
// script statement for the page that returns at once. The effect shows in the page's next reports.
//
// Reports arrive as events on a receiver object of the adaptor's own, registered with the page's
// bridge: "/font", "/paragraph" and "/caret" replace their state (fields not reported go back to
// their reset values), "/change" and "/selection" change only the keys they carry. Nothing is
// told about a report; callers read the state when they need it.
//
// Pastes pick the clipboard's format in this order: HTML, RTF, plain text, a PNG or JPEG picture.
// The HTML and RTF go to the installed clipboard importer (the note's own importer, which turns
// pictures into note resources); without one they reach the page as HTML, which the page cleans
// like every insertion. The program's private "Kestrin:*" formats are never pasted as content.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "base/editor_adaptor.h"
#include "editor/editor_bridge.h"
#include "editor/editor_dialog_runners.h"

class QMimeData;
class QWebEngineView;

namespace Kestrin {

// Colours of the caret report that no reported colour can take; only the table dialog reads them.
inline constexpr uint32_t kColorNotReported = 0xFF00000F;
inline constexpr uint32_t kColorAutomatic = 0xFF000009;
// The mixed state of the selected rows' height and the selected columns' width.
inline constexpr double kMixedTableValue = -1;

struct CaretState {
  // 0 text, 1 picture, 2 horizontal line, 3 page break, 4 code snippet.
  int objectType = 0;
  // 0 none, 1 unordered, 2 ordered.
  int listType = 0;
  bool inTable = false;
  double tableWidth = 0;
  bool tableWidthInPoints = false;
  double tableHeight = 0;
  // 1 left, 2 center, 3 right.
  int tableAlignment = 1;
  double tableLeftIndent = 0;
  Color tableBorderColor{kColorNotReported};
  double tableBorderWidth = -1;
  int selectionStartColumn = -1;
  int selectionEndColumn = -1;
  int selectionStartRow = -1;
  int selectionEndRow = -1;
  double selectedRowsHeight = 0;
  double selectedColumnsWidth = 0;
  bool selectedColumnsWidthInPoints = false;
  bool tableBestFit = false;
  Color cellsColor{kColorNotReported};
  // 0 not reported, 1 top, 2 middle, 3 bottom.
  int cellsVerticalAlignment = 0;
  double cellsVerticalPadding = -1;
  double cellsHorizontalPadding = -1;
  bool isLink = false;
  QString currentLink;
  QString currentLinkCaption;
  bool pictureResized = false;
  QString pictureFileName;
  QString pictureFileExt;
  QString bookmark;
};

// What pastes rich clipboard content into the editor as the note's own content. The importers
// bring it; the adaptor borrows it from whoever made the adaptor.
class EditorClipboardImporter {
 public:
  virtual ~EditorClipboardImporter() = default;
  // The clipboard's HTML or RTF at the editor's caret; the number of pictures left out for the
  // note's size limit.
  virtual int PasteHtml(RichEditorAdaptor& editor, const NoteFacade& note,
                        const QString& notebookFileName) = 0;
  virtual int PasteRtf(RichEditorAdaptor& editor, const NoteFacade& note,
                       const QString& notebookFileName) = 0;
  // The clipboard's picture as a resource of the note; 1 when it exceeds the room per note.
  virtual int PastePicture(RichEditorAdaptor& editor, const NoteFacade& note) = 0;
};

// Tells the user that pictures were left out (or that one was too large); nothing without one.
using SkippedPicturesReporter = std::function<void(int count)>;

// The longest the adaptor waits for the page's answer to a replace-all.
inline constexpr int kEditorAnswerTimeoutMs = 30000;

class ChromiumRichEditorAdaptor : public RichEditorAdaptor {
 public:
  // The browser shows the editor page, whose bridge the adaptor takes its reports from. A paste
  // that left pictures out is told through the reporter.
  explicit ChromiumRichEditorAdaptor(QWebEngineView* browser,
                                     SkippedPicturesReporter reportSkippedPictures = {});
  ~ChromiumRichEditorAdaptor() override;
  ChromiumRichEditorAdaptor(const ChromiumRichEditorAdaptor&) = delete;
  ChromiumRichEditorAdaptor& operator=(const ChromiumRichEditorAdaptor&) = delete;
  // The dialog of the table properties command; none until handed (the page splits cells and
  // picks symbols itself).
  void SetDialogRunners(EditorDialogRunners dialogs) { dialogs_ = std::move(dialogs); }
  // Borrowed; without one a pasted HTML goes in as the engine reads it and RTF not at all.
  void SetClipboardImporter(EditorClipboardImporter* importer) { clipboardImporter_ = importer; }

  // Registers with the page's bridge again, after the browser got another page.
  void AttachToPage();
  // Called on "/save-picture": the file name stored for the id, forgotten; empty for an id that
  // is not pending.
  QString TakePictureFileName(const QString& id);
  void HandleReport(const EditorReport& report);
  const CaretState& GetCaretState() const { return caret_; }

  // PlainEditorAdaptor.
  bool CanUndo() override { return canUndo_; }
  bool CanRedo() override { return canRedo_; }
  bool CanCut() override { return editable_ && hasSelection_; }
  bool CanPaste() override;
  bool CanDelete() override { return editable_ && hasSelection_; }
  bool CanSelectAll() override { return true; }
  bool IsEditable() override { return editable_; }
  bool IsModified() override { return modified_; }
  bool IsFocused() override;
  void SetEditable(bool editable) override;
  void SetFocus() override;
  bool HasContent() override { return hasContent_; }
  bool HasSelection() override { return hasSelection_; }
  QString GetSelectedText() override { return selectedText_; }
  void InsertText(const QString& text) override;
  void Undo() override;
  void UndoAndWait() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void DeleteSelection() override;
  void SelectAll() override;
  void Clear() override;
  void AddWordToDictionary(const QString& word) override;
  void ReplaceMisspelling(const QString& word) override;

  // StyleFormatter, FontFormatter, ParagraphFormatter.
  QString GetStyleName() override { return styleName_; }
  void ApplyStyle(const QString& name) override;
  void GetFontFormatting(FontFormatting& formatting) override;
  void ApplyFontFormatting(const FontFormatting& formatting) override;
  void GetParagraphFormatting(ParagraphFormatting& formatting) override;
  void ApplyParagraphFormatting(const ParagraphFormatting& formatting) override;

  // RichEditorAdaptor.
  void SetModified(bool modified) override;
  void SetCheckSpellingAsYouType(bool on) override;
  int32_t GetEditorKind() override { return kBrowserEditorKind; }
  bool IsCaretAt(CaretContext context) override;
  void MoveCaretTo(int32_t target) override;
  void SelectCurrentWord() override;
  void ScrollToSelection() override;
  void ScrollToFirstMarkedText() override;
  void PasteFromClipboard(const NoteFacade& note, const QString& notebookFileName,
                          CancelableProgressIndicator* progress) override;
  void PasteText(int32_t mode) override;
  QString InsertHtml(const QByteArray& html, const QString& sourceUrl,
                     const QString& notebookFileName,
                     CancelableProgressIndicator* progress) override;
  void InsertTextFromStream(QIODevice& stream) override;
  void InsertTextFile(const QString& fileName) override;
  bool FindText(const QString& text, bool wholeWord, bool matchCase, bool forward) override;
  void FindAll(const std::vector<SearchPhrase>& phrases) override;
  int32_t ReplaceAll(const QString& text, const QString& replacement, bool wholeWord,
                     bool matchCase, bool forward) override;
  void ClearFormatting() override;
  bool IncreaseIndent(int32_t step) override;
  bool DecreaseIndent(int32_t step) override;
  QString GetCurrentLink() override { return caret_.currentLink; }
  QString GetCurrentLinkCaption() override { return caret_.currentLinkCaption; }
  void InitLinkInsert() override;
  void InsertLink(const QString& caption, const QString& url) override;
  void InsertOrUpdateLink(const QString& caption, const QString& url) override;
  void InsertSourceUrl(const QString& label, const QString& url) override;
  void RemoveCurrentLink() override;
  void InsertPicture(const QImage& picture, const QString& url) override;
  void InsertPictureFromFile(const QString& fileName) override;
  bool IsPictureResized() override { return caret_.pictureResized; }
  QString GetPictureFileName() override { return caret_.pictureFileName; }
  QString GetPictureFileExt() override { return caret_.pictureFileExt; }
  void FitPictureToWidth() override {}
  void ResetCurrentPicture() override;
  void SaveCurrentPictureTo(const QString& fileName) override;
  void ToggleUnorderedList() override;
  void ToggleOrderedList() override;
  void RemoveList() override;
  bool CanMergeCells() override { return canMergeCells_; }
  void SelectTable() override;
  void SelectTableColumn() override;
  void SelectTableRow() override;
  bool HasCellsVerticalAlignment(int32_t alignment) override {
    return alignment == caret_.cellsVerticalAlignment;
  }
  bool IsTableAutoFit() override { return caret_.tableBestFit; }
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
  void InsertCheckbox() override;
  QString GetCodeSnippetLanguage() override { return codeSnippetLanguage_; }
  void InitInsertCodeSnippetFromSelection() override;
  void InsertOrUpdateCodeSnippet(const QString& language, const QString& code) override;
  void EditCodeSnippet() override;
  void ExportCodeSnippet() override;
  void ConvertCodeSnippetToText() override;
  QString GetCurrentBookmark() override { return caret_.bookmark; }
  void InsertBookmark(const QString& name) override;
  void RemoveCurrentBookmark() override;
  void ScrollToBookmark(const QString& name) override;
  void TogglePageBreak() override;
  void ScrollToXpath(const QString& xpath) override;
  void CollectAndSendHeadings() override;

 protected:
  // Runs in the page's main frame without waiting; dropped while there is no page.
  virtual void ExecuteScript(const QString& script);
  // Runs and waits, handling events, for the statement's value; invalid without a page or when
  // no answer came in time.
  virtual QVariant EvaluateScript(const QString& script, int timeoutMs);
  // The clipboard's content now; null without one.
  virtual const QMimeData* ClipboardData();
  // Sleeps between clipboard attempts.
  virtual void WaitBeforeRetry(int milliseconds);

 private:
  class ReportWindow;

  EditorDialogRunners dialogs_;
  EditorClipboardImporter* clipboardImporter_ = nullptr;

  void RunChangeTransaction(const QString& statements);
  void HandleFont(const QueryPairs& pairs);
  void HandleParagraph(const QueryPairs& pairs);
  void HandleCaret(const QueryPairs& pairs);
  void HandleChange(const QueryPairs& pairs);
  void HandleSelection(const QueryPairs& pairs);
  void InsertCodeHtml(const QString& text);

  QPointer<QWebEngineView> browser_;
  std::unique_ptr<ReportWindow> reportWindow_;
  SkippedPicturesReporter reportSkippedPictures_;
  std::map<QString, QString> pictureTargets_;
  bool editable_ = true;
  bool hasSelection_ = false;
  QString selectedText_;
  bool hasContent_ = false;
  bool canUndo_ = false;
  bool canRedo_ = false;
  bool modified_ = false;
  bool canMergeCells_ = false;
  QString codeSnippetLanguage_;
  QString styleName_;
  FontFormatting font_;
  ParagraphFormatting paragraph_;
  CaretState caret_;
};

}  // namespace Kestrin

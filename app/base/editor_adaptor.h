// The one interface through which panes, commands, dialogs, importers and printing drive an
// editor, without knowing which editor it is.
//
// Every operation has a default here, and the defaults are the contract: a query that an editor
// cannot answer gives false, 0 or an empty text, and an action that it cannot perform raises
// NotImplementedException. Callers ask the query first and call the action only when it allows.
// The adaptor keeps no reference to an argument after a call; pictures, streams and controls
// stay the caller's, except the control given to InsertControl, which the editor adopts.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/font_formatting.h"

class QIODevice;
class QImage;
class QWidget;

namespace Kestrin {

class CancelableProgressIndicator;
class NoteFacade;

// What IsCaretAt asks about.
enum class CaretContext : int32_t {
  Text = 0,
  Picture = 1,
  Table = 2,
  HorizontalLine = 3,
  PageBreak = 4,
  Link = 5,
  // No selection, the caret at the start of a link or right in front of one.
  BeforeLink = 6,
  // No selection, the caret at the end of a link.
  AfterLink = 7,
  List = 8,
  UnorderedList = 9,
  OrderedList = 10,
  Misspelling = 11,
  Bookmark = 12,
  CodeSnippet = 13,
  LineStart = 14,
  ParagraphStart = 15,
};

// Targets of MoveCaretTo; any other value raises NotImplementedException.
inline constexpr int32_t kCaretToDocumentStart = 0;
inline constexpr int32_t kCaretToDocumentEnd = 1;

// Vertical alignment of table cells.
inline constexpr int32_t kCellAlignTop = 1;
inline constexpr int32_t kCellAlignMiddle = 2;
inline constexpr int32_t kCellAlignBottom = 3;

// GetEditorKind.
inline constexpr int32_t kRichViewEditorKind = 1;
inline constexpr int32_t kBrowserEditorKind = 2;

// One phrase of a search query as the search service extracts it, for FindAll.
struct SearchPhrase {
  enum class Kind : int32_t { Regular = 0, Postfixed = 1, Prefixed = 2, Both = 3 };
  QString text;
  Kind kind = Kind::Regular;
};

class PlainEditorAdaptor {
 public:
  virtual ~PlainEditorAdaptor() = default;
  virtual bool CanUndo();
  // The menu caption of the undo command: "&Undo".
  virtual QString GetUndoCaption();
  virtual bool CanRedo();
  virtual QString GetRedoCaption();
  virtual bool CanCut();
  virtual bool CanCopy();
  virtual bool CanPaste();
  // Whether the selection can be deleted.
  virtual bool CanDelete();
  virtual bool CanSelectAll();
  virtual bool IsEditable();
  virtual bool IsModified();
  virtual bool IsFocused();
  virtual void SetEditable(bool editable);
  // Focuses the editor when it is visible.
  virtual void SetFocus();
  virtual bool HasContent();
  virtual bool HasSelection();
  // The caret position.
  virtual int32_t GetSelStart();
  virtual QString GetSelectedText();
  virtual QString GetText();
  // Plain text at the caret, replacing the selection.
  virtual void InsertText(const QString& text);
  virtual void Undo();
  // The same, returning once the editor has done it: keys waiting meanwhile come after it.
  virtual void UndoAndWait() { Undo(); }
  virtual void Redo();
  virtual void Cut();
  virtual void Copy();
  // The editor's own plain paste.
  virtual void Paste();
  virtual void DeleteSelection();
  virtual void SelectAll();
  // Empties the document.
  virtual void Clear();
  virtual void AddWordToDictionary(const QString& word);
  // Replaces the misspelled word at the caret.
  virtual void ReplaceMisspelling(const QString& word);
  // Editor client coordinates to screen coordinates; unchanged by default.
  virtual QPoint ClientToScreen(const QPoint& point);
};

// Texts that go to or come from the clipboard or the HTML importers as bytes are UTF-8.
class RichEditorAdaptor : public PlainEditorAdaptor,
                          public StyleFormatter,
                          public FontFormatter,
                          public ParagraphFormatter {
 public:
  // Suspends repainting until EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual void SetModified(bool modified);
  virtual void SetCheckSpellingAsYouType(bool on);
  // kRichViewEditorKind or kBrowserEditorKind.
  virtual int32_t GetEditorKind();
  // Replaces the document with the editor's own document format.
  virtual bool LoadFromStream(QIODevice& stream);
  virtual bool IsCaretAt(CaretContext context);
  virtual void MoveCaretTo(int32_t target);
  // The selection spans more than one line.
  virtual bool IsMultiLineSelection();
  virtual void SelectCurrentWord();
  virtual void ScrollToSelection();
  // Scrolls to the first text that FindAll marked.
  virtual void ScrollToFirstMarkedText();
  // The paste command's paste, which picks the clipboard format to use.
  virtual void PasteFromClipboard(const NoteFacade& note, const QString& notebookFileName,
                                  CancelableProgressIndicator* progress);
  // Clipboard text as plain text; mode 1 takes the formatting at the caret.
  virtual void PasteText(int32_t mode);
  virtual void PasteRtf(const QString& notebookFileName);
  virtual void PasteHtml(const QString& notebookFileName, CancelableProgressIndicator* progress);
  virtual bool PasteBitmap();
  virtual bool PasteMetafile();
  // Lets the user pick a character and inserts it.
  virtual void InsertSymbol();
  // The title of the inserted HTML document.
  virtual QString InsertHtml(const QByteArray& html, const QString& sourceUrl,
                             const QString& notebookFileName,
                             CancelableProgressIndicator* progress);
  virtual QString InsertClipboardHtml(const QByteArray& html, const QString& sourceUrl,
                                      const QString& notebookFileName,
                                      CancelableProgressIndicator* progress);
  // Text lines at the caret.
  virtual void InsertTextFromStream(QIODevice& stream);
  virtual bool InsertRtfFromStream(QIODevice& stream, const QString& notebookFileName);
  virtual void InsertTextFile(const QString& fileName);
  virtual bool InsertRtfFile(const QString& fileName, const QString& notebookFileName);
  // No editor implements it and nobody calls it.
  virtual int32_t ReservedImportOperation();
  virtual bool InsertDocxFile(const QString& fileName, const QString& notebookFileName);
  // The document title.
  virtual QString InsertHtmlFile(const QString& fileName, const QString& notebookFileName,
                                 CancelableProgressIndicator* progress);
  virtual bool InsertRvfFile(const QString& fileName);
  // Text lines straight into this editor.
  virtual void LoadTextFromStream(QIODevice& stream);
  virtual bool LoadRtfFromStream(QIODevice& stream, const QString& notebookFileName);
  virtual void LoadRvfFromStream(QIODevice& stream, const QString& notebookFileName);
  virtual void SaveTextFile(const QString& fileName);
  virtual void SaveRtfFile(const QString& fileName, const QString& notebookFileName);
  virtual void SaveHtml(const QString& fileName, const QString& title, const QString& imagesPrefix,
                        const QString& notebookFileName);
  // The whole text as UTF-8.
  virtual void SaveTextToStream(QIODevice& stream);
  virtual void SaveRtfToStream(QIODevice& stream, const QString& notebookFileName);
  // Selects the next hit.
  virtual bool FindText(const QString& text, bool wholeWord, bool matchCase, bool forward);
  // Marks every hit of the phrases.
  virtual void FindAll(const std::vector<SearchPhrase>& phrases);
  // The number of replacements, or -1 when the editor does not count them.
  virtual int32_t ReplaceAll(const QString& text, const QString& replacement, bool wholeWord,
                             bool matchCase, bool forward);
  // The text style at the caret; the same answer as through StyleFormatter.
  QString GetStyleName() override;
  virtual void ClearFormatting();
  // In a list: one level deeper.
  virtual bool IncreaseIndent(int32_t step);
  virtual bool DecreaseIndent(int32_t step);
  // The first-line indent at a paragraph start, else as IncreaseIndent.
  virtual bool IncreaseFirstIndent(int32_t step);
  virtual bool DecreaseFirstIndent(int32_t step);
  virtual bool IsCaretInLinkText();
  // Target and text of the link at the caret.
  virtual QString GetCurrentLink();
  virtual QString GetCurrentLinkCaption();
  // No editor performs it.
  virtual void ReservedLinkOperation();
  virtual void SelectCurrentLink();
  // The editor answers later with a request for the link dialog.
  virtual void InitLinkInsert();
  virtual void InsertLink(const QString& caption, const QString& url);
  // Replaces the link at the caret, else inserts one.
  virtual void InsertOrUpdateLink(const QString& caption, const QString& url);
  // The "From" line of a clipped page.
  virtual void InsertSourceUrl(const QString& label, const QString& url);
  virtual void RemoveCurrentLink();
  virtual void InsertPicture(const QImage& picture, const QString& url);
  virtual void InsertPictureFromFile(const QString& fileName);
  // The picture at the caret is shown at another size than its own.
  virtual bool IsPictureResized();
  virtual QString GetPictureFileName();
  virtual QString GetPictureFileExt();
  virtual void FitPictureToWidth();
  virtual void ResetCurrentPicture();
  virtual void SaveCurrentPictureTo(const QString& fileName);
  virtual void ToggleUnorderedList();
  virtual void ToggleOrderedList();
  virtual void RemoveList();
  virtual bool CanMergeCells();
  virtual void SelectTable();
  virtual void SelectTableColumn();
  virtual void SelectTableRow();
  // kCellAlignTop, kCellAlignMiddle or kCellAlignBottom.
  virtual bool HasCellsVerticalAlignment(int32_t alignment);
  virtual bool IsTableAutoFit();
  virtual void InsertTable(int32_t rows, int32_t columns, bool autoFit, int32_t columnWidth);
  virtual void InsertColumnsRight();
  virtual void InsertColumnsLeft();
  virtual void InsertRowsAbove();
  virtual void InsertRowsBelow();
  // Color::kNone removes the background.
  virtual void SetCellsColor(Color color);
  virtual void SetCellsVerticalAlignment(int32_t alignment);
  virtual void DeleteTable();
  virtual void DeleteTableColumns();
  virtual void DeleteTableRows();
  virtual void ToggleTableAutoFit();
  virtual void MergeCells();
  virtual void SplitCells();
  virtual void ShowTableProperties();
  virtual void InsertHorizontalLine();
  virtual void InsertCheckbox();
  virtual QString GetCodeSnippetLanguage();
  // The editor answers later with the selected text for the code snippet dialog.
  virtual void InitInsertCodeSnippetFromSelection();
  virtual void InsertOrUpdateCodeSnippet(const QString& language, const QString& code);
  // The editor answers later with the code of the snippet at the caret.
  virtual void EditCodeSnippet();
  virtual void ExportCodeSnippet();
  virtual void ConvertCodeSnippetToText();
  virtual QString GetCurrentBookmark();
  virtual void InsertBookmark(const QString& name);
  virtual void RemoveCurrentBookmark();
  // Scrolls to the bookmark and puts the caret there.
  virtual void ScrollToBookmark(const QString& name);
  // Embeds a resizable control at the caret; the editor becomes its parent.
  virtual void InsertControl(QWidget& control);
  virtual void TogglePageBreak();
  virtual void ScrollToXpath(const QString& xpath);
  // The editor reports the document's headings to the host.
  virtual void CollectAndSendHeadings();
};

}  // namespace Kestrin

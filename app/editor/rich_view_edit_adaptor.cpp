/*
 * Carries out editing commands and queries on a rich text widget by handing them to its document
 * and to free functions for formatting, tables, pictures and import. The widget and the document
 * each have a caret, so a command calls Doc(), which takes over the widget's caret, then works on
 * the document's caret, and finally calls Show() to bring the result back to the widget. Pasted
 * plain text, text streams and source lines are first built in a scratch document and then copied
 * in as one edit. Changes made here directly are grouped between BeginEdit and EndEdit, whose kind
 * later picks the undo caption.
 */
#include "editor/rich_view_edit_adaptor.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "editor/rich_doc_formatting.h"
#include "editor/rich_doc_io.h"
#include "editor/rich_doc_pictures.h"
#include "editor/rich_doc_tables.h"
#include "editor/rich_formatting.h"
#include "editor/rich_html_import.h"
#include "editor/rich_spelling.h"
#include "editor/rich_text_io.h"
#include "editor/rich_utils.h"
#include "editor/split_cells_dialog.h"
#include "editor/symbol_picker.h"
#include "editor/table_properties.h"
#include "platform/res_string.h"
#include "settings/options.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

// The engine's own clipboard format.
const QString kRichClipboardType = QStringLiteral("application/x-kestrin-rich-text");

// The kind texts carry a translator context before U+0004.
QString WithoutContext(const QString& text) { return text.section(QChar(4), -1); }

// Kinds without a text of their own, such as Custom or ModifyItem, give an empty string, which
// Caption takes as the sign to use the bare caption.
QString KindText(RichUndoKind kind) {
  switch (kind) {
    case RichUndoKind::Delete:
      return WithoutContext(LoadResString(Reconst::UndoActionDelete));
    case RichUndoKind::Paste:
      return WithoutContext(LoadResString(Reconst::UndoActionPaste));
    case RichUndoKind::Typing:
      return WithoutContext(LoadResString(Reconst::UndoActionTyping));
    case RichUndoKind::Format:
      return WithoutContext(LoadResString(Reconst::UndoActionFormatting));
    default:
      return QString();
  }
}

// The item whose bookmark the caret is on: its own item, or the one starting right at it.
std::optional<RichItem> BookmarkItem(const RichDoc& doc) {
  const RichCaretItem at = CurrentRichItem(doc);
  const RichItem* item = at.Item();
  if (item == nullptr) return std::nullopt;
  // Returned by value, so the caller's item does not depend on the local list it was found in.
  if (!item->bookmark.isEmpty()) return *item;
  const size_t next = size_t(at.index + 1);
  if (next < at.items.size() && at.items[next].start == doc.Caret().position() &&
      !at.items[next].bookmark.isEmpty())
    return at.items[next];
  return std::nullopt;
}

// A Typing edit puts its action text into the second resource; a Custom edit, as made by
// ReplaceAll, has no action text and gets the first resource unchanged.
QString Caption(RichUndoKind kind, const ResStringRec& bare, const ResStringRec& withAction) {
  const QString action = KindText(kind);
  if (action.isEmpty()) return LoadResString(bare);
  return FormatText(LoadResString(withAction), {action});
}

// A file that cannot be opened for whatever reason is reported with the same exception; an empty
// file gives empty bytes.
QByteArray ReadFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  return file.readAll();
}

// Existing content is replaced. A write that takes fewer bytes than given is treated like a failed
// open and throws with Qt's error text.
void WriteFile(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw RuntimeException(file.errorString());
}

// A process-wide dictionary for live spelling, opened on first use.
const SpellChecker* LiveSpellChecker() {
  // The initialiser runs once, with the system locale tried before US English. A null result is
  // kept as well, so when neither dictionary opens, the search is not repeated while the process
  // lives.
  static std::unique_ptr<SpellChecker> checker = [] {
    QString language = QLocale::system().name();
    std::unique_ptr<SpellChecker> found = OpenSystemDictionary(language);
    if (!found) found = OpenSystemDictionary(QStringLiteral("en_US"));
    return found;
  }();
  return checker.get();
}

// The highlighter is kept as a child object of the editor, so its presence there is the on or off
// state of live spelling and no separate flag has to be kept in step.
SpellHighlighter* HighlighterOf(RichEdit& editor) { return editor.findChild<SpellHighlighter*>(); }

}  // namespace

// Without a highlighter the answer is false. The place comes from the widget's own cursor, as a
// block and a position inside that block.
bool IsCaretOnMisspelling(RichEdit& editor) {
  if (HighlighterOf(editor) == nullptr) return false;
  const QTextCursor cursor = editor.textCursor();
  return SpellHighlighter::IsMisspelledAt(cursor.block(), cursor.positionInBlock());
}

// With owns set, the destructor deletes the editor; otherwise someone else has to keep it alive
// while the adaptor is used, since most methods use it without a null check.
RichViewEditAdaptor::RichViewEditAdaptor(RichEdit* editor, bool owns)
    : editor_(editor), owns_(owns) {}

RichViewEditAdaptor::~RichViewEditAdaptor() {
  // The editor's document and style sheet go with it.
  if (owns_ && editor_ != nullptr) delete editor_.data();
}

// Commands that depend on the caret or the selection must get the document here and not through
// editor_->Doc(), which would leave the document's caret wherever the last command put it.
RichDoc& RichViewEditAdaptor::Doc() {
  editor_->TakeCaret();
  return editor_->Doc();
}

// The other half of Doc(): a command that moved the document's caret or changed its text calls
// this last, so that the widget follows.
void RichViewEditAdaptor::Show() { editor_->ShowCaret(); }

bool RichViewEditAdaptor::CanUndo() { return Doc().UndoKind() != RichUndoKind::None; }
QString RichViewEditAdaptor::GetUndoCaption() {
  return Caption(Doc().UndoKind(), Reconst::UndoCaption, Reconst::UndoActionCaption);
}
bool RichViewEditAdaptor::CanRedo() { return Doc().RedoKind() != RichUndoKind::None; }
QString RichViewEditAdaptor::GetRedoCaption() {
  return Caption(Doc().RedoKind(), Reconst::RedoCaption, Reconst::RedoActionCaption);
}
bool RichViewEditAdaptor::CanCut() { return !editor_->isReadOnly() && HasSelection(); }
bool RichViewEditAdaptor::CanPaste() { return IsEditable() && editor_->canPaste(); }
bool RichViewEditAdaptor::CanDelete() { return IsEditable() && HasSelection(); }
bool RichViewEditAdaptor::CanSelectAll() { return HasContent(); }
bool RichViewEditAdaptor::IsEditable() { return !editor_->isReadOnly(); }
bool RichViewEditAdaptor::IsModified() { return editor_->document()->isModified(); }
bool RichViewEditAdaptor::IsFocused() {
  return editor_->isEnabled() && editor_->focusPolicy() != Qt::NoFocus;
}
void RichViewEditAdaptor::SetEditable(bool editable) { editor_->setReadOnly(!editable); }
// Qt remembers a focus request for a hidden widget and grants it when the widget is shown; the
// check drops such a request instead.
void RichViewEditAdaptor::SetFocus() {
  if (editor_->isVisible()) editor_->setFocus();
}
bool RichViewEditAdaptor::HasContent() { return editor_->Doc().HasContent(); }
bool RichViewEditAdaptor::HasSelection() { return editor_->textCursor().hasSelection(); }

int32_t RichViewEditAdaptor::GetSelStart() {
  const QTextCursor cursor = editor_->textCursor();
  const int start = cursor.selectionStart();
  const QTextDocument& document = *editor_->document();
  // Paragraph ends and line breaks count as two characters each.
  int position = start;
  const QTextBlock at = document.findBlock(start);
  // Qt counts a paragraph end as one character, so each paragraph before the selection adds one
  // more. With paragraphs "ab" and "cd" and the caret before "d", Qt's position is 4 and the
  // answer 5.
  for (QTextBlock block = document.begin(); block.isValid() && block != at; block = block.next())
    ++position;
  const QString before = at.text().left(start - at.position());
  position += int(before.count(QChar(0x2028)));
  return position;
}

QString RichViewEditAdaptor::GetSelectedText() {
  // The cursor's own selectedText would separate paragraphs with U+2029; going through a fragment
  // gives ordinary line feeds.
  return QTextDocumentFragment(editor_->textCursor()).toPlainText();
}

QString RichViewEditAdaptor::GetText() { return editor_->Doc().PlainText(); }

void RichViewEditAdaptor::InsertText(const QString& text) {
  Doc().InsertText(text);
  Show();
}

void RichViewEditAdaptor::Undo() {
  Doc().Undo();
  Show();
}

void RichViewEditAdaptor::Redo() {
  Doc().Redo();
  Show();
}

// The order matters: deleting takes the selection that Copy needs. Without a selection both steps
// return early. The read-only check is in CanCut, not here.
void RichViewEditAdaptor::Cut() {
  Copy();
  DeleteSelection();
}

// Offers the selection as plain text, as HTML and in the engine's own format, so other programs
// can take one of the first two while PasteFromClipboard prefers the last.
void RichViewEditAdaptor::Copy() {
  RichDoc& doc = Doc();
  // Copying without a selection leaves the present clipboard content in place.
  if (!doc.Caret().hasSelection()) return;
  auto data = std::make_unique<QMimeData>();
  const QTextDocumentFragment fragment(doc.Caret());
  data->setText(fragment.toPlainText());
  data->setHtml(fragment.toHtml());
  data->setData(kRichClipboardType, doc.SaveSelection());
  // The clipboard takes ownership of the data, hence the release; if there is no clipboard, the
  // unique pointer still frees it.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setMimeData(data.release());
}

void RichViewEditAdaptor::Paste() { editor_->paste(); }

void RichViewEditAdaptor::DeleteSelection() {
  RichDoc& doc = Doc();
  // Returning before BeginEdit keeps a delete without a selection from opening an edit at all.
  if (!doc.Caret().hasSelection()) return;
  doc.BeginEdit(RichUndoKind::Delete);
  doc.Caret().removeSelectedText();
  doc.EndEdit();
  Show();
}

void RichViewEditAdaptor::SelectAll() {
  RichDoc& doc = Doc();
  doc.Caret().select(QTextCursor::Document);
  Show();
  editor_->viewport()->update();
}

void RichViewEditAdaptor::Clear() {
  editor_->Doc().Clear();
  Show();
}

// Calls may nest; only the outermost pair switches painting. After two begins and one end the
// depth is 1 and painting is still off.
void RichViewEditAdaptor::BeginUpdate() {
  if (updateDepth_++ == 0) editor_->setUpdatesEnabled(false);
}

void RichViewEditAdaptor::EndUpdate() {
  // A surplus call is ignored, so the depth does not fall below zero and a later BeginUpdate still
  // switches painting off.
  if (updateDepth_ > 0 && --updateDepth_ == 0) editor_->setUpdatesEnabled(true);
}

void RichViewEditAdaptor::SetModified(bool modified) { editor_->document()->setModified(modified); }

void RichViewEditAdaptor::SetCheckSpellingAsYouType(bool on) {
  SpellHighlighter* highlighter = HighlighterOf(*editor_);
  if (!on) {
    // Deleting the highlighter takes its marks away.
    delete highlighter;
    return;
  }
  // Switching on twice keeps the highlighter that is there; a second one would mark the same
  // document again.
  if (highlighter != nullptr) return;
  const SpellChecker* checker = LiveSpellChecker();
  // With no dictionary live spelling stays off without an error, and IsCaretOnMisspelling goes on
  // answering false.
  if (checker == nullptr) return;
  auto* created = new SpellHighlighter(editor_->document(), *checker);
  // As a child of the editor the highlighter can be found by HighlighterOf and is destroyed along
  // with the editor.
  created->setParent(editor_.data());
  // Marked now, not on the next turn of the event loop.
  created->rehighlight();
}

bool RichViewEditAdaptor::LoadFromStream(QIODevice& stream) {
  const bool read = editor_->Doc().Load(stream.readAll());
  Show();
  return read;
}

// The item at the caret is looked up once for the cases that need it. It may be null, so each of
// those cases tests it before reading a kind or a tag.
bool RichViewEditAdaptor::IsCaretAt(CaretContext context) {
  RichDoc& doc = Doc();
  const RichCaretItem at = CurrentRichItem(doc);
  const RichItem* item = at.Item();
  switch (context) {
    case CaretContext::Text:
      return item != nullptr && item->kind == RichItemKind::Text;
    case CaretContext::Picture:
      return CurrentRichPicture(doc).has_value();
    case CaretContext::Table: {
      RichTableContext table;
      return GetRichTableContext(doc, table);
    }
    case CaretContext::HorizontalLine:
      return item != nullptr && item->kind == RichItemKind::Line;
    case CaretContext::PageBreak:
      // The policy is a set of flags, so the one flag is tested by its bit; a paragraph that also
      // asks for a break after it still counts.
      return doc.Caret().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    case CaretContext::Link:
      // What makes a link is its tag, not its look: underlined blue text without a tag is no link
      // here.
      return item != nullptr && !item->tag.isEmpty();
    case CaretContext::BeforeLink:
      return IsCaretAtLinkStart(doc);
    case CaretContext::AfterLink:
      return IsCaretAtLinkEnd(doc);
    case CaretContext::List:
      return doc.ListStyleAtCaret() >= 0;
    case CaretContext::UnorderedList:
      return GetListKind(doc) == 1;
    case CaretContext::OrderedList:
      return GetListKind(doc) == 2;
    case CaretContext::Misspelling:
      return IsCaretOnMisspelling(*editor_);
    case CaretContext::Bookmark:
      // Goes through BookmarkItem, so a bookmarked item that starts right at the caret counts as
      // well.
      return !GetCurrentBookmark().isEmpty();
    case CaretContext::CodeSnippet:
      return false;
    case CaretContext::LineStart:
      return IsCaretAtLineStart(doc);
    case CaretContext::ParagraphStart:
      return IsCaretAtParagraphStart(doc);
  }
  return false;
}

void RichViewEditAdaptor::MoveCaretTo(int32_t target) {
  // The target is checked before anything else happens, so an unsupported value throws with the
  // caret unmoved.
  if (target != kCaretToDocumentStart && target != kCaretToDocumentEnd)
    throw NotImplementedException();
  RichDoc& doc = Doc();
  if (target == kCaretToDocumentStart)
    MoveRichViewCaretToStart(doc);
  else
    MoveRichViewCaretToEnd(doc);
  Show();
}

// Lines are those on screen, not paragraphs: a selection inside one paragraph counts as soon as
// wrapping spreads it over two lines.
bool RichViewEditAdaptor::IsMultiLineSelection() {
  const QTextCursor cursor = editor_->textCursor();
  if (!cursor.hasSelection()) return false;
  const QTextDocument& document = *editor_->document();
  const QTextBlock first = document.findBlock(cursor.selectionStart());
  const QTextBlock last = document.findBlock(cursor.selectionEnd());
  if (first != last) return true;
  QTextLayout* layout = first.layout();
  // A paragraph that has not been laid out has no lines to compare, so the answer is false.
  if (layout == nullptr || layout->lineCount() == 0) return false;
  return layout->lineForTextPosition(cursor.selectionStart() - first.position()).lineNumber() <
         layout->lineForTextPosition(cursor.selectionEnd() - first.position()).lineNumber();
}

void RichViewEditAdaptor::SelectCurrentWord() {
  Doc().Caret().select(QTextCursor::WordUnderCursor);
  Show();
}

void RichViewEditAdaptor::ScrollToSelection() {
  const QRect caret = editor_->cursorRect();
  QScrollBar* bar = editor_->verticalScrollBar();
  // The caret's rectangle is relative to the viewport, so adding its top to the scroll value
  // brings the caret to the upper edge: a value of 100 and a top of 40 give 140. A caret above the
  // view has a negative top and scrolls back. The scroll bar keeps the value within its range.
  bar->setValue(bar->value() + caret.top());
}

// Forms are tried from the richest to the poorest, and the first one present is used: the engine's
// own, HTML, RTF, text, picture. The order decides what is kept, as Copy offers the first, second
// and fourth of these together; a picture is taken only when no text form comes with it.
void RichViewEditAdaptor::PasteFromClipboard(const NoteFacade&, const QString& notebookFileName,
                                             CancelableProgressIndicator* progress) {
  const QMimeData* data = CurrentClipboardData();
  if (data == nullptr) return;
  if (data->hasFormat(kRichClipboardType)) {
    InsertRvfStream(Doc(), data->data(kRichClipboardType), notebookFileName);
    Show();
    return;
  }
  if (data->hasHtml()) return PasteHtml(notebookFileName, progress);
  if (data->hasFormat(QStringLiteral("text/rtf")) ||
      data->hasFormat(QStringLiteral("application/rtf")))
    return PasteRtf(notebookFileName);
  if (data->hasText()) return PasteText(0);
  if (data->hasImage()) PasteBitmap();
}

// Runs build on an empty document with the target's style sheet, then inserts the result at the
// caret. The shared sheet lets style numbers mean the same in both, and the insertion is a single
// edit however many steps build took. build runs before this method returns, so it may capture
// locals by reference.
void RichViewEditAdaptor::InsertThroughScratch(const std::function<void(RichDoc& scratch)>& build,
                                               bool takeCaretStyles) {
  RichDoc& doc = Doc();
  std::unique_ptr<RichDoc> scratch = CloneRichViewEdit(doc, 0);
  if (takeCaretStyles) {
    // The formats have to be set before build runs, because text inserted at the scratch caret
    // takes the format found there.
    scratch->Caret().setBlockFormat(doc.Caret().blockFormat());
    scratch->Caret().setBlockCharFormat(doc.Caret().charFormat());
    scratch->Caret().setCharFormat(doc.Caret().charFormat());
  }
  build(*scratch);
  // When build produced nothing, the target is left alone and a selection in it is not replaced.
  if (scratch->HasContent()) CopyRichViewDocument(*scratch, doc);
  Show();
}

// Mode 1 gives the text the paragraph and character format at the caret; other values leave it in
// the scratch document's own format.
void RichViewEditAdaptor::PasteText(int32_t mode) {
  const QMimeData* data = CurrentClipboardData();
  if (data == nullptr || !data->hasText()) return;
  const QString text = data->text();
  if (text.isEmpty()) return;
  InsertThroughScratch(
      [&](RichDoc& scratch) {
        scratch.Caret().insertText(text);
        // Scanning the scratch document confines new links to the pasted text; addresses already
        // in the target stay as they are.
        ScanRichViewUrls(scratch);
      },
      mode == 1);
}

void RichViewEditAdaptor::PasteRtf(const QString& notebookFileName) {
  const QMimeData* data = CurrentClipboardData();
  if (data == nullptr) return;
  QByteArray rtf = data->data(QStringLiteral("text/rtf"));
  // Programs offer RTF under either of two type names, so the second is tried when the first has
  // no data.
  if (rtf.isEmpty()) rtf = data->data(QStringLiteral("application/rtf"));
  if (rtf.isEmpty()) return;
  InsertRtfStreamDirect(Doc(), rtf, notebookFileName);
  Show();
}

void RichViewEditAdaptor::PasteHtml(const QString& notebookFileName,
                                    CancelableProgressIndicator* progress) {
  const QMimeData* data = CurrentClipboardData();
  if (data == nullptr) return;
  // The clipboard's HTML arrives as a string and is encoded as UTF-8 here, the encoding InsertHtml
  // decodes.
  const QByteArray html = data->html().toUtf8();
  if (!html.isEmpty()) InsertClipboardHtml(html, QString(), notebookFileName, progress);
}

bool RichViewEditAdaptor::PasteBitmap() {
  const QMimeData* data = CurrentClipboardData();
  if (data == nullptr || !data->hasImage()) return false;
  // Image data that does not convert gives a null image, which is answered with false and no edit.
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return false;
  InsertRichPicture(Doc(), image, QString());
  Show();
  return true;
}

// Metafiles never reach this platform's clipboard.
bool RichViewEditAdaptor::PasteMetafile() { return false; }

void RichViewEditAdaptor::InsertSymbol() {
  if (!IsEditable()) return;
  SymbolChoice choice;
  if (!PickSymbol(editor_, choice, dialogs_.symbol)) return;
  RichDoc& doc = Doc();
  QTextCursor& caret = doc.Caret();
  // Saved before the insertion, because the symbol's font would otherwise carry over to what is
  // typed next.
  const QTextCharFormat typing = caret.charFormat();
  FontFormatting font;
  font.SetName(choice.fontName);
  // The style is derived from the typing style with only the font name set, so the symbol keeps
  // the size, colour and weight of the text around it.
  const int style = FindOrAddTextStyle(doc.Styles(), typing.intProperty(kTextStyleProperty), font);
  doc.BeginEdit(RichUndoKind::Typing);
  // Passing on the typing format's address keeps a symbol inserted inside a link part of that
  // link.
  caret.insertText(QString(QChar(choice.charCode)), doc.CharFormat(style, typing.anchorHref()));
  doc.EndEdit();
  // Typing goes on in the style it had.
  caret.setCharFormat(typing);
  Show();
}

QString RichViewEditAdaptor::InsertHtml(const QByteArray& html, const QString& sourceUrl,
                                        const QString& notebookFileName,
                                        CancelableProgressIndicator* progress) {
  // The namespace is spelled out because the member function of the same name hides the free one;
  // without it the call would look up the member.
  const QString title =
      Kestrin::InsertHtml(Doc(), QString::fromUtf8(html), sourceUrl, notebookFileName, progress);
  Show();
  return title;
}

// Returns the page title when the HTML goes in. When the importer throws, the fallback pastes
// another form of the clipboard and the title is empty. Exceptions thrown by the fallback itself
// are not caught.
QString RichViewEditAdaptor::InsertClipboardHtml(const QByteArray& html, const QString& sourceUrl,
                                                 const QString& notebookFileName,
                                                 CancelableProgressIndicator* progress) {
  try {
    return InsertHtml(html, sourceUrl, notebookFileName, progress);
  } catch (const std::exception&) {
    // HTML the importer cannot take: the clipboard's RTF, then its text.
  }
  // The data may be null here. PasteText asks the clipboard again and returns by itself when there
  // is no text.
  const QMimeData* data = CurrentClipboardData();
  if (data != nullptr && (data->hasFormat(QStringLiteral("text/rtf")) ||
                          data->hasFormat(QStringLiteral("application/rtf"))))
    PasteRtf(notebookFileName);
  else
    PasteText(0);
  return QString();
}

void RichViewEditAdaptor::InsertTextFromStream(QIODevice& stream) {
  const QByteArray bytes = stream.readAll();
  // The stream has been read in full before the scratch document is made, and the text does not
  // take the caret's formatting.
  InsertThroughScratch([&](RichDoc& scratch) { InsertTextStreamDirect(scratch, bytes); }, false);
}

bool RichViewEditAdaptor::InsertRtfFromStream(QIODevice& stream, const QString& notebookFileName) {
  const bool read = InsertRtfStreamDirect(Doc(), stream.readAll(), notebookFileName);
  Show();
  return read;
}

void RichViewEditAdaptor::InsertTextFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  InsertTextFromStream(file);
}

bool RichViewEditAdaptor::InsertRtfFile(const QString& fileName, const QString& notebookFileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  return InsertRtfFromStream(file, notebookFileName);
}

bool RichViewEditAdaptor::InsertDocxFile(const QString& fileName, const QString& notebookFileName) {
  const bool read = Kestrin::InsertDocxFile(Doc(), fileName, notebookFileName);
  Show();
  return read;
}

QString RichViewEditAdaptor::InsertHtmlFile(const QString& fileName,
                                            const QString& notebookFileName,
                                            CancelableProgressIndicator* progress) {
  const QString title = Kestrin::InsertHtmlFile(Doc(), fileName, notebookFileName, progress);
  Show();
  return title;
}

bool RichViewEditAdaptor::InsertRvfFile(const QString& fileName) {
  const bool read = Doc().InsertScratch(ReadFile(fileName));
  Show();
  return read;
}

void RichViewEditAdaptor::LoadTextFromStream(QIODevice& stream) {
  RichDoc& doc = Doc();
  // A document loaded into an empty editor opens at its top: showing the caret there lays out
  // only the first lines, and the editor lays out the rest in steps while it is idle. The
  // widget holds no cursor meanwhile: its own would come to select the whole text, which is
  // laid out to the end when the caret replaces it.
  const bool opened = !doc.HasContent();
  if (opened) editor_->setTextCursor(QTextCursor());
  InsertTextStreamDirect(doc, stream.readAll());
  if (opened) doc.Caret().setPosition(0);
  Show();
}

// Loading is the same as inserting at the caret and nothing is cleared first, so a caller that
// wants only the new text calls Clear beforehand.
bool RichViewEditAdaptor::LoadRtfFromStream(QIODevice& stream, const QString& notebookFileName) {
  return InsertRtfFromStream(stream, notebookFileName);
}

void RichViewEditAdaptor::LoadRvfFromStream(QIODevice& stream, const QString& notebookFileName) {
  InsertRvfStream(Doc(), stream.readAll(), notebookFileName);
  Show();
}

// Saving takes the whole document and does not depend on the caret, so it is not taken over and
// nothing is shown afterwards.
void RichViewEditAdaptor::SaveTextFile(const QString& fileName) {
  WriteFile(fileName, SaveTextStream(editor_->Doc()));
}

void RichViewEditAdaptor::SaveRtfFile(const QString& fileName, const QString& notebookFileName) {
  WriteFile(fileName, SaveRtfStream(editor_->Doc(), notebookFileName));
}

void RichViewEditAdaptor::SaveHtml(const QString& fileName, const QString& title,
                                   const QString& imagesPrefix, const QString& notebookFileName) {
  SaveHtmlFile(editor_->Doc(), fileName, title, imagesPrefix, notebookFileName);
}

void RichViewEditAdaptor::SaveTextToStream(QIODevice& stream) {
  stream.write(SaveTextStream(editor_->Doc()));
}

void RichViewEditAdaptor::SaveRtfToStream(QIODevice& stream, const QString& notebookFileName) {
  stream.write(SaveRtfStream(editor_->Doc(), notebookFileName));
}

namespace {

// Qt's search runs forward, ignores case and matches parts of words unless told otherwise, so a
// flag is set only for a departure from that.
QTextDocument::FindFlags FindFlags(bool wholeWord, bool matchCase, bool forward) {
  QTextDocument::FindFlags flags;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (!forward) flags |= QTextDocument::FindBackward;
  return flags;
}

}  // namespace

// The search starts beyond the present selection, so repeating it steps from match to match. It
// does not wrap around: past the last match it answers false and leaves the caret where it was.
bool SearchRichViewText(RichDoc& doc, const QString& text, QTextDocument::FindFlags options) {
  if (text.isEmpty()) return false;
  const QTextCursor found = doc.Document().find(text, doc.Caret(), options);
  if (found.isNull()) return false;
  doc.Caret() = found;
  return true;
}

bool RichViewEditAdaptor::FindText(const QString& text, bool wholeWord, bool matchCase,
                                   bool forward) {
  if (!SearchRichViewText(Doc(), text, FindFlags(wholeWord, matchCase, forward))) return false;
  Show();
  return true;
}

// Replaces from the caret to the end of the document, or to its start when going backward, without
// wrapping. An empty search text changes nothing and gives 0.
int32_t RichViewEditAdaptor::ReplaceAll(const QString& text, const QString& replacement,
                                        bool wholeWord, bool matchCase, bool forward) {
  if (text.isEmpty()) return 0;
  RichDoc& doc = Doc();
  const int anchor = doc.Caret().anchor();
  const int position = doc.Caret().position();
  const QTextDocument::FindFlags flags = FindFlags(wholeWord, matchCase, forward);
  int count = 0;
  BeginUpdate();
  // The replacements form one edit, so a single undo takes them all back; the Custom kind has no
  // action text for the caption.
  doc.BeginEdit(RichUndoKind::Custom);
  QTextCursor from = doc.Caret();
  for (;;) {
    QTextCursor found = doc.Document().find(text, from, flags);
    if (found.isNull()) break;
    found.insertText(replacement);
    ++count;
    // The search goes on after the inserted text, so a replacement that contains the search text
    // is not matched again: replacing "a" by "aa" comes to an end.
    from = found;
    // Going backward, the cursor is put before the inserted text. If "cat" at 10 becomes "lion",
    // the cursor stands at 14 and goes back 4 to 10.
    if (!forward) from.setPosition(found.position() - int(replacement.size()));
  }
  doc.EndEdit();
  EndUpdate();
  const int last = doc.Document().characterCount() - 1;
  // The old positions are plain numbers, and the text may have become shorter. If 20 characters
  // shrink to 12, a caret that was at 18 is set to 12, the last valid position; beyond that, the
  // move would fail.
  doc.Caret().setPosition(std::min(anchor, last));
  doc.Caret().setPosition(std::min(position, last), QTextCursor::KeepAnchor);
  Show();
  return count;
}

QString RichViewEditAdaptor::GetStyleName() { return GetRichStyleName(Doc()); }

void RichViewEditAdaptor::ApplyStyle(const QString& name) {
  ApplyRichStyle(Doc(), name);
  Show();
}

void RichViewEditAdaptor::GetFontFormatting(FontFormatting& formatting) {
  GetRichFontFormatting(Doc(), formatting);
}

void RichViewEditAdaptor::ApplyFontFormatting(const FontFormatting& formatting) {
  Kestrin::ApplyFontFormatting(Doc(), formatting);
  Show();
}

void RichViewEditAdaptor::GetParagraphFormatting(ParagraphFormatting& formatting) {
  GetRichParagraphFormatting(Doc(), formatting);
}

void RichViewEditAdaptor::ApplyParagraphFormatting(const ParagraphFormatting& formatting) {
  ApplyRichParagraphFormatting(Doc(), formatting);
  Show();
}

void RichViewEditAdaptor::ClearFormatting() { ApplyStyle(QStringLiteral("Normal")); }

bool RichViewEditAdaptor::IncreaseIndent(int32_t step) {
  const bool done = IncreaseRichIndent(Doc(), step);
  Show();
  return done;
}

bool RichViewEditAdaptor::DecreaseIndent(int32_t step) {
  const bool done = DecreaseRichIndent(Doc(), step);
  Show();
  return done;
}

bool RichViewEditAdaptor::IncreaseFirstIndent(int32_t step) {
  const bool done = IncreaseRichFirstIndent(Doc(), step);
  Show();
  return done;
}

bool RichViewEditAdaptor::DecreaseFirstIndent(int32_t step) {
  const bool done = DecreaseRichFirstIndent(Doc(), step);
  Show();
  return done;
}

// When links open with Ctrl+Click, or when there are no options, the whole link counts. Otherwise
// a click alone would open it, so the caret has to be inside, without a selection and not at the
// link's end.
bool RichViewEditAdaptor::IsCaretInLinkText() {
  if (!IsCaretAt(CaretContext::Link)) return false;
  const Options* options = GetOptions();
  if (options == nullptr || options->GetCtrlClick()) return true;
  const RichCaretItem at = CurrentRichItem(Doc());
  const RichItem* item = at.Item();
  if (item == nullptr) return false;
  // A link of one character has hardly any inside, so it counts wherever the caret touches it.
  return (!HasSelection() && at.offset != RichDoc::LastOffset(*item)) || item->text.size() == 1;
}

QString RichViewEditAdaptor::GetCurrentLink() {
  const RichCaretItem at = CurrentRichItem(Doc());
  return at.Item() != nullptr ? at.Item()->tag : QString();
}

QString RichViewEditAdaptor::GetCurrentLinkCaption() {
  const RichCaretItem at = CurrentRichItem(Doc());
  return at.Item() != nullptr ? at.Item()->text : QString();
}

void RichViewEditAdaptor::SelectCurrentLink() {
  RichDoc& doc = Doc();
  const RichCaretItem at = CurrentRichItem(doc);
  const RichItem* item = at.Item();
  if (item == nullptr) return;
  if (!doc.Caret().hasSelection() && !item->tag.isEmpty() && at.offset < 2)
    SelectRichItem(doc, at, at.index);
  else
    SelectRichItem(doc, at, at.index + 1);
  Show();
  editor_->viewport()->update();
}

void RichViewEditAdaptor::InsertLink(const QString& caption, const QString& url) {
  RichDoc& doc = Doc();
  QTextCursor& caret = doc.Caret();
  // Restored after the edit, so that text typed behind the link is neither linked nor styled as a
  // link.
  const QTextCharFormat remembered = caret.charFormat();
  doc.BeginEdit(RichUndoKind::Typing);
  // The link's look on the typing style: "*" styles of the current one.
  FontFormatting look;
  // This refers into the style sheet, so its values are copied into the look before
  // FindOrAddTextStyle, which may add a style to that sheet.
  const RichTextStyle& link = doc.Styles().TextStyle(1);
  look.SetStyle(FontStyle::Underline, link.underline);
  look.SetColor(Color::FromQColor(link.color));
  look.SetHyperlink(true);
  // Only underline, colour and the link mark are set; the rest comes from the typing style, so a
  // link in large text stays large.
  const int style =
      FindOrAddTextStyle(doc.Styles(), remembered.intProperty(kTextStyleProperty), look);
  caret.insertText(caption, doc.CharFormat(style, url));
  doc.EndEdit();
  caret.setCharFormat(remembered);
  Show();
}

// Three cases in this order: a picture at the caret gets the address, an existing text link is
// rewritten in place, and anywhere else a new link is inserted. For a picture the caption is not
// used.
void RichViewEditAdaptor::InsertOrUpdateLink(const QString& caption, const QString& url) {
  RichDoc& doc = Doc();
  const RichCaretItem at = CurrentRichItem(doc);
  const RichItem* item = at.Item();
  const std::optional<RichItem> picture = CurrentRichPicture(doc);
  if (picture) {
    QTextCursor cursor(&doc.Document());
    cursor.setPosition(picture->start);
    cursor.setPosition(picture->end, QTextCursor::KeepAnchor);
    // Starting from a blank format means the merge touches the two link properties alone; the
    // picture's name and size stay.
    QTextCharFormat format;
    // An empty address switches the anchor off, which takes the link from the picture.
    format.setAnchor(!url.isEmpty());
    format.setAnchorHref(url);
    doc.BeginEdit(RichUndoKind::ModifyItem);
    cursor.mergeCharFormat(format);
    doc.EndEdit();
    Show();
    return;
  }
  if (item != nullptr && item->kind == RichItemKind::Text && !item->tag.isEmpty()) {
    QTextCursor cursor(&doc.Document());
    cursor.setPosition(item->start);
    cursor.setPosition(item->end, QTextCursor::KeepAnchor);
    // Taken from the selected link, so the new text keeps its look and only the address changes.
    QTextCharFormat format = cursor.charFormat();
    format.setAnchorHref(url);
    doc.BeginEdit(RichUndoKind::ModifyItem);
    // Inserting replaces the selected text; with an empty caption the old text goes back in, now
    // under the new address.
    cursor.insertText(caption.isEmpty() ? item->text : caption, format);
    doc.EndEdit();
    Show();
    return;
  }
  InsertLink(caption, url);
}

void RichViewEditAdaptor::InsertSourceUrl(const QString& label, const QString& url) {
  InsertThroughScratch(
      [&](RichDoc& scratch) {
        scratch.Caret().insertText(label + url + QLatin1Char('\n'));
        // The address becomes a link here, in the scratch document, while the label in front of it
        // stays plain text.
        ScanRichViewUrls(scratch);
      },
      false);
  RichDoc& doc = Doc();
  // The line comes off any list it landed in.
  QTextCursor previous = doc.Caret();
  // The line was inserted with a line feed at its end, so the caret now stands one paragraph below
  // it. Moving this copy of the caret leaves the real one in place.
  previous.movePosition(QTextCursor::PreviousBlock);
  if (QTextList* list = previous.currentList()) list->remove(previous.block());
  Show();
}

void RichViewEditAdaptor::RemoveCurrentLink() {
  RichDoc& doc = Doc();
  // The selection is moved onto the link below, so both ends are noted first. No character is
  // added or removed, so the same numbers fit afterwards.
  const int anchor = doc.Caret().anchor();
  const int position = doc.Caret().position();
  const RichCaretItem at = CurrentRichItem(doc);
  const RichItem* item = at.Item();
  const std::optional<RichItem> picture = CurrentRichPicture(doc);
  // With painting off, the temporary selection of the link is not seen.
  BeginUpdate();
  doc.BeginEdit(RichUndoKind::Delete);
  if (picture) {
    QTextCursor cursor(&doc.Document());
    cursor.setPosition(picture->start);
    cursor.setPosition(picture->end, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    format.setAnchor(false);
    // Merging can set a property but not take one away, so the picture's full format is read, the
    // address cleared, and the format written back.
    format.clearProperty(QTextFormat::AnchorHref);
    cursor.setCharFormat(format);
  } else if (item != nullptr && !item->tag.isEmpty()) {
    // The formatting calls below work on the document's selection, so the link's whole item is
    // selected first, wherever in it the caret stood.
    SelectRichItem(doc, at, at.index);
    QTextCharFormat untag;
    untag.setAnchorHref(QString());
    // Links and bookmarks share Qt's anchor flag, so it stays set when the item also carries a
    // bookmark.
    untag.setAnchor(!item->bookmark.isEmpty());
    doc.Caret().mergeCharFormat(untag);
    FontFormatting normal;
    // Underline and colour go back to those of text style 0; other formatting of the former link,
    // such as its size, is not touched.
    const RichTextStyle& look = doc.Styles().TextStyle(0);
    normal.SetStyle(FontStyle::Underline, look.underline);
    normal.SetColor(Color::FromQColor(look.color));
    normal.SetHyperlink(false);
    Kestrin::ApplyFontFormatting(doc, normal);
  }
  doc.EndEdit();
  EndUpdate();
  doc.Caret().setPosition(anchor);
  doc.Caret().setPosition(position, QTextCursor::KeepAnchor);
  Show();
}

void RichViewEditAdaptor::InsertPicture(const QImage& picture, const QString& url) {
  InsertRichPicture(Doc(), picture, url);
  Show();
}

void RichViewEditAdaptor::InsertPictureFromFile(const QString& fileName) {
  InsertRichPictureFile(Doc(), fileName);
  Show();
}

bool RichViewEditAdaptor::IsPictureResized() { return IsRichPictureResized(Doc()); }
QString RichViewEditAdaptor::GetPictureFileExt() { return GetRichPictureFileExtension(Doc()); }

// The measure is the visible width of the editor, not the page width. The caret is shown again
// only when the helper reports that it did something.
void RichViewEditAdaptor::FitPictureToWidth() {
  if (FitRichPictureToWidth(Doc(), editor_->viewport()->width())) Show();
}

void RichViewEditAdaptor::ResetCurrentPicture() {
  ResetRichPictureSize(Doc());
  Show();
}

void RichViewEditAdaptor::SaveCurrentPictureTo(const QString& fileName) {
  if (!SaveRichPictureTo(Doc(), fileName)) throw RuntimeException(fileName);
}

// List style 0 is the bulleted one, and 1, used by ToggleOrderedList, the numbered one.
void RichViewEditAdaptor::ToggleUnorderedList() {
  Doc().ApplyList(0, 0);
  Show();
}

void RichViewEditAdaptor::ToggleOrderedList() {
  Doc().ApplyList(1, 0);
  Show();
}

void RichViewEditAdaptor::RemoveList() {
  Doc().RemoveList();
  Show();
}

bool RichViewEditAdaptor::CanMergeCells() { return IsEditable() && CanMergeRichCells(Doc()); }

void RichViewEditAdaptor::SelectTable() {
  SelectRichTable(Doc());
  Show();
}

void RichViewEditAdaptor::SelectTableColumn() {
  SelectRichTableColumns(Doc());
  Show();
}

void RichViewEditAdaptor::SelectTableRow() {
  SelectRichTableRows(Doc());
  Show();
}

bool RichViewEditAdaptor::HasCellsVerticalAlignment(int32_t alignment) {
  return IsRichCellVerticalAlignment(Doc(), alignment);
}

bool RichViewEditAdaptor::IsTableAutoFit() { return IsRichTableAutoFit(Doc()); }

void RichViewEditAdaptor::InsertTable(int32_t rows, int32_t columns, bool autoFit,
                                      int32_t columnWidth) {
  InsertRichTable(Doc(), rows, columns, autoFit, columnWidth);
  Show();
}

void RichViewEditAdaptor::InsertColumnsRight() {
  InsertRichTableColumns(Doc(), true);
  Show();
}

void RichViewEditAdaptor::InsertColumnsLeft() {
  InsertRichTableColumns(Doc(), false);
  Show();
}

void RichViewEditAdaptor::InsertRowsAbove() {
  InsertRichTableRows(Doc(), false);
  Show();
}

void RichViewEditAdaptor::InsertRowsBelow() {
  InsertRichTableRows(Doc(), true);
  Show();
}

void RichViewEditAdaptor::SetCellsColor(Color color) {
  // The absence of a colour is passed on as an invalid QColor, which cannot be confused with a
  // real one such as black.
  SetRichCellsColor(Doc(), color.IsNone() ? QColor() : color.ToQColor());
  Show();
}

void RichViewEditAdaptor::SetCellsVerticalAlignment(int32_t alignment) {
  SetRichCellsVerticalAlignment(Doc(), alignment);
  Show();
}

void RichViewEditAdaptor::DeleteTable() {
  DeleteRichTable(Doc());
  Show();
}

void RichViewEditAdaptor::DeleteTableColumns() {
  DeleteRichTableColumns(Doc());
  Show();
}

void RichViewEditAdaptor::DeleteTableRows() {
  DeleteRichTableRows(Doc());
  Show();
}

void RichViewEditAdaptor::ToggleTableAutoFit() {
  ToggleRichTableAutoFit(Doc());
  Show();
}

void RichViewEditAdaptor::MergeCells() {
  MergeRichCells(Doc());
  Show();
}

void RichViewEditAdaptor::SplitCells() {
  if (!IsCaretAt(CaretContext::Table)) return;
  int rows = 1;
  int columns = 1;
  // A cell that spans one row and one column has nothing to split, so no dialog is shown for it.
  if (!GetRichCellSpans(Doc(), rows, columns) || (rows == 1 && columns == 1)) return;
  // Without a dialog runner the cell is split by its full spans, for instance 2 rows and 3 columns
  // for a cell merged from a 2 by 3 block. A dialog that answers false cancels.
  if (dialogs_.splitCells && !dialogs_.splitCells(rows, columns)) return;
  SplitRichCell(Doc(), rows, columns);
  Show();
}

void RichViewEditAdaptor::ShowTableProperties() {
  if (!IsCaretAt(CaretContext::Table)) return;
  const TablePropertiesDialogRunner& runner = dialogs_.tableProperties;
  if (!runner) return;
  RichDoc& doc = Doc();
  RichTableContext context;
  if (!GetRichTableContext(doc, context)) return;
  TablePropertiesValues values;
  // This is a copy of the table's format; changes to it take effect only when it is set on the
  // table again further down.
  QTextTableFormat table = context.table->format();
  values.width = table.width().rawValue();
  // Only a fixed width counts as points; a percentage and a table without a set width both give
  // false.
  values.widthInPoints = table.width().type() == QTextLength::FixedLength;
  values.borderWidth = table.border();
  values.horizontalPadding = values.verticalPadding = true;
  // Qt has a single padding for a table's cells, so both fields start from it and the horizontal
  // one is read back.
  values.horizontalPaddingSize = values.verticalPaddingSize = table.cellPadding();
  // Only alignments 2 and 3 are asked for; anything else is shown as 1.
  values.verticalAlignment = IsRichCellVerticalAlignment(doc, 2)   ? 2
                             : IsRichCellVerticalAlignment(doc, 3) ? 3
                                                                   : 1;
  // Kept for comparison, so that only values the user changed are applied. Confirming the dialog
  // untouched does not force one alignment on cells that differ.
  const TablePropertiesValues filled = values;
  if (!runner(values)) return;
  doc.BeginEdit(RichUndoKind::ModifyItem);
  if (values.borderWidth != filled.borderWidth && values.borderWidth > 0)
    table.setBorder(values.borderWidth);
  if (values.horizontalPaddingSize != filled.horizontalPaddingSize)
    table.setCellPadding(values.horizontalPaddingSize);
  if (values.width != filled.width || values.widthInPoints != filled.widthInPoints)
    table.setWidth(values.width <= 0
                       ? QTextLength()
                       : QTextLength(values.widthInPoints ? QTextLength::FixedLength
                                                          : QTextLength::PercentageLength,
                                     values.width));
  context.table->setFormat(table);
  if (values.verticalAlignment != filled.verticalAlignment && values.verticalAlignment >= 1)
    SetRichCellsVerticalAlignment(doc, values.verticalAlignment);
  // A mixed colour is not written, as it would paint the selected cells alike.
  if (!values.cellColorMixed && values.cellColor != filled.cellColor)
    SetRichCellsColor(doc, values.cellColor.IsNone() ? QColor() : values.cellColor.ToQColor());
  doc.EndEdit();
  Show();
}

void RichViewEditAdaptor::InsertHorizontalLine() {
  RichDoc& doc = Doc();
  QTextCursor& caret = doc.Caret();
  doc.BeginEdit(RichUndoKind::InsertItem);
  // A paragraph's length includes its end mark, so 1 means empty. An empty paragraph becomes the
  // line itself; otherwise the caret starts a new one.
  if (caret.block().length() > 1) caret.insertBlock();
  QTextBlockFormat format = caret.blockFormat();
  format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
  format.setProperty(kHorizontalLineProperty, true);
  caret.setBlockFormat(format);
  // Text that stood behind the caret moves on into this paragraph, leaving the line's own one
  // empty. The format is built anew from the paragraph style's number, so the ruler is not
  // inherited.
  caret.insertBlock(doc.BlockFormat(caret.blockFormat().intProperty(kParaStyleProperty)));
  doc.EndEdit();
  Show();
}

QString RichViewEditAdaptor::GetCurrentBookmark() {
  const std::optional<RichItem> item = BookmarkItem(Doc());
  return item ? item->bookmark : QString();
}

void RichViewEditAdaptor::InsertBookmark(const QString& name) {
  // One place holds one bookmark: where there is one already, the new name is dropped and the old
  // one stays.
  if (!GetCurrentBookmark().isEmpty()) return;
  Doc().InsertBookmark(name);
  Show();
}

void RichViewEditAdaptor::RemoveCurrentBookmark() {
  RichDoc& doc = Doc();
  const std::optional<RichItem> item = BookmarkItem(doc);
  if (!item) return;
  QTextCursor cursor(&doc.Document());
  doc.BeginEdit(RichUndoKind::ModifyItem);
  // An item without characters has no text to carry the name, so the bookmark is in the
  // paragraph's own character format.
  if (item->start == item->end) {
    cursor.setPosition(item->start);
    QTextCharFormat format = cursor.blockCharFormat();
    format.clearProperty(QTextFormat::AnchorName);
    // The anchor flag also serves links, so it is cleared only when there is no address left that
    // needs it.
    if (format.anchorHref().isEmpty()) format.setAnchor(false);
    cursor.setBlockCharFormat(format);
  } else {
    cursor.setPosition(item->start);
    cursor.setPosition(item->end, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(QTextFormat::AnchorName);
    if (format.anchorHref().isEmpty()) format.setAnchor(false);
    cursor.setCharFormat(format);
  }
  doc.EndEdit();
  Show();
}

void RichViewEditAdaptor::ScrollToBookmark(const QString& name) {
  RichDoc& doc = Doc();
  // An unknown name leaves both the caret and the view as they were.
  if (!doc.GoToBookmark(name)) return;
  Show();
  editor_->ensureCursorVisible();
  editor_->scrollToAnchor(name);
}

void RichViewEditAdaptor::InsertControl(QWidget& control) {
  // The engine has no embedded widgets: the control shows over the editor at the caret.
  control.setParent(editor_->viewport());
  // The caret's rectangle is given in viewport coordinates, which is why the control is made a
  // child of the viewport and not of the editor.
  control.move(editor_->cursorRect().topLeft());
  // Changing a widget's parent hides it, so it has to be shown after the move. The viewport now
  // owns the control.
  control.show();
}

void RichViewEditAdaptor::TogglePageBreak() {
  RichDoc& doc = Doc();
  // Built from the caret's paragraph, not from the caret, so a selection over several paragraphs
  // changes just the one the caret is in, and the selection itself stays.
  QTextCursor block(doc.Caret().block());
  QTextBlockFormat format = block.blockFormat();
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
    format.clearProperty(QTextFormat::PageBreakPolicy);
  else
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  block.setBlockFormat(format);
  doc.EndEdit();
  Show();
}

}  // namespace Kestrin

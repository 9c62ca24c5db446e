/*
 * Gives the editor adaptors bodies that touch no editor. The return type decides the outcome: a
 * method returning nothing throws NotImplementedException, while one returning a value gives a
 * neutral answer such as false, 0, an empty string or the point it was handed. Four methods return
 * a value by type yet throw: LoadFromStream, GetEditorKind, PasteBitmap and PasteMetafile. No
 * state is kept here, so the order of calls does not change the answers.
 */
#include "base/editor_adaptor.h"

#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"

namespace Kestrin {

// Undo and redo are refused, but their captions still come from the resources, so a disabled menu
// item can keep its wording instead of going blank.
bool PlainEditorAdaptor::CanUndo() { return false; }
QString PlainEditorAdaptor::GetUndoCaption() { return LoadResString(Reconst::UndoCaption); }
bool PlainEditorAdaptor::CanRedo() { return false; }
QString PlainEditorAdaptor::GetRedoCaption() { return LoadResString(Reconst::RedoCaption); }
// Each refusal here matches a throwing action further down: CanCut with Cut, CanPaste with Paste,
// CanDelete with DeleteSelection. Turning one to true without giving its action a body would lead
// a caller that asked first straight into the exception.
bool PlainEditorAdaptor::CanCut() { return false; }
bool PlainEditorAdaptor::CanCopy() { return false; }
bool PlainEditorAdaptor::CanPaste() { return false; }
bool PlainEditorAdaptor::CanDelete() { return false; }
bool PlainEditorAdaptor::CanSelectAll() { return false; }
bool PlainEditorAdaptor::IsEditable() { return false; }
bool PlainEditorAdaptor::IsModified() { return false; }
bool PlainEditorAdaptor::IsFocused() { return false; }
// The argument is ignored, so SetEditable(false) throws too, although IsEditable already answers
// false.
void PlainEditorAdaptor::SetEditable(bool) { throw NotImplementedException(); }
void PlainEditorAdaptor::SetFocus() { throw NotImplementedException(); }
bool PlainEditorAdaptor::HasContent() { return false; }
bool PlainEditorAdaptor::HasSelection() { return false; }
// 0 is also a valid caret position, so it does not signal a missing selection; HasSelection does
// that.
int32_t PlainEditorAdaptor::GetSelStart() { return 0; }
// An empty initializer makes a null QString, for which both isNull and isEmpty are true.
QString PlainEditorAdaptor::GetSelectedText() { return {}; }
QString PlainEditorAdaptor::GetText() { return {}; }
void PlainEditorAdaptor::InsertText(const QString&) { throw NotImplementedException(); }
// Qt does not support exceptions passing through its event loop, so a call made from an event
// handler has to be guarded by a Can check or a catch.
void PlainEditorAdaptor::Undo() { throw NotImplementedException(); }
void PlainEditorAdaptor::Redo() { throw NotImplementedException(); }
void PlainEditorAdaptor::Cut() { throw NotImplementedException(); }
void PlainEditorAdaptor::Copy() { throw NotImplementedException(); }
void PlainEditorAdaptor::Paste() { throw NotImplementedException(); }
void PlainEditorAdaptor::DeleteSelection() { throw NotImplementedException(); }
void PlainEditorAdaptor::SelectAll() { throw NotImplementedException(); }
void PlainEditorAdaptor::Clear() { throw NotImplementedException(); }
void PlainEditorAdaptor::AddWordToDictionary(const QString&) { throw NotImplementedException(); }
void PlainEditorAdaptor::ReplaceMisspelling(const QString&) { throw NotImplementedException(); }
// The point comes back unmoved: (10, 20) stays (10, 20), with no window offset added.
QPoint PlainEditorAdaptor::ClientToScreen(const QPoint& point) { return point; }
// This throws before any update is open, so a caller that fails here has no EndUpdate to pair with
// it.
void RichEditorAdaptor::BeginUpdate() { throw NotImplementedException(); }
void RichEditorAdaptor::EndUpdate() { throw NotImplementedException(); }
void RichEditorAdaptor::SetModified(bool) { throw NotImplementedException(); }
void RichEditorAdaptor::SetCheckSpellingAsYouType(bool) { throw NotImplementedException(); }
// No neutral number is offered for the kind; a caller cannot probe it without being ready for the
// exception.
int32_t RichEditorAdaptor::GetEditorKind() { throw NotImplementedException(); }
bool RichEditorAdaptor::LoadFromStream(QIODevice&) { throw NotImplementedException(); }
// False for whichever context is asked about, so a chain of such checks falls through to its last
// branch.
bool RichEditorAdaptor::IsCaretAt(CaretContext) { return false; }
void RichEditorAdaptor::MoveCaretTo(int32_t) { throw NotImplementedException(); }
bool RichEditorAdaptor::IsMultiLineSelection() { return false; }
void RichEditorAdaptor::SelectCurrentWord() { throw NotImplementedException(); }
void RichEditorAdaptor::ScrollToSelection() { throw NotImplementedException(); }
void RichEditorAdaptor::ScrollToFirstMarkedText() { throw NotImplementedException(); }
void RichEditorAdaptor::PasteFromClipboard(const NoteFacade&, const QString&,
                                           CancelableProgressIndicator*) {
  throw NotImplementedException();
}
void RichEditorAdaptor::PasteText(int32_t) { throw NotImplementedException(); }
void RichEditorAdaptor::PasteRtf(const QString&) { throw NotImplementedException(); }
void RichEditorAdaptor::PasteHtml(const QString&, CancelableProgressIndicator*) {
  throw NotImplementedException();
}
// Unlike the Insert methods below that answer false, the two picture pastes throw, so their bool
// cannot be used to try one format and then the next.
bool RichEditorAdaptor::PasteBitmap() { throw NotImplementedException(); }
bool RichEditorAdaptor::PasteMetafile() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertSymbol() { throw NotImplementedException(); }
// The HTML inserts return an empty string instead of throwing; nothing is inserted and the
// progress indicator is never touched.
QString RichEditorAdaptor::InsertHtml(const QByteArray&, const QString&, const QString&,
                                      CancelableProgressIndicator*) {
  return {};
}
QString RichEditorAdaptor::InsertClipboardHtml(const QByteArray&, const QString&, const QString&,
                                               CancelableProgressIndicator*) {
  return {};
}
void RichEditorAdaptor::InsertTextFromStream(QIODevice&) { throw NotImplementedException(); }
// The device is not read, so its position stays where it was and the caller can still hand the
// stream to something else.
bool RichEditorAdaptor::InsertRtfFromStream(QIODevice&, const QString&) { return false; }
// Plain text throws where RTF, DOCX and RVF files answer false and HTML gives an empty string.
// Code that handles several file types needs both a result check and a catch.
void RichEditorAdaptor::InsertTextFile(const QString&) { throw NotImplementedException(); }
bool RichEditorAdaptor::InsertRtfFile(const QString&, const QString&) { return false; }
int32_t RichEditorAdaptor::ReservedImportOperation() { return 0; }
bool RichEditorAdaptor::InsertDocxFile(const QString&, const QString&) { return false; }
QString RichEditorAdaptor::InsertHtmlFile(const QString&, const QString&,
                                          CancelableProgressIndicator*) {
  return {};
}
bool RichEditorAdaptor::InsertRvfFile(const QString&) { return false; }
void RichEditorAdaptor::LoadTextFromStream(QIODevice&) { throw NotImplementedException(); }
// Only the RTF load reports failure by its result; the plain text and RVF loads around it throw.
bool RichEditorAdaptor::LoadRtfFromStream(QIODevice&, const QString&) { return false; }
void RichEditorAdaptor::LoadRvfFromStream(QIODevice&, const QString&) {
  throw NotImplementedException();
}
// Saving throws in each format, and before any file or device is touched, so an existing target
// keeps its contents.
void RichEditorAdaptor::SaveTextFile(const QString&) { throw NotImplementedException(); }
void RichEditorAdaptor::SaveRtfFile(const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::SaveHtml(const QString&, const QString&, const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::SaveTextToStream(QIODevice&) { throw NotImplementedException(); }
void RichEditorAdaptor::SaveRtfToStream(QIODevice&, const QString&) {
  throw NotImplementedException();
}
// Reads as no match, whatever the phrase and options, while FindAll throws.
bool RichEditorAdaptor::FindText(const QString&, bool, bool, bool) { return false; }
void RichEditorAdaptor::FindAll(const std::vector<SearchPhrase>&) {
  throw NotImplementedException();
}
// 0 tells the caller that nothing was replaced; the text is left alone.
int32_t RichEditorAdaptor::ReplaceAll(const QString&, const QString&, bool, bool, bool) {
  return 0;
}
QString RichEditorAdaptor::GetStyleName() { return {}; }
void RichEditorAdaptor::ClearFormatting() { throw NotImplementedException(); }
// The four indent methods change something by name but answer false instead of throwing, so a key
// handler can call them without a check and see that nothing happened.
bool RichEditorAdaptor::IncreaseIndent(int32_t) { return false; }
bool RichEditorAdaptor::DecreaseIndent(int32_t) { return false; }
bool RichEditorAdaptor::IncreaseFirstIndent(int32_t) { return false; }
bool RichEditorAdaptor::DecreaseFirstIndent(int32_t) { return false; }
// Not in a link, with an empty address and caption: the three answers agree, so a caller that asks
// first has no reason to select or remove a link.
bool RichEditorAdaptor::IsCaretInLinkText() { return false; }
QString RichEditorAdaptor::GetCurrentLink() { return {}; }
QString RichEditorAdaptor::GetCurrentLinkCaption() { return {}; }
void RichEditorAdaptor::ReservedLinkOperation() { throw NotImplementedException(); }
void RichEditorAdaptor::SelectCurrentLink() { throw NotImplementedException(); }
void RichEditorAdaptor::InitLinkInsert() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertLink(const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::InsertOrUpdateLink(const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::InsertSourceUrl(const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::RemoveCurrentLink() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertPicture(const QImage&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::InsertPictureFromFile(const QString&) { throw NotImplementedException(); }
// The picture queries answer quietly, but the actions on the current picture throw; an empty file
// name is the hint that there is none.
bool RichEditorAdaptor::IsPictureResized() { return false; }
QString RichEditorAdaptor::GetPictureFileName() { return {}; }
QString RichEditorAdaptor::GetPictureFileExt() { return {}; }
void RichEditorAdaptor::FitPictureToWidth() { throw NotImplementedException(); }
void RichEditorAdaptor::ResetCurrentPicture() { throw NotImplementedException(); }
void RichEditorAdaptor::SaveCurrentPictureTo(const QString&) { throw NotImplementedException(); }
void RichEditorAdaptor::ToggleUnorderedList() { throw NotImplementedException(); }
void RichEditorAdaptor::ToggleOrderedList() { throw NotImplementedException(); }
void RichEditorAdaptor::RemoveList() { throw NotImplementedException(); }
// False keeps a caller that asks first away from MergeCells. SplitCells has no such query here, so
// it can only be tried.
bool RichEditorAdaptor::CanMergeCells() { return false; }
void RichEditorAdaptor::SelectTable() { throw NotImplementedException(); }
void RichEditorAdaptor::SelectTableColumn() { throw NotImplementedException(); }
void RichEditorAdaptor::SelectTableRow() { throw NotImplementedException(); }
// False for each alignment value, 0 included, so no alignment choice shows as the current one.
bool RichEditorAdaptor::HasCellsVerticalAlignment(int32_t) { return false; }
// Stays false, since ToggleTableAutoFit throws without changing anything.
bool RichEditorAdaptor::IsTableAutoFit() { return false; }
void RichEditorAdaptor::InsertTable(int32_t, int32_t, bool, int32_t) {
  throw NotImplementedException();
}
void RichEditorAdaptor::InsertColumnsRight() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertColumnsLeft() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertRowsAbove() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertRowsBelow() { throw NotImplementedException(); }
void RichEditorAdaptor::SetCellsColor(Color) { throw NotImplementedException(); }
void RichEditorAdaptor::SetCellsVerticalAlignment(int32_t) { throw NotImplementedException(); }
void RichEditorAdaptor::DeleteTable() { throw NotImplementedException(); }
void RichEditorAdaptor::DeleteTableColumns() { throw NotImplementedException(); }
void RichEditorAdaptor::DeleteTableRows() { throw NotImplementedException(); }
void RichEditorAdaptor::ToggleTableAutoFit() { throw NotImplementedException(); }
void RichEditorAdaptor::MergeCells() { throw NotImplementedException(); }
void RichEditorAdaptor::SplitCells() { throw NotImplementedException(); }
void RichEditorAdaptor::ShowTableProperties() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertHorizontalLine() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertCheckbox() { throw NotImplementedException(); }
// An empty language goes with the throwing snippet actions below: there is no current snippet to
// edit, export or convert.
QString RichEditorAdaptor::GetCodeSnippetLanguage() { return {}; }
void RichEditorAdaptor::InitInsertCodeSnippetFromSelection() { throw NotImplementedException(); }
void RichEditorAdaptor::InsertOrUpdateCodeSnippet(const QString&, const QString&) {
  throw NotImplementedException();
}
void RichEditorAdaptor::EditCodeSnippet() { throw NotImplementedException(); }
void RichEditorAdaptor::ExportCodeSnippet() { throw NotImplementedException(); }
void RichEditorAdaptor::ConvertCodeSnippetToText() { throw NotImplementedException(); }
// Empty when there is no bookmark at the caret, which here is the constant answer.
QString RichEditorAdaptor::GetCurrentBookmark() { return {}; }
void RichEditorAdaptor::InsertBookmark(const QString&) { throw NotImplementedException(); }
void RichEditorAdaptor::RemoveCurrentBookmark() { throw NotImplementedException(); }
void RichEditorAdaptor::ScrollToBookmark(const QString&) { throw NotImplementedException(); }
// Throws without using the widget, so no parent is set and its ownership stays as it was before
// the call.
void RichEditorAdaptor::InsertControl(QWidget&) { throw NotImplementedException(); }
void RichEditorAdaptor::TogglePageBreak() { throw NotImplementedException(); }
void RichEditorAdaptor::ScrollToXpath(const QString&) { throw NotImplementedException(); }
void RichEditorAdaptor::CollectAndSendHeadings() { throw NotImplementedException(); }

}  // namespace Kestrin

/*
 * Gives line edits, plain and rich text editors and combo boxes one common set of editing commands
 * by forwarding each call to the Qt widget. CustomEditAdaptor is built on one of three widget
 * types, and its methods act on whichever pointer its constructor set. CustomTextEditAdaptor
 * changes a few answers for line edits. CustomComboBoxAdaptor sends text commands to the combo's
 * inner line edit, and without one its edit commands do nothing and its queries give empty
 * answers.
 */
#include "widgets/plain_editor_adaptors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

bool ClipboardHasText() {
  // The clipboard may offer no data object at all, so the pointer is tested first.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// A text cursor's selection with its paragraph separators as line feeds.
QString PlainSelection(const QTextCursor& cursor) {
  // Qt returns line breaks in a selection as U+2029 and U+2028. Two selected paragraphs "a" and
  // "b" arrive as one string with U+2029 between them and leave as "a\nb". toPlainText already
  // does this, so GetText needs no such step.
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

// isVisible is also false when a parent is hidden, so a control on a hidden page is left alone.
void FocusWhenVisible(QWidget* control) {
  if (control->isVisible()) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// The edit must not be null: the queries below fall through to rich_ without testing it.
CustomEditAdaptor::CustomEditAdaptor(QLineEdit* edit) : line_(edit) {}
CustomEditAdaptor::CustomEditAdaptor(QPlainTextEdit* edit) : plain_(edit) {}
CustomEditAdaptor::CustomEditAdaptor(QTextEdit* edit) : rich_(edit) {}

QWidget* CustomEditAdaptor::Control() const {
  if (line_) return line_;
  if (plain_) return plain_;
  return rich_;
}

bool CustomEditAdaptor::CanUndo() {
  if (line_) return line_->isUndoAvailable();
  // The text editors keep their undo and modified state in the document, not in the widget.
  if (plain_) return plain_->document()->isUndoAvailable();
  return rich_->document()->isUndoAvailable();
}

// Looks at the selection alone; whether the control accepts changes is a separate question for
// IsEditable.
bool CustomEditAdaptor::CanCut() { return HasSelection(); }
bool CustomEditAdaptor::CanPaste() { return ClipboardHasText(); }
bool CustomEditAdaptor::CanDelete() { return HasSelection(); }

bool CustomEditAdaptor::IsEditable() {
  if (line_) return !line_->isReadOnly();
  if (plain_) return !plain_->isReadOnly();
  return !rich_->isReadOnly();
}

bool CustomEditAdaptor::IsModified() {
  if (line_) return line_->isModified();
  if (plain_) return plain_->document()->isModified();
  return rich_->document()->isModified();
}

bool CustomEditAdaptor::IsFocused() { return Control()->hasFocus(); }

void CustomEditAdaptor::SetEditable(bool editable) {
  // Qt stores the opposite flag, hence the negation. The tests can stand in a row without else
  // because one pointer at most is set.
  if (line_) line_->setReadOnly(!editable);
  if (plain_) plain_->setReadOnly(!editable);
  if (rich_) rich_->setReadOnly(!editable);
}

void CustomEditAdaptor::SetFocus() { FocusWhenVisible(Control()); }

bool CustomEditAdaptor::HasContent() { return !GetText().isEmpty(); }

bool CustomEditAdaptor::HasSelection() {
  if (line_) return line_->hasSelectedText();
  if (plain_) return plain_->textCursor().hasSelection();
  return rich_->textCursor().hasSelection();
}

int32_t CustomEditAdaptor::GetSelStart() {
  // QLineEdit::selectionStart returns -1 without a selection, so the cursor position stands in.
  // QTextCursor::selectionStart already gives the position in that case.
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  if (plain_) return plain_->textCursor().selectionStart();
  return rich_->textCursor().selectionStart();
}

QString CustomEditAdaptor::GetSelectedText() {
  // A line edit holds a single line, so its selection needs no separator conversion.
  if (line_) return line_->selectedText();
  if (plain_) return PlainSelection(plain_->textCursor());
  return PlainSelection(rich_->textCursor());
}

QString CustomEditAdaptor::GetText() {
  if (line_) return line_->text();
  if (plain_) return plain_->toPlainText();
  return rich_->toPlainText();
}

// Qt replaces the current selection, if there is one, with the inserted text.
void CustomEditAdaptor::InsertText(const QString& text) {
  if (line_) line_->insert(text);
  if (plain_) plain_->insertPlainText(text);
  if (rich_) rich_->insertPlainText(text);
}

void CustomEditAdaptor::Undo() {
  if (line_) line_->undo();
  if (plain_) plain_->undo();
  if (rich_) rich_->undo();
}

void CustomEditAdaptor::Cut() {
  if (line_) line_->cut();
  if (plain_) plain_->cut();
  if (rich_) rich_->cut();
}

void CustomEditAdaptor::Copy() {
  if (line_) line_->copy();
  if (plain_) plain_->copy();
  if (rich_) rich_->copy();
}

void CustomEditAdaptor::Paste() {
  if (line_) line_->paste();
  if (plain_) plain_->paste();
  if (rich_) rich_->paste();
}

// QLineEdit::del without a selection would remove the character after the cursor, hence the test;
// removeSelectedText does nothing in that case.
void CustomEditAdaptor::DeleteSelection() {
  // Only the selection: without one, nothing goes.
  if (line_ && line_->hasSelectedText()) line_->del();
  if (plain_) {
    // textCursor returns a copy. The deletion reaches the document at once, but the widget's own
    // cursor follows only when the copy is set back.
    QTextCursor cursor = plain_->textCursor();
    cursor.removeSelectedText();
    plain_->setTextCursor(cursor);
  }
  if (rich_) {
    QTextCursor cursor = rich_->textCursor();
    cursor.removeSelectedText();
    rich_->setTextCursor(cursor);
  }
}

void CustomEditAdaptor::SelectAll() {
  if (line_) line_->selectAll();
  if (plain_) plain_->selectAll();
  if (rich_) rich_->selectAll();
}

// In the two text editors Qt also drops the undo history, so the cleared text cannot be brought
// back with Undo.
void CustomEditAdaptor::Clear() {
  if (line_) line_->clear();
  if (plain_) plain_->clear();
  if (rich_) rich_->clear();
}

QPoint CustomEditAdaptor::ClientToScreen(const QPoint& point) {
  return Control()->mapToGlobal(point);
}

CustomTextEditAdaptor::CustomTextEditAdaptor(QLineEdit* edit) : CustomEditAdaptor(edit) {}
// Reports true whatever the undo history holds; Undo on an empty history simply has no effect.
bool CustomTextEditAdaptor::CanUndo() { return true; }
bool CustomTextEditAdaptor::IsEditable() { return true; }
// Throws for either value, so callers that treat adaptors alike must not call this on one of this
// type.
void CustomTextEditAdaptor::SetEditable(bool) { throw NotImplementedException(); }

CustomComboBoxAdaptor::CustomComboBoxAdaptor(QComboBox* combo) : combo_(combo) {}

// Null for a combo that offers just its list. It is asked anew on each call, because the line edit
// comes and goes when the combo's editable state changes.
QLineEdit* CustomComboBoxAdaptor::EditPart() const {
  return combo_->isEditable() ? combo_->lineEdit() : nullptr;
}

bool CustomComboBoxAdaptor::CanUndo() {
  QLineEdit* edit = EditPart();
  return edit && edit->isUndoAvailable();
}

bool CustomComboBoxAdaptor::CanCut() { return EditPart() && HasSelection(); }
bool CustomComboBoxAdaptor::CanCopy() { return EditPart() && HasSelection(); }
bool CustomComboBoxAdaptor::CanPaste() { return EditPart() && ClipboardHasText(); }
bool CustomComboBoxAdaptor::CanDelete() { return EditPart() && HasSelection(); }
// Means that the combo has a text field; a read-only state of that field is not considered.
bool CustomComboBoxAdaptor::IsEditable() { return EditPart() != nullptr; }
bool CustomComboBoxAdaptor::IsModified() { throw NotImplementedException(); }
// Also holds while the user types, since Qt makes the combo the focus proxy of its line edit.
bool CustomComboBoxAdaptor::IsFocused() { return combo_->hasFocus(); }
void CustomComboBoxAdaptor::SetFocus() { FocusWhenVisible(combo_); }
bool CustomComboBoxAdaptor::HasContent() { return !combo_->currentText().isEmpty(); }

bool CustomComboBoxAdaptor::HasSelection() {
  QLineEdit* edit = EditPart();
  return edit && edit->hasSelectedText();
}

int32_t CustomComboBoxAdaptor::GetSelStart() {
  QLineEdit* edit = EditPart();
  // A combo without a text field reports position 0, the same as a cursor at the start.
  if (!edit) return 0;
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

QString CustomComboBoxAdaptor::GetSelectedText() {
  QLineEdit* edit = EditPart();
  return edit ? edit->selectedText() : QString();
}

// Returns at most kTextLimit UTF-16 units; shorter text comes back whole.
QString CustomComboBoxAdaptor::GetText() { return combo_->currentText().left(kTextLimit); }

void CustomComboBoxAdaptor::InsertText(const QString& text) {
  if (QLineEdit* edit = EditPart()) edit->insert(text);
}

void CustomComboBoxAdaptor::Undo() {
  if (QLineEdit* edit = EditPart()) edit->undo();
}

void CustomComboBoxAdaptor::Cut() {
  if (QLineEdit* edit = EditPart()) edit->cut();
}

void CustomComboBoxAdaptor::Copy() {
  if (QLineEdit* edit = EditPart()) edit->copy();
}

void CustomComboBoxAdaptor::Paste() {
  if (QLineEdit* edit = EditPart()) edit->paste();
}

void CustomComboBoxAdaptor::DeleteSelection() {
  QLineEdit* edit = EditPart();
  if (edit && edit->hasSelectedText()) edit->del();
}

void CustomComboBoxAdaptor::SelectAll() {
  if (QLineEdit* edit = EditPart()) edit->selectAll();
}

// Removes the items of the list as well as the typed text. clearEditText has no effect on a combo
// without a text field.
void CustomComboBoxAdaptor::Clear() {
  combo_->clear();
  combo_->clearEditText();
}

QPoint CustomComboBoxAdaptor::ClientToScreen(const QPoint& point) {
  return combo_->mapToGlobal(point);
}

}  // namespace Kestrin

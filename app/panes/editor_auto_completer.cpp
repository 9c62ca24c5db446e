/*
 * Turns the keys of a tag box into calls on the completion popup. A key goes through
 * HandleKeyDown, then HandleKeyPress if it was not consumed, and its release through HandleKeyUp,
 * which filters by the tag at the caret after the box has changed its text. The popup comes from
 * GetAutoCompleteForm and is not owned here, so the constructor connects it to this box and the
 * destructor disconnects it.
 */
#include "panes/editor_auto_completer.h"

#include <QKeyEvent>
#include <QWidget>

#include "sessions/tag_parser.h"

namespace Kestrin {
namespace {

// The popup opens this far under the caret's reference point.
constexpr int kCaretGap = 8;

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

bool IsCtrlSpace(const QKeyEvent& event) {
  return event.key() == Qt::Key_Space && (event.modifiers() & Qt::ControlModifier) != 0;
}

}  // namespace

EditorAutoCompleter::EditorAutoCompleter(std::unique_ptr<PlainEditorAdaptor> adaptor, QWidget* edit,
                                         int verticalOffset, QWidget* popupParent,
                                         TAutoComplete::SelectionCallback callback,
                                         const QString& hint)
    : adaptor_(std::move(adaptor)), edit_(edit), verticalOffset_(verticalOffset), hint_(hint) {
  TAutoComplete* popup = GetAutoCompleteForm();
  popup->SetPopupParent(popupParent);
  popup->SetSelectionCallback(std::move(callback));
}

EditorAutoCompleter::~EditorAutoCompleter() {
  TAutoComplete* popup = GetAutoCompleteForm();
  popup->hide();
  popup->SetPopupParent(nullptr);
  // The popup stays after this object, so the callback is dropped to keep a later choice from
  // reaching an owner that may be gone.
  popup->SetSelectionCallback({});
}

void EditorAutoCompleter::ShowItems(const QStringList& texts) {
  TAutoComplete* popup = GetAutoCompleteForm();
  popup->BeginUpdate();
  popup->HideAndClear();
  for (const QString& text : texts) popup->AddItem(text);
  popup->EndUpdate();
}

bool EditorAutoCompleter::IsPopupVisible() const { return GetAutoCompleteForm()->IsPopupVisible(); }

bool EditorAutoCompleter::HandleKeyDown(QKeyEvent& event) {
  // With the popup hidden these keys stay with the box, so arrows move its caret and Enter keeps
  // its usual effect.
  if (!IsNavigationKey(event.key()) || !IsPopupVisible()) return false;
  GetAutoCompleteForm()->ForwardKey(event.key(), event.modifiers());
  return true;
}

bool EditorAutoCompleter::HandleKeyPress(QKeyEvent& event) {
  // Tab never types into the box.
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return true;
  if (IsCtrlSpace(event)) {
    // An empty filter with no excluded tags lists all candidates, even those the box already
    // holds.
    GetAutoCompleteForm()->Filter(QString(), true, nullptr);
    ShowAtCaret();
    return true;
  }
  return false;
}

void EditorAutoCompleter::HandleKeyUp(QKeyEvent& event) {
  const int key = event.key();
  // Releasing the key that moved in or closed the popup must not filter again and reopen it; the
  // same goes for Control let go after Ctrl+Space.
  if (IsNavigationKey(key) || key == Qt::Key_Control) return;
  if (!adaptor_->IsModified()) return;
  if (IsCtrlSpace(event)) return;
  if (adaptor_->HasSelection()) return;
  const QString text = adaptor_->GetText();
  const int caret = adaptor_->GetSelStart();
  // With "Chores, ch" and the caret at the end, current is "ch" and others holds "Chores", which
  // is then not offered a second time.
  const QString current = GetTagAtCaret(text, caret);
  const QStringList others = GetOtherTags(text, current);
  GetAutoCompleteForm()->Filter(current, false, &others);
  ShowAtCaret();
}

void EditorAutoCompleter::ShowAtCaret() {
  QPoint caret;
  if (edit_ != nullptr) caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft();
  const QPoint screen = adaptor_->ClientToScreen(caret);
  // A caret top at screen y 100 and an offset of -16 put the popup at 100 + 16 + 8 = 124.
  GetAutoCompleteForm()->ShowAt(screen.x(), screen.y() - verticalOffset_ + kCaretGap, hint_);
}

}  // namespace Kestrin

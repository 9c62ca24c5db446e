/*
 * Couples a line edit to a tree view so that the user can type and move through the list without
 * changing focus. The event filter hands key presses in the edit to HandleEditKey and hint
 * requests over the list to ShowNameHint. Text changes go to the derived class through
 * FilterChanged, and the derived class also lays out the widgets and names the confirming button.
 */
#include "info/goto/filter_picker.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include "settings/options.h"

namespace Kestrin {

FilterPickerDialog::FilterPickerDialog(QWidget* owner)
    : BaseDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint) {
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  nameEdit_->setAccessibleName(QStringLiteral("Name"));
  nameEdit_->installEventFilter(this);
  view_ = tree_.CreateView(this);
  view_->setObjectName(QStringLiteral("List"));
  view_->setAccessibleName(QStringLiteral("Filters"));
  view_->header()->hide();
  view_->setRootIsDecorated(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setTextElideMode(Qt::ElideRight);
  // Hint events arrive at the viewport but focus events at the view, so both are watched.
  view_->viewport()->installEventFilter(this);
  view_->installEventFilter(this);
  repainter_ = std::make_unique<DialogListRepainter>(this, view_);
  tree_.SetFocusedNodeChangedCallback([this](TreeListNode*) { PostRepaint(); });
  // FilterChanged is pure virtual here, so the text must not change before the derived class is
  // constructed.
  connect(nameEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { FilterChanged(text); });
}

FilterPickerDialog::~FilterPickerDialog() = default;

bool FilterPickerDialog::IsMarkedSelected(const TreeListNode* node) const {
  return isActiveWindow() && view_->hasFocus() && node->IsFocused();
}

// True means the key is used up and the edit never sees it.
bool FilterPickerDialog::HandleEditKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      reject();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is used up even while the button is disabled, so it cannot set off anything else in
      // the dialog.
      if (QPushButton* button = GetConfirmButton(); button && button->isEnabled()) button->click();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // The modifiers are dropped, so Shift+Down moves the focus just as Down does.
      QKeyEvent copy(event->type(), event->key(), Qt::NoModifier);
      QApplication::sendEvent(view_, &copy);
      return true;
    }
    case Qt::Key_A:
      if (event->modifiers() & Qt::ControlModifier) {
        nameEdit_->selectAll();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool FilterPickerDialog::ShowNameHint(QHelpEvent* event) {
  // The event's position is relative to the viewport, while the hit test is given view
  // coordinates.
  const TreeListHitInfo hit = view_->HitTest(view_->viewport()->mapTo(view_, event->pos()));
  if (hit.node == nullptr || hit.code != TreeListHitCode::Cell) {
    QToolTip::hideText();
    return true;
  }
  const QString name = GetPlainName(hit.node);
  const QRect cell = view_->GetCellRect(hit.node);
  // A name 180 pixels wide in a cell of 150 gets a hint; at 150 or less it gets none.
  if (QFontMetrics(view_->font()).horizontalAdvance(name) > cell.width())
    QToolTip::showText(event->globalPos(), name, view_->viewport(), cell);
  else
    QToolTip::hideText();
  return true;
}

bool FilterPickerDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == nameEdit_ && event->type() == QEvent::KeyPress)
    return HandleEditKey(static_cast<QKeyEvent*>(event));
  if (watched == view_->viewport() && event->type() == QEvent::ToolTip)
    return ShowNameHint(static_cast<QHelpEvent*>(event));
  if (watched == view_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    PostRepaint();
  return BaseDialog::eventFilter(watched, event);
}

void FilterPickerDialog::showEvent(QShowEvent* event) {
  if (!placementKey_.isEmpty() && GetOptions() != nullptr)
    GetOptions()->RestoreFormPlacement(this, placementKey_);
  BaseDialog::showEvent(event);
}

// Accepting, rejecting and custom results all pass through here, so each of them saves the
// placement.
void FilterPickerDialog::done(int result) {
  if (!placementKey_.isEmpty() && GetOptions() != nullptr)
    GetOptions()->SaveFormPlacement(this, placementKey_);
  BaseDialog::done(result);
}

}  // namespace Kestrin

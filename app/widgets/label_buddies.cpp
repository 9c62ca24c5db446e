/*
 * Finds the input field that belongs to each mnemonic label by looking at the layout, not at the
 * order in which widgets were made. For a label that qualifies, the innermost layout holding it is
 * searched out first, because a parent widget knows just its outermost one. The kind of that
 * layout then decides which neighbours are candidates, and a candidate counts when it, its focus
 * proxy or something in its nested layout takes the focus.
 */
#include "widgets/label_buddies.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace Kestrin {
namespace {

// A window is ruled out even if it takes the focus, since it is not laid out beside the label.
bool TakesFocus(const QWidget* widget) {
  return widget != nullptr && widget->focusPolicy() != Qt::NoFocus && !widget->isWindow();
}

// The first widget of an item that takes the focus: the item's own, or one inside its layout.
QWidget* FocusableIn(QLayoutItem* item) {
  if (item == nullptr) return nullptr;
  if (QWidget* widget = item->widget()) {
    if (TakesFocus(widget)) return widget;
    // A plain container holds its field.
    if (widget->focusProxy() != nullptr && TakesFocus(widget->focusProxy()))
      return widget->focusProxy();
    // The search does not go down into a widget's own children: a container without a usable focus
    // proxy yields no field.
    return nullptr;
  }
  // Nested layouts are searched depth first in item order, so a row of an edit and a button yields
  // the edit.
  if (QLayout* layout = item->layout())
    for (int i = 0; i < layout->count(); ++i)
      if (QWidget* found = FocusableIn(layout->itemAt(i))) return found;
  return nullptr;
}

// The layout that holds the widget itself, searched from the given one down.
QLayout* HoldingLayout(QLayout* layout, QWidget* widget) {
  if (layout == nullptr) return nullptr;
  if (layout->indexOf(widget) >= 0) return layout;
  // Items that hold a widget or a spacer have no layout; the null this passes on ends that branch
  // at the check above.
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* found = HoldingLayout(layout->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

QWidget* FieldAfter(QLabel* label) {
  QWidget* parent = label->parentWidget();
  QLayout* layout = parent != nullptr ? HoldingLayout(parent->layout(), label) : nullptr;
  if (layout == nullptr) return nullptr;
  const int index = layout->indexOf(label);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    // The spans are added so that the search starts past the label: one at column 0 spanning 2
    // columns looks in column 2. The cell to the right goes before the one below.
    if (QWidget* right = FocusableIn(grid->itemAtPosition(row, column + columns))) return right;
    return FocusableIn(grid->itemAtPosition(row + rows, column));
  }
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    int row = 0;
    QFormLayout::ItemRole role = QFormLayout::LabelRole;
    form->getItemPosition(index, &row, &role);
    // A label that is itself in the field column or spans the row has no field beside it and gets
    // none.
    return role == QFormLayout::LabelRole ? FocusableIn(form->itemAt(row, QFormLayout::FieldRole))
                                          : nullptr;
  }
  // Items that can't take the focus, such as spacers and plain texts, are stepped over until a
  // field turns up.
  for (int i = index + 1; i < layout->count(); ++i)
    if (QWidget* next = FocusableIn(layout->itemAt(i))) return next;
  return nullptr;
}

}  // namespace

void AttachLabelBuddies(QWidget* form) {
  for (QLabel* label : form->findChildren<QLabel*>()) {
    // A buddy set by hand is kept, which also makes a second call on the same form harmless to the
    // first one's results.
    if (label->buddy() != nullptr || label->textFormat() == Qt::RichText) continue;
    // A doubled "&&" stands for a literal ampersand and gives no mnemonic, so such a label is
    // skipped as well.
    if (QKeySequence::mnemonic(label->text()).isEmpty()) continue;
    if (QWidget* field = FieldAfter(label)) label->setBuddy(field);
  }
}

}  // namespace Kestrin

#include "widgets/check_combo_box.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace Kestrin {
namespace {

const QString kSeparator = QStringLiteral(", ");

QStandardItem* CheckItem(const QString& text, bool checked) {
  auto* item = new QStandardItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  return item;
}

}  // namespace

CheckComboBox::CheckComboBox(QWidget* parent) : QComboBox(parent) {
  setModel(new QStandardItemModel(this));
  view()->viewport()->installEventFilter(this);
  view()->installEventFilter(this);
}

void CheckComboBox::SetItems(const QStringList& items) {
  auto* model = new QStandardItemModel(this);
  for (const QString& text : items) model->appendRow(CheckItem(text, false));
  // The box deletes the model it had made its own.
  setModel(model);
}

void CheckComboBox::SetCheckedTexts(const QStringList& texts) {
  auto* items = qobject_cast<QStandardItemModel*>(model());
  for (int i = 0; i < count(); ++i)
    setItemData(i, texts.contains(itemText(i)) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  for (const QString& text : texts)
    if (items != nullptr && findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
      items->appendRow(CheckItem(text, true));
  update();
}

QStringList CheckComboBox::CheckedTexts() const {
  QStringList texts;
  for (int i = 0; i < count(); ++i)
    if (itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked) texts << itemText(i);
  return texts;
}

QString CheckComboBox::ShownText() const { return CheckedTexts().join(kSeparator); }

void CheckComboBox::paintEvent(QPaintEvent*) {
  // The current item is only where the list's cursor was: the ticked items are the value.
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText = fontMetrics().elidedText(ShownText(), Qt::ElideRight, field.width() - 4);
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool CheckComboBox::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* list = view();
  if (watched == list->viewport()) {
    // Only a click within the list toggles: the release of the click that opened it does not.
    if (event->type() == QEvent::MouseButtonPress) pressed_ = true;
    if (event->type() == QEvent::Hide) pressed_ = false;
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (pressed_) Toggle(list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    pressed_ = false;
    return true;
  }
  if (watched != list || event->type() != QEvent::KeyPress)
    return QComboBox::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Space) {
    Toggle(list->currentIndex());
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter ends the choice: the list closes and the box takes the key as its own Enter.
    hidePopup();
    QKeyEvent enter(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &enter);
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::Toggle(const QModelIndex& index) {
  if (!index.isValid()) return;
  const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  model()->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  update();
}

}  // namespace Kestrin

// A drop-down list of items a person ticks: a click or Space in the open list toggles an item and
// the list stays open; Enter or closing the list ends the choice. Closed, the box shows every
// ticked item, joined by ", ", and a screen reader reads the same text.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace Kestrin {

class CheckComboBox : public QComboBox {
 public:
  explicit CheckComboBox(QWidget* parent = nullptr);

  // The items, all unticked; the list's own model.
  void SetItems(const QStringList& items);
  // Ticks the items with these texts, in the list's order; a text the list lacks becomes an item
  // of its own at the end, ticked, so that no value is hidden or lost by editing.
  void SetCheckedTexts(const QStringList& texts);
  QStringList CheckedTexts() const;
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Toggle(const QModelIndex& index);

  bool pressed_ = false;
};

}  // namespace Kestrin

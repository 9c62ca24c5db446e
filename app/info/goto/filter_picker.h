// The shared design of the pickers: a filter box above a tree list whose names are drawn with
// the typed text marked. The box keeps the keys a user types while choosing: Esc cancels, Enter
// confirms only while the confirming button is enabled, Up, Down, Page Up and Page Down move the
// list's focus without leaving the box, Ctrl+A selects the box's text. A name cut off in its
// cell shows in full as the cell's hint.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/tree_list.h"
#include "widgets/base_form.h"
#include "widgets/dialog_utils.h"

namespace Kestrin {

class FilterPickerDialog : public BaseDialog {
 public:
  explicit FilterPickerDialog(QWidget* owner);
  ~FilterPickerDialog() override;

  QLineEdit* GetNameEdit() const { return nameEdit_; }
  TreeList& GetList() { return tree_; }
  const TreeList& GetList() const { return tree_; }
  TreeListView* GetListView() const { return view_; }

 protected:
  // The button Enter clicks; null for none.
  virtual QPushButton* GetConfirmButton() const = 0;
  virtual void FilterChanged(const QString& text) = 0;
  // The name a row shows, without marking.
  virtual QString GetPlainName(const TreeListNode* node) const = 0;

  // The focused row is marked as selected only while the dialog is in front and the list has
  // the input focus.
  bool IsMarkedSelected(const TreeListNode* node) const;
  QString FilterText() const { return nameEdit_->text(); }
  void PostRepaint() { repainter_->PostRepaint(); }
  // Placement under the key on show and on close; an empty key keeps none.
  void SetPlacementKey(const QString& key) { placementKey_ = key; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool HandleEditKey(QKeyEvent* event);
  bool ShowNameHint(QHelpEvent* event);

  QLineEdit* nameEdit_;
  TreeList tree_;
  TreeListView* view_;
  std::unique_ptr<DialogListRepainter> repainter_;
  QString placementKey_;
};

}  // namespace Kestrin

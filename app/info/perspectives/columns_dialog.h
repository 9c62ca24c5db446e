// Which attribute columns the note list of a view shows, in which order and how wide. It reads
// the columns the view's tree list has; OK writes the section's view state of the active
// perspective and, when the view may change the notebook, the perspective's shown columns.
#pragma once

#include "commands/modal_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Kestrin {

class SectionSession;
class TreeList;
class TreeListColumn;
class View;

class TColumnsDialog final : public ModalDialog {
 public:
  // All three are borrowed and outlive the form.
  TColumnsDialog(QWidget* owner, View& view, SectionSession& section, TreeList& tree);

  void MoveUpButtonClick();
  void MoveDownButtonClick();
  // The typed width into the focused row, when it is a number at least the column's minimum.
  void ApplyWidth();
  TreeListColumn* GetRowColumn(int row) const;
  int GetRowWidth(int row) const;

  QLabel* DescriptionLabel;
  QListWidget* ColumnsListEdit;
  QPushButton* MoveUpButton;
  QPushButton* MoveDownButton;
  QLabel* SelectedColumnLabel;
  QLineEdit* WidthEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void UpdateButtons();
  void RowSelected();
  void Move(int by);
  void Commit();

  View& view_;
  SectionSession& section_;
  TreeList& tree_;
  bool filled_ = false;
};

}  // namespace Kestrin

// The "Split Cells" dialog: into how many rows and columns the merged cell at the caret is
// split. A cell can be split no further than it spans.
#pragma once

#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "widgets/base_form.h"

namespace Kestrin {

class TSplitCellsDialog : public BaseDialog {
 public:
  // Opens on the full split: as many rows and columns as the cell spans.
  TSplitCellsDialog(int rowSpan, int columnSpan, QWidget* owner = nullptr);

  int GetRows() const { return rowsEdit_->value(); }
  int GetColumns() const { return columnsEdit_->value(); }

  QSpinBox* GetRowsEdit() const { return rowsEdit_; }
  QSpinBox* GetColumnsEdit() const { return columnsEdit_; }
  QPushButton* GetOkButton() const { return okButton_; }

 private:
  QSpinBox* columnsEdit_;
  QSpinBox* rowsEdit_;
  QPushButton* okButton_;
};

// Given the cell's spans, answers the chosen counts; false when the user cancelled.
using SplitCellsDialogRunner = std::function<bool(int& rows, int& columns)>;
bool RunSplitCellsDialog(int& rows, int& columns);

}  // namespace Kestrin

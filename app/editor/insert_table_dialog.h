// The "Insert Table" dialog: the size of a new table and its width rule. The caller shows it
// modally and, after OK, reads the four values.
#pragma once

#include <QRadioButton>
#include <QSpinBox>

#include "widgets/base_form.h"

namespace Kestrin {

class TInsertTableDialog : public BaseDialog {
 public:
  static constexpr int kDefaultRows = 2;
  static constexpr int kDefaultColumns = 2;
  static constexpr int kDefaultColumnWidth = 200;

  explicit TInsertTableDialog(QWidget* owner = nullptr);

  int GetRows() const { return rowsEdit_->value(); }
  int GetColumns() const { return columnsEdit_->value(); }
  // The fixed column width in points; kept also while the table fits the window.
  int GetColumnWidth() const { return columnWidthEdit_->value(); }
  bool IsAutoFitToWindow() const { return autoFit_->isChecked(); }

  QSpinBox* GetRowsEdit() const { return rowsEdit_; }
  QSpinBox* GetColumnsEdit() const { return columnsEdit_; }
  QSpinBox* GetColumnWidthEdit() const { return columnWidthEdit_; }
  QRadioButton* GetAutoFitButton() const { return autoFit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSpinBox* columnsEdit_;
  QSpinBox* rowsEdit_;
  QSpinBox* columnWidthEdit_;
  QRadioButton* autoFit_;
  QRadioButton* fixedWidth_;
};

}  // namespace Kestrin

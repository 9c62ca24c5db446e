/*
 * Asks for the number of rows and columns to split a merged cell into, with two spin boxes bounded
 * by the cell's spans. The spans enter through the constructor, and the chosen counts are read
 * back after OK.
 */
#include "editor/split_cells_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui_texts.h"

namespace Kestrin {
namespace {

constexpr ResStringRec kCaption{&kProgramModule, 64616};
constexpr ResStringRec kColumnsLabel{&kProgramModule, 64617};
constexpr ResStringRec kRowsLabel{&kProgramModule, 64618};

QSpinBox* MakeCountEdit(const char* name, int maximum, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  // A span of 3 gives the range 1 to 3, starting at 3. A span of 0 or less gives 1 to 1, so the
  // range is never empty.
  edit->setRange(1, std::max(1, maximum));
  edit->setValue(std::max(1, maximum));
  return edit;
}

}  // namespace

TSplitCellsDialog::TSplitCellsDialog(int rowSpan, int columnSpan, QWidget* owner)
    : BaseDialog(owner) {
  setWindowTitle(LoadResString(kCaption));
  columnsEdit_ = MakeCountEdit("ColumnsEdit", columnSpan, this);
  rowsEdit_ = MakeCountEdit("RowsEdit", rowSpan, this);
  auto* form = new QFormLayout;
  form->addRow(LoadResString(kColumnsLabel), columnsEdit_);
  form->addRow(LoadResString(kRowsLabel), rowsEdit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// Both arguments carry the spans in and the counts out. Cancelling leaves them as they were.
bool RunSplitCellsDialog(int& rows, int& columns) {
  TSplitCellsDialog dialog(rows, columns);
  if (dialog.exec() != QDialog::Accepted) return false;
  rows = dialog.GetRows();
  columns = dialog.GetColumns();
  return true;
}

}  // namespace Kestrin

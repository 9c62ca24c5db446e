/*
 * Lays out the controls for a new table's size and width rule, and lets the keyboard confirm or
 * cancel from inside the spin edits. A change of the width value selects the fixed-width button,
 * while choosing auto fit leaves the width as it is. The key filter commits typed text before
 * accepting, so the getters give the caller the final values after the dialog closes.
 */
#include "editor/insert_table_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace Kestrin {
namespace {

constexpr int kMaxColumns = 99;
constexpr int kMaxRows = 999;
constexpr int kTableDesignWidth = 286;

// The range must be set before the value: a new QSpinBox holds 0 to 99 and clamps to it, so the
// default width of 200 would otherwise become 99.
QSpinBox* MakeSpinEdit(const char* name, int minimum, int maximum, int value, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(minimum, maximum);
  edit->setValue(value);
  return edit;
}

}  // namespace

TInsertTableDialog::TInsertTableDialog(QWidget* owner) : BaseDialog(owner) {
  setWindowTitle(QStringLiteral("Insert Table"));
  SetHelpKeyword(QStringLiteral("insert-table-dialog"));
  // The starting values are set before the width's signal is connected below, so the default of
  // 200 does not switch the dialog from auto fit to a fixed width.
  columnsEdit_ = MakeSpinEdit("ColumnsEdit", 1, kMaxColumns, kDefaultColumns, this);
  rowsEdit_ = MakeSpinEdit("RowsEdit", 1, kMaxRows, kDefaultRows, this);
  // The width has no range of its own.
  columnWidthEdit_ = MakeSpinEdit("ColumnWidthEdit", 0, std::numeric_limits<int>::max(),
                                  kDefaultColumnWidth, this);
  autoFit_ = new QRadioButton(QStringLiteral("&Auto fit to window"), this);
  autoFit_->setObjectName(QStringLiteral("AutoFitToWindow"));
  autoFit_->setChecked(true);
  fixedWidth_ = new QRadioButton(QStringLiteral("Fixed column &width (in pt):"), this);
  fixedWidth_->setObjectName(QStringLiteral("FixedColumnWidth"));

  auto* size = new QGroupBox(QStringLiteral("Table size  "), this);
  auto* sizeLayout = new QFormLayout(size);
  sizeLayout->addRow(QStringLiteral("Number of &columns:"), columnsEdit_);
  sizeLayout->addRow(QStringLiteral("Number of &rows:"), rowsEdit_);
  auto* layoutBox = new QGroupBox(QStringLiteral("Table layout  "), this);
  auto* layoutLayout = new QVBoxLayout(layoutBox);
  layoutLayout->addWidget(autoFit_);
  auto* fixedRow = new QHBoxLayout;
  fixedRow->addWidget(fixedWidth_);
  fixedRow->addWidget(columnWidthEdit_);
  layoutLayout->addLayout(fixedRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(size);
  layout->addWidget(layoutBox);
  layout->addWidget(buttons);
  setMinimumWidth(kTableDesignWidth);

  // Any change of the width, typed or by the spin buttons, means a fixed width.
  connect(columnWidthEdit_, &QSpinBox::valueChanged, this,
          [this] { fixedWidth_->setChecked(true); });
  for (QSpinBox* edit : {columnsEdit_, rowsEdit_, columnWidthEdit_}) edit->installEventFilter(this);
}

bool TInsertTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The filter is installed on the three spin edits alone, which makes this cast valid. Text
      // still being typed becomes the value here, before the caller can read it.
      static_cast<QSpinBox*>(watched)->interpretText();
      accept();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return BaseDialog::eventFilter(watched, event);
}

}  // namespace Kestrin

/*
 * Lets the user pick a font and a character from a grid, and remembers the pick in the settings.
 * PickSymbol prepares the starting choice, runs the dialog or a given runner and stores the
 * result. In the dialog a cell's position stands for its code, so filling, selecting and reading
 * back must share the same arithmetic.
 */
#include "editor/symbol_picker.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "settings/options.h"

namespace Kestrin {
SymbolPickerDialog::SymbolPickerDialog(QWidget* parent, const SymbolChoice& choice)
    : QDialog(parent) {
  setObjectName(QStringLiteral("SymbolPickerDialog"));
  setWindowTitle(LoadResString(Reconst::SymbolPickerCaption));
  auto* layout = new QVBoxLayout(this);
  font_ = new QFontComboBox(this);
  font_->setObjectName(QStringLiteral("FontBox"));
  font_->setEditable(true);
  font_->setCurrentText(choice.fontName);
  layout->addWidget(font_);
  // 0x2E0 codes in 16 columns make 46 full rows. A count that is no multiple of 16 would leave
  // Fill without a row for the last codes.
  grid_ = new QTableWidget(kCodeCount / kColumns, kColumns, this);
  grid_->setObjectName(QStringLiteral("SymbolGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setDefaultSectionSize(28);
  grid_->verticalHeader()->setDefaultSectionSize(28);
  grid_->setMinimumSize(kColumns * 28 + 24, 8 * 28);
  layout->addWidget(grid_, 1);
  code_ = new QLabel(this);
  layout->addWidget(code_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  // Row 9, column 7 gives 32 + 9 * 16 + 7 = 183, shown as "U+00B7".
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    code_->setText(QStringLiteral("U+%1")
                       .arg(kFirstCode + row * kColumns + column, 4, 16, QLatin1Char('0'))
                       .toUpper());
  });
  // Connected only now, because setting the font name above would otherwise call Fill before the
  // grid exists.
  connect(font_, &QFontComboBox::currentTextChanged, this, [this] { Fill(); });
  Fill();
  // Selecting after the connections are made lets the first selection fill the code label too.
  Select(choice.charCode);
}

void SymbolPickerDialog::Fill() {
  QFont font(font_->currentText());
  font.setPointSize(12);
  for (int i = 0; i < kCodeCount; ++i) {
    // setItem takes ownership and deletes the item it replaces, so each font change can simply
    // build new ones.
    auto* item = new QTableWidgetItem(QString(QChar(kFirstCode + i)));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(font);
    grid_->setItem(i / kColumns, i % kColumns, item);
  }
}

void SymbolPickerDialog::Select(int code) {
  // Codes outside 0x20 to 0x2FF fall back to the first cell.
  const int index = code >= kFirstCode && code < kFirstCode + kCodeCount ? code - kFirstCode : 0;
  grid_->setCurrentCell(index / kColumns, index % kColumns);
}

SymbolChoice SymbolPickerDialog::Choice() const {
  SymbolChoice choice;
  choice.fontName = font_->currentText();
  // Without a current cell Qt reports -1, which becomes 0 here.
  const int row = std::max(0, grid_->currentRow());
  const int column = std::max(0, grid_->currentColumn());
  choice.charCode = kFirstCode + row * kColumns + column;
  return choice;
}

bool PickSymbol(QWidget* parent, SymbolChoice& choice, const SymbolPickerRunner& runner) {
  Options* options = GetOptions();
  // Stored values override the caller's; an empty font name or a code of 0 or less counts as
  // unset. This happens before the dialog runs, so choice may have changed even when the result is
  // false.
  if (options != nullptr) {
    if (!options->symbolFontName.isEmpty()) choice.fontName = options->symbolFontName;
    if (options->symbolCharCode > 0) choice.charCode = options->symbolCharCode;
  }
  bool chosen = false;
  if (runner) {
    chosen = runner(parent, choice);
  } else {
    SymbolPickerDialog dialog(parent, choice);
    chosen = dialog.exec() == QDialog::Accepted;
    if (chosen) choice = dialog.Choice();
  }
  if (chosen && options != nullptr) {
    options->symbolFontName = choice.fontName;
    options->symbolCharCode = choice.charCode;
  }
  return chosen;
}

}  // namespace Kestrin

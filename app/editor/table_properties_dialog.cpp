/*
 * Shows the properties of a table, its rows, columns and cells on four tabs and lets the user edit
 * them. The constructor builds the widgets first, then the colour galleries and last the signal
 * connections. RunTablePropertiesDialog calls Load, runs the dialog modally, and calls Store only
 * after OK. Most values live in the widgets themselves; the two colours, their mixed flags and the
 * loaded alignment are kept in fields because no widget can give them back in full.
 */
#include "editor/table_properties_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"
#include "widgets/fixed_palette_color_gallery.h"

namespace Kestrin {
namespace {

// The points limit also bounds the indent, row height and paddings; only the table height uses the
// far larger kUnlimited.
constexpr double kPointsLimit = 999;
constexpr double kPercentLimit = 100;
constexpr double kUnlimited = 1e6;
constexpr int kBorderWidthRows = 12;

// The spin box clamps each value to its range and rounds it to two decimals, so a larger maximum
// has to be set before the value that needs it. Edits governed by a check box start disabled,
// matching the unchecked box.
QDoubleSpinBox* SizeEdit(QWidget* parent, double maximum, bool enabled = true) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(0, maximum);
  edit->setDecimals(2);
  edit->setEnabled(enabled);
  return edit;
}

// InstantPopup opens the menu on a plain click. The menu is still empty here; its gallery is
// created at the end of the constructor.
QToolButton* ColorEdit(QWidget* parent, QMenu* menu) {
  auto* edit = new QToolButton(parent);
  edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  edit->setPopupMode(QToolButton::InstantPopup);
  edit->setMenu(menu);
  return edit;
}

// The third state is offered only if the loaded value is mixed. The user can then click back to
// "leave as it is", while a box with one common value never reaches that state.
void SetBox(QCheckBox* box, TablePropertiesValues::Box state) {
  using Box = TablePropertiesValues::Box;
  box->setTristate(state == Box::Mixed);
  box->setCheckState(state == Box::Mixed     ? Qt::PartiallyChecked
                     : state == Box::Checked ? Qt::Checked
                                             : Qt::Unchecked);
}

// The inverse of SetBox; a partially checked box comes back as Mixed, for which no size is sent.
TablePropertiesValues::Box GetBox(const QCheckBox* box) {
  using Box = TablePropertiesValues::Box;
  switch (box->checkState()) {
    case Qt::Checked:
      return Box::Checked;
    case Qt::PartiallyChecked:
      return Box::Mixed;
    default:
      return Box::Unchecked;
  }
}

QIcon ColorIcon(Color color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(color.ToQColor());
  return QIcon(pixmap);
}

}  // namespace

TTablePropertiesDialog::TTablePropertiesDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("TablePropertiesDialog"));
  setWindowTitle(tr("Table Properties"));
  SetHelpKeyword(QStringLiteral("table-properties-dialog"));
  Pages = new QTabWidget(this);

  auto* table = new QWidget;
  AlignmentEdit = new QComboBox(table);
  // The position plus 1 is the alignment number: Left 1, Center 2, Right 3. Justify (4) has no
  // entry, so Load and Store treat it separately.
  AlignmentEdit->addItems({tr("Left"), tr("Center"), tr("Right")});
  LeftIndentLabel = new QLabel(tr("Left &indent:"), table);
  LeftIndentEdit = SizeEdit(table, kPointsLimit);
  LeftIndentLabel->setBuddy(LeftIndentEdit);
  TableLabel = new QLabel(tr("Table size"), table);
  // Starts at the percent limit because Percent is the unit box's first entry. UnitChanged raises
  // it for points.
  TableWidthSizeEdit = SizeEdit(table, kPercentLimit);
  TableWidthUnitEdit = new QComboBox(table);
  // The order matters: index 0 is read as percent and 1 as points, here and in the column unit
  // box.
  TableWidthUnitEdit->addItems({tr("Percent"), tr("Points")});
  TableWidthUnitEdit->setAccessibleName(tr("Width unit"));
  ExplicitTableHeightEdit = new QCheckBox(tr("&Height:"), table);
  TableHeightSizeEdit = SizeEdit(table, kUnlimited, false);
  auto* borderMenu = new QMenu(this);
  BorderColorEdit = ColorEdit(table, borderMenu);
  BorderWidthEdit = new QComboBox(table);
  BorderWidthEdit->setMaxVisibleItems(kBorderWidthRows);
  // The caption follows the user's locale, while the item data keeps the plain number. Choosing
  // and reading a width therefore never depends on the displayed text.
  for (const double width : kTableBorderWidths)
    BorderWidthEdit->addItem(
        FormatText(LoadResString(Reconst::TableBorderWidthCaption), {QLocale().toString(width)}),
        width);
  // Adding the items has selected the first one; -1 removes that, so a width that is not listed
  // shows as an empty box.
  BorderWidthEdit->setCurrentIndex(-1);
  NameAfterButton(TableHeightSizeEdit, ExplicitTableHeightEdit);
  auto* tableGrid = new QGridLayout(table);
  tableGrid->addWidget(NewFieldLabel(tr("&Alignment:"), AlignmentEdit, table), 0, 0);
  tableGrid->addWidget(AlignmentEdit, 0, 1);
  tableGrid->addWidget(LeftIndentLabel, 1, 0);
  tableGrid->addWidget(LeftIndentEdit, 1, 1);
  tableGrid->addWidget(new QLabel(tr("pt"), table), 1, 2);
  tableGrid->addWidget(TableLabel, 2, 0, 1, 3);
  tableGrid->addWidget(NewFieldLabel(tr("&Width:"), TableWidthSizeEdit, table), 3, 0);
  tableGrid->addWidget(TableWidthSizeEdit, 3, 1);
  tableGrid->addWidget(TableWidthUnitEdit, 3, 2);
  tableGrid->addWidget(ExplicitTableHeightEdit, 4, 0);
  tableGrid->addWidget(TableHeightSizeEdit, 4, 1);
  tableGrid->addWidget(new QLabel(tr("pt"), table), 4, 2);
  tableGrid->addWidget(new QLabel(tr("Border"), table), 5, 0, 1, 3);
  tableGrid->addWidget(NewFieldLabel(tr("&Color:"), BorderColorEdit, table), 6, 0);
  tableGrid->addWidget(BorderColorEdit, 6, 1);
  tableGrid->addWidget(NewFieldLabel(tr("Wi&dth:"), BorderWidthEdit, table), 7, 0);
  tableGrid->addWidget(BorderWidthEdit, 7, 1);
  Pages->addTab(table, tr("  &Table  "));

  auto* row = new QWidget;
  RowsLabel = new QLabel(tr("Rows size"), row);
  RowsHeightEdit = new QCheckBox(tr("Specify minimal row &height:"), row);
  RowsHeightSizeEdit = SizeEdit(row, kPointsLimit, false);
  NameAfterButton(RowsHeightSizeEdit, RowsHeightEdit);
  auto* rowGrid = new QGridLayout(row);
  rowGrid->addWidget(RowsLabel, 0, 0, 1, 3);
  rowGrid->addWidget(RowsHeightEdit, 1, 0);
  rowGrid->addWidget(RowsHeightSizeEdit, 1, 1);
  rowGrid->addWidget(new QLabel(tr("pt"), row), 1, 2);
  rowGrid->setRowStretch(2, 1);
  Pages->addTab(row, tr("  &Row  "));

  auto* column = new QWidget;
  ColumnsLabel = new QLabel(tr("Columns size"), column);
  ColumnsWidthEdit = new QCheckBox(tr("Specify preferred &column width:"), column);
  ColumnsWidthSizeEdit = SizeEdit(column, kPercentLimit, false);
  ColumnsWidthUnitEdit = new QComboBox(column);
  ColumnsWidthUnitEdit->addItems({tr("Percent"), tr("Points")});
  ColumnsWidthUnitEdit->setAccessibleName(tr("Column width unit"));
  ColumnsWidthUnitEdit->setEnabled(false);
  NameAfterButton(ColumnsWidthSizeEdit, ColumnsWidthEdit);
  auto* columnGrid = new QGridLayout(column);
  columnGrid->addWidget(ColumnsLabel, 0, 0, 1, 3);
  columnGrid->addWidget(ColumnsWidthEdit, 1, 0);
  columnGrid->addWidget(ColumnsWidthSizeEdit, 1, 1);
  columnGrid->addWidget(ColumnsWidthUnitEdit, 1, 2);
  columnGrid->setRowStretch(2, 1);
  Pages->addTab(column, tr("  Col&umn  "));

  auto* cell = new QWidget;
  TopEdit = new QRadioButton(tr("T&op"), cell);
  MiddleEdit = new QRadioButton(tr("&Middle"), cell);
  BottomEdit = new QRadioButton(tr("&Bottom"), cell);
  // The group makes the three buttons exclusive. None is checked at first, which stands for no
  // common alignment.
  auto* vertical = new QButtonGroup(cell);
  for (QRadioButton* button : {TopEdit, MiddleEdit, BottomEdit}) vertical->addButton(button);
  VerticalPaddingEdit = new QCheckBox(tr("Specify &vertical cell padding:"), cell);
  VerticalPaddingSizeEdit = SizeEdit(cell, kPointsLimit, false);
  HorizontalPaddingEdit = new QCheckBox(tr("Specify hori&zontal cell padding:"), cell);
  HorizontalPaddingSizeEdit = SizeEdit(cell, kPointsLimit, false);
  auto* cellMenu = new QMenu(this);
  CellColorEdit = ColorEdit(cell, cellMenu);
  NameAfterButton(VerticalPaddingSizeEdit, VerticalPaddingEdit);
  NameAfterButton(HorizontalPaddingSizeEdit, HorizontalPaddingEdit);
  auto* cellGrid = new QGridLayout(cell);
  cellGrid->addWidget(new QLabel(tr("Vertical alignment"), cell), 0, 0, 1, 3);
  cellGrid->addWidget(TopEdit, 1, 0);
  cellGrid->addWidget(MiddleEdit, 1, 1);
  cellGrid->addWidget(BottomEdit, 1, 2);
  cellGrid->addWidget(new QLabel(tr("Padding "), cell), 2, 0, 1, 3);
  cellGrid->addWidget(VerticalPaddingEdit, 3, 0);
  cellGrid->addWidget(VerticalPaddingSizeEdit, 3, 1);
  cellGrid->addWidget(new QLabel(tr("pt"), cell), 3, 2);
  cellGrid->addWidget(HorizontalPaddingEdit, 4, 0);
  cellGrid->addWidget(HorizontalPaddingSizeEdit, 4, 1);
  cellGrid->addWidget(new QLabel(tr("pt"), cell), 4, 2);
  cellGrid->addWidget(new QLabel(tr("Background"), cell), 5, 0, 1, 3);
  cellGrid->addWidget(NewFieldLabel(tr("&Fill Color:"), CellColorEdit, cell), 6, 0);
  cellGrid->addWidget(CellColorEdit, 6, 1);
  Pages->addTab(cell, tr("  C&ell  "));

  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  layout->addLayout(buttons);

  Options* settings = GetOptions();
  // Both galleries work on the same list of custom colours, inside the settings object, or get
  // null when there are no settings.
  QStringList* custom = settings != nullptr ? &settings->colorPickerCustomColors : nullptr;
  borderGallery_ = CreateFixedPaletteColorGallery(
      borderMenu, custom, LoadResString(Reconst::AutomaticColorCaption),
      [this](TFixedPaletteColorGalleryItem&, Color color) { SetBorderColor(color); });
  borderGallery_->SetAutomaticColor(Color(0x000000));
  cellGallery_ = CreateFixedPaletteColorGallery(
      cellMenu, custom, LoadResString(Reconst::NoColorCaption),
      [this](TFixedPaletteColorGalleryItem&, Color color) { SetCellColor(color); });
  cellGallery_->SetAutomaticColor(Color(0xFFFFFF));
  // This has to follow the creation of the galleries, because both calls hand the gallery on to be
  // updated. It also gives the two colour buttons their first captions.
  SetBorderColor(Color(Color::kNone));
  SetCellColor(Color(Color::kNone));

  // The indent applies to left alignment only. A justified table is shown at index 0 too, so its
  // indent can be edited as well.
  connect(AlignmentEdit, &QComboBox::currentIndexChanged, this, [this](int index) {
    LeftIndentLabel->setEnabled(index == 0);
    LeftIndentEdit->setEnabled(index == 0);
  });
  connect(ExplicitTableHeightEdit, &QCheckBox::toggled, TableHeightSizeEdit, &QWidget::setEnabled);
  // stateChanged is used here because toggled reports a partially checked box as checked, and
  // would stay silent between those two states. The size must be editable only when fully checked.
  connect(RowsHeightEdit, &QCheckBox::stateChanged, this,
          [this](int state) { RowsHeightSizeEdit->setEnabled(state == Qt::Checked); });
  connect(ColumnsWidthEdit, &QCheckBox::stateChanged, this, [this](int state) {
    ColumnsWidthSizeEdit->setEnabled(state == Qt::Checked);
    ColumnsWidthUnitEdit->setEnabled(state == Qt::Checked);
  });
  connect(VerticalPaddingEdit, &QCheckBox::toggled, VerticalPaddingSizeEdit, &QWidget::setEnabled);
  connect(HorizontalPaddingEdit, &QCheckBox::toggled, HorizontalPaddingSizeEdit,
          &QWidget::setEnabled);
  // A unit change adjusts the limit of the size next to it. The signal comes only when the index
  // really changes, so Load calls UnitChanged itself.
  connect(TableWidthUnitEdit, &QComboBox::currentIndexChanged, this,
          [this] { UnitChanged(TableWidthUnitEdit, TableWidthSizeEdit); });
  connect(ColumnsWidthUnitEdit, &QComboBox::currentIndexChanged, this,
          [this] { UnitChanged(ColumnsWidthUnitEdit, ColumnsWidthSizeEdit); });
  // The result code decides whether RunTablePropertiesDialog stores the values.
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// Points allow 999 and keep the value; percent lowers it to 100 at most.
void TTablePropertiesDialog::UnitChanged(QComboBox* unit, QDoubleSpinBox* size) {
  // The number is not converted between units: 250 points become 100 percent, and 60 points become
  // 60 percent.
  if (unit->currentIndex() > 0) {
    size->setMaximum(kPointsLimit);
  } else {
    if (size->value() > kPercentLimit) size->setValue(kPercentLimit);
    size->setMaximum(kPercentLimit);
  }
}

// No selection gives 0, which the collecting step takes as no width to send.
double TTablePropertiesDialog::GetBorderWidth() const {
  const int index = BorderWidthEdit->currentIndex();
  return index < 0 ? 0 : BorderWidthEdit->itemData(index).toDouble();
}

// A width that matches no entry leaves the selection alone. With 0 on a new dialog the box
// therefore stays empty.
void TTablePropertiesDialog::SetBorderWidth(double width) {
  for (int i = 0; i < BorderWidthEdit->count(); ++i)
    if (BorderWidthEdit->itemData(i).toDouble() == width) BorderWidthEdit->setCurrentIndex(i);
}

// Mixed is tested first, because the colour passed along with it is only the last one held. Both
// the button and its gallery are updated here, so they cannot show different states.
void TTablePropertiesDialog::UpdateColorEdit(QToolButton* edit,
                                             TFixedPaletteColorGalleryItem* gallery, Color color,
                                             bool mixed, const QString& automaticCaption) {
  if (mixed) {
    edit->setIcon(QIcon());
    edit->setText(LoadResString(Reconst::MixedColorsCaption));
  } else if (color.IsNone()) {
    edit->setIcon(QIcon());
    edit->setText(automaticCaption);
  } else {
    edit->setIcon(ColorIcon(color));
    // The caption is the hexadecimal form in capitals, such as "#FF8000".
    edit->setText(color.ToQColor().name().toUpper());
  }
  SetGalleryColor(gallery, color, mixed);
}

// Serves both Load and a pick in the gallery. Choosing any colour, the automatic one included,
// ends the mixed state, and this is how Store learns that the user decided.
void TTablePropertiesDialog::SetBorderColor(Color color) {
  borderColor_ = color;
  borderColorMixed_ = false;
  UpdateColorEdit(BorderColorEdit, borderGallery_, borderColor_, false,
                  LoadResString(Reconst::AutomaticColorCaption));
}

// Only the flag changes and the held colour stays, so the colour has to be set before this call.
void TTablePropertiesDialog::SetBorderColorMixed() {
  borderColorMixed_ = true;
  UpdateColorEdit(BorderColorEdit, borderGallery_, borderColor_, true,
                  LoadResString(Reconst::AutomaticColorCaption));
}

// Works like the border colour, but here Color::kNone is captioned as no colour instead of
// automatic.
void TTablePropertiesDialog::SetCellColor(Color color) {
  cellColor_ = color;
  cellColorMixed_ = false;
  UpdateColorEdit(CellColorEdit, cellGallery_, cellColor_, false,
                  LoadResString(Reconst::NoColorCaption));
}

void TTablePropertiesDialog::SetCellColorMixed() {
  cellColorMixed_ = true;
  UpdateColorEdit(CellColorEdit, cellGallery_, cellColor_, true,
                  LoadResString(Reconst::NoColorCaption));
}

// Expects a newly built dialog, since several steps leave a widget alone when there is nothing to
// show. For the sizes the unit comes first, then the limit, then the value.
void TTablePropertiesDialog::Load(const TablePropertiesValues& v) {
  TableWidthUnitEdit->setCurrentIndex(v.widthInPoints ? 1 : 0);
  // On a new dialog percent is already selected and gives no signal, so the limit is set
  // explicitly. A width of 450 points needs the limit of 999 first, or it would be cut to 100.
  UnitChanged(TableWidthUnitEdit, TableWidthSizeEdit);
  TableWidthSizeEdit->setValue(v.width);
  ExplicitTableHeightEdit->setChecked(v.explicitHeight);
  // The toggled signal is missing when the box already has this state, so the edit is enabled or
  // disabled directly.
  TableHeightSizeEdit->setEnabled(v.explicitHeight);
  TableHeightSizeEdit->setValue(v.height);
  // Kept for Store, because the list below cannot show 4 and falls back to Left.
  loadedAlignment_ = v.alignment;
  AlignmentEdit->setCurrentIndex(v.alignment >= 1 && v.alignment <= 3 ? v.alignment - 1 : 0);
  LeftIndentEdit->setValue(v.leftIndent);
  SetBorderColor(v.borderColor);
  // The flag must come second, since SetBorderColor clears it.
  if (v.borderColorMixed) SetBorderColorMixed();
  SetBorderWidth(v.borderWidth);
  // An empty label keeps the general caption from the constructor.
  if (!v.rowsLabel.isEmpty()) RowsLabel->setText(v.rowsLabel);
  SetBox(RowsHeightEdit, v.rowsHeight);
  RowsHeightSizeEdit->setValue(v.rowsHeightSize);
  if (!v.columnsLabel.isEmpty()) ColumnsLabel->setText(v.columnsLabel);
  ColumnsWidthUnitEdit->setCurrentIndex(v.columnsWidthInPoints ? 1 : 0);
  UnitChanged(ColumnsWidthUnitEdit, ColumnsWidthSizeEdit);
  // The state change also enables or disables the size and unit edits; a mixed box leaves them
  // disabled.
  SetBox(ColumnsWidthEdit, v.columnsWidth);
  ColumnsWidthSizeEdit->setValue(v.columnsWidthSize);
  QRadioButton* vertical[] = {TopEdit, MiddleEdit, BottomEdit};
  // 0 leaves all three buttons unchecked, and Store reads that back as 0, so an untouched mixture
  // is not seen as a change.
  if (v.verticalAlignment >= 1 && v.verticalAlignment <= 3)
    vertical[v.verticalAlignment - 1]->setChecked(true);
  VerticalPaddingEdit->setChecked(v.verticalPadding);
  VerticalPaddingSizeEdit->setValue(v.verticalPaddingSize);
  HorizontalPaddingEdit->setChecked(v.horizontalPadding);
  HorizontalPaddingSizeEdit->setValue(v.horizontalPaddingSize);
  SetCellColor(v.cellColor);
  if (v.cellColorMixed) SetCellColorMixed();
}

// Overwrites everything but the two labels, which are only for display. Sizes are stored even if
// their box is unchecked; whoever reads them has to look at the box first.
void TTablePropertiesDialog::Store(TablePropertiesValues& v) const {
  v.widthInPoints = IsTableWidthInPoints();
  v.width = TableWidthSizeEdit->value();
  v.explicitHeight = ExplicitTableHeightEdit->isChecked();
  v.height = TableHeightSizeEdit->value();
  // A justified table the dialog cannot show stays justified while "Left" is untouched.
  const int alignment = AlignmentEdit->currentIndex() + 1;
  // Loaded 4 with index 0 gives 4 again, while index 1 gives 2. A loaded 2 with index 0 gives 1.
  v.alignment = alignment == 1 && (loadedAlignment_ < 1 || loadedAlignment_ > 3) ? loadedAlignment_
                                                                                 : alignment;
  v.leftIndent = LeftIndentEdit->value();
  v.borderColor = borderColor_;
  v.borderColorMixed = borderColorMixed_;
  v.borderWidth = GetBorderWidth();
  v.rowsHeight = GetBox(RowsHeightEdit);
  v.rowsHeightSize = RowsHeightSizeEdit->value();
  v.columnsWidth = GetBox(ColumnsWidthEdit);
  v.columnsWidthSize = ColumnsWidthSizeEdit->value();
  v.columnsWidthInPoints = IsColumnWidthInPoints();
  v.verticalAlignment = TopEdit->isChecked()      ? 1
                        : MiddleEdit->isChecked() ? 2
                        : BottomEdit->isChecked() ? 3
                                                  : 0;
  v.verticalPadding = VerticalPaddingEdit->isChecked();
  v.verticalPaddingSize = VerticalPaddingSizeEdit->value();
  v.horizontalPadding = HorizontalPaddingEdit->isChecked();
  v.horizontalPaddingSize = HorizontalPaddingSizeEdit->value();
  v.cellColor = cellColor_;
  v.cellColorMixed = cellColorMixed_;
}

// Values are filled in only after OK, so on cancel the caller still holds what it passed in. The
// active window becomes the owner, which keeps the dialog in front of it.
bool RunTablePropertiesDialog(TablePropertiesValues& values) {
  TTablePropertiesDialog dialog(QApplication::activeWindow());
  dialog.Load(values);
  if (dialog.exec() != kModalOk) return false;
  dialog.Store(values);
  return true;
}

}  // namespace Kestrin

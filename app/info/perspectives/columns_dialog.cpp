/*
 * Lets the user choose which note list columns are shown, in what order and how wide. The list is
 * filled from the tree's columns at the first show, and each row carries its column and a pending
 * width as item data. Checking, moving and resizing change these rows alone, so Cancel has nothing
 * to undo. OK reads the rows from top to bottom, stores them in the section session for the active
 * perspective and, if the view can be modified, sets the perspective's visible attributes too.
 */
#include "info/perspectives/columns_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "api/attribute_repository.h"
#include "api/perspective.h"
#include "interop/core_list.h"
#include "panes/note_list_columns.h"
#include "platform/tree_list.h"
#include "sessions/attribute_facade.h"
#include "sessions/attribute_filters.h"
#include "sessions/section_session.h"
#include "sessions/view.h"
#include "views/view_utilities.h"

namespace Kestrin {
namespace {

// Holds the TreeListColumn pointer as an integer. The row does not own the column, so the tree's
// columns must outlive the dialog's use of them.
constexpr int kColumnRole = Qt::UserRole;
// Holds the width as edited here; the column itself keeps its old width.
constexpr int kWidthRole = Qt::UserRole + 1;
// Three digits cap a typed width at 999, which fits the uint16_t that Commit casts to. The
// validator's pattern repeats the same limit.
constexpr int kMaxWidthDigits = 3;

// Pairs a column with its display name, so that sorting does not have to look the name up for each
// comparison.
struct ColumnInfo {
  TreeListColumn* column;
  QString name;
};

}  // namespace

TColumnsDialog::TColumnsDialog(QWidget* owner, View& view, SectionSession& section, TreeList& tree)
    : ModalDialog(owner), view_(view), section_(section), tree_(tree) {
  setObjectName(QStringLiteral("ColumnsDialog"));
  setWindowTitle(tr("Columns"));
  SetHelpKeyword(QStringLiteral("columns-dialog"));
  resize(319, 353);
  DescriptionLabel = new QLabel(
      tr("Check the columns that you would like to make visible in the note list. Use the Move "
         "Up and Move Down buttons to reorder the columns."),
      this);
  DescriptionLabel->setWordWrap(true);
  ColumnsListEdit = new QListWidget(this);
  ColumnsListEdit->setSelectionMode(QAbstractItemView::SingleSelection);
  ColumnsListEdit->setAccessibleName(tr("Columns"));
  ColumnsListEdit->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MoveUpButton = new QPushButton(tr("Move &Up"), this);
  MoveDownButton = new QPushButton(tr("Move &Down"), this);
  SelectedColumnLabel = new QLabel(tr("Column width in note list:"), this);
  WidthEdit = new QLineEdit(QStringLiteral("0"), this);
  WidthEdit->setMaxLength(kMaxWidthDigits);
  // The pattern also accepts an empty box. QLineEdit withholds editingFinished while its validator
  // finds the text unacceptable, so a cleared box still reaches ApplyWidth, which ignores it.
  WidthEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), WidthEdit));
  SelectedColumnLabel->setBuddy(WidthEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* moves = new QVBoxLayout;
  moves->addWidget(MoveUpButton);
  moves->addWidget(MoveDownButton);
  moves->addStretch();
  auto* list = new QHBoxLayout;
  list->addWidget(ColumnsListEdit, 1);
  list->addLayout(moves);
  auto* width = new QHBoxLayout;
  width->setSpacing(4);
  width->addWidget(SelectedColumnLabel);
  width->addWidget(WidthEdit);
  width->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DescriptionLabel);
  layout->addLayout(list, 1);
  layout->addLayout(width);
  layout->addLayout(buttons);

  connect(MoveUpButton, &QPushButton::clicked, this, [this] { MoveUpButtonClick(); });
  connect(MoveDownButton, &QPushButton::clicked, this, [this] { MoveDownButtonClick(); });
  // Fires on Enter and when the box loses focus. A click on another row takes the focus first, so
  // the number goes to the row it was typed for before RowSelected replaces the text.
  connect(WidthEdit, &QLineEdit::editingFinished, this, [this] { ApplyWidth(); });
  connect(ColumnsListEdit, &QListWidget::currentRowChanged, this, [this] { RowSelected(); });
  // The first row (the title) stays checked.
  connect(ColumnsListEdit, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Setting the state emits itemChanged again; the nested call finds the box checked and stops
    // there.
    if (ColumnsListEdit->row(item) == 0 && item->checkState() != Qt::Checked)
      item->setCheckState(Qt::Checked);
  });
  // On the first row this clears the box for a moment, and the itemChanged handler above checks it
  // again.
  connect(ColumnsListEdit, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(OkButton, &QPushButton::clicked, this, [this] {
    Commit();
    done(kModalOk);
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// Fills the list once, so hiding and showing the dialog again keeps the choices made so far.
void TColumnsDialog::showEvent(QShowEvent* event) {
  if (!filled_) Fill();
  ModalDialog::showEvent(event);
}

// Without an entity manager the list stays empty, and the later steps cope with having no current
// row.
void TColumnsDialog::Fill() {
  filled_ = true;
  KestrinCore::EntityManager* manager = GetViewSessionEntityManager(&view_);
  std::vector<ColumnInfo> columns;
  for (int i = 0; manager != nullptr && i < tree_.GetColumnCount(); ++i) {
    TreeListColumn* column = tree_.GetColumn(i);
    KestrinCore::Attribute* attribute = GetColumnAttribute(column, *manager);
    // Columns without an attribute, or with a hidden one, get no row, so Commit does not report
    // them either.
    if (attribute == nullptr || IsHiddenAttribute(*attribute)) continue;
    columns.push_back({column, AttributeFacade(attribute).GetDisplayName()});
  }
  // Shown columns in the list's order, then the hidden ones by name.
  std::stable_sort(columns.begin(), columns.end(), [](const ColumnInfo& a, const ColumnInfo& b) {
    // For example, shown columns at positions 2 and 0 and hidden ones named "b" and "A" come out
    // as 0, 2, "A", "b".
    if (a.column->IsVisible() != b.column->IsVisible()) return a.column->IsVisible();
    if (a.column->IsVisible()) return a.column->GetPosition() < b.column->GetPosition();
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  // Keeps itemChanged and currentRowChanged quiet while half-filled rows are added, which is why
  // RowSelected is called by hand at the end.
  const QSignalBlocker blocker(ColumnsListEdit);
  ColumnsListEdit->clear();
  for (const ColumnInfo& info : columns) {
    // Passing the list as parent appends the item and gives the list ownership of it.
    auto* row = new QListWidgetItem(info.name, ColumnsListEdit);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(info.column->IsVisible() ? Qt::Checked : Qt::Unchecked);
    row->setData(kColumnRole, QVariant::fromValue(reinterpret_cast<quintptr>(info.column)));
    row->setData(kWidthRole, info.column->GetWidth());
  }
  if (ColumnsListEdit->count() > 0) {
    ColumnsListEdit->setCurrentRow(0);
    ColumnsListEdit->setFocus();
  }
  RowSelected();
}

// QListWidget returns null for a row out of range, so the -1 of an empty selection gives null here
// and a width of 0 in GetRowWidth.
TreeListColumn* TColumnsDialog::GetRowColumn(int row) const {
  const QListWidgetItem* item = ColumnsListEdit->item(row);
  return item != nullptr
             ? reinterpret_cast<TreeListColumn*>(item->data(kColumnRole).value<quintptr>())
             : nullptr;
}

int TColumnsDialog::GetRowWidth(int row) const {
  const QListWidgetItem* item = ColumnsListEdit->item(row);
  return item != nullptr ? item->data(kWidthRole).toInt() : 0;
}

// Keeps the title on top. Row 1 cannot move up past it, so in a list of four, row 1 can only go
// down, row 2 both ways and row 3 only up. The title's own row can move neither way.
void TColumnsDialog::UpdateButtons() {
  const int row = ColumnsListEdit->currentRow();
  if (row < 0) return;
  MoveUpButton->setEnabled(row > 1);
  MoveDownButton->setEnabled(row < ColumnsListEdit->count() - 1);
  const KestrinCore::Uuid* id = GetColumnAttributeId(GetRowColumn(row));
  // Needed for moving down as well: the range test above would let row 0 do that whenever a second
  // row exists.
  if (id != nullptr && KnownAttributeFacade(*id).IsTitle()) {
    MoveUpButton->setEnabled(false);
    MoveDownButton->setEnabled(false);
  }
}

void TColumnsDialog::RowSelected() {
  UpdateButtons();
  const int row = ColumnsListEdit->currentRow();
  // Shows the row's pending width, so an earlier edit reappears when the user comes back to the
  // row.
  if (row >= 0) WidthEdit->setText(QString::number(GetRowWidth(row)));
}

// An empty box keeps the width: a box the user cleared is no reason to lose the other choices.
void TColumnsDialog::ApplyWidth() {
  QListWidgetItem* item = ColumnsListEdit->currentItem();
  TreeListColumn* column = GetRowColumn(ColumnsListEdit->currentRow());
  if (item == nullptr || column == nullptr) return;
  bool ok = false;
  const int width = WidthEdit->text().toInt(&ok);
  // Text that is no number, or a width below the column's minimum, leaves the stored width alone.
  // With a minimum of 20, typing 5 changes nothing in the row, though the box still shows 5 until
  // the row is selected anew.
  if (!ok || width < column->GetMinWidth()) return;
  item->setData(kWidthRole, width);
}

// Moves the current row by one place up or down. The item itself is moved, so its check mark,
// column and pending width go with it.
void TColumnsDialog::Move(int by) {
  const int row = ColumnsListEdit->currentRow();
  const int target = row + by;
  if (row < 0 || target < 0 || target >= ColumnsListEdit->count()) return;
  // Taking the item out makes another row current for a moment; without the blocker RowSelected
  // would run for that row and overwrite the width box.
  const QSignalBlocker blocker(ColumnsListEdit);
  // takeItem hands the item to the caller and insertItem gives it back to the list. The target
  // needs no correction: row 1 of four moving down is taken out, and inserting at 2 among the
  // remaining three puts it at row 2.
  QListWidgetItem* item = ColumnsListEdit->takeItem(row);
  ColumnsListEdit->insertItem(target, item);
  ColumnsListEdit->setCurrentRow(target);
  item->setSelected(true);
  ColumnsListEdit->scrollToItem(item);
  // Called directly because the signal was blocked. The width box can stay as it is, since the
  // same item is current.
  UpdateButtons();
}

void TColumnsDialog::MoveUpButtonClick() { Move(-1); }

void TColumnsDialog::MoveDownButtonClick() { Move(1); }

void TColumnsDialog::Commit() {
  // Takes over a number still in the box, before any width is read from the rows.
  ApplyWidth();
  ColumnSessions columns;
  CoreList<KestrinCore::Uuid> shown;
  for (int row = 0; row < ColumnsListEdit->count(); ++row) {
    const KestrinCore::Uuid* id = GetColumnAttributeId(GetRowColumn(row));
    if (id == nullptr) continue;
    const bool checked = ColumnsListEdit->item(row)->checkState() == Qt::Checked;
    // Hidden columns are passed on too, with their widths, and the order of the entries is the
    // order of the rows.
    columns.emplace_back(*id, checked, ColumnWidth(static_cast<uint16_t>(GetRowWidth(row))));
    if (checked) shown.Add(CloneUuid(*id));
  }
  // The section gets the columns even when the view is read-only; the check below guards just the
  // change to the perspective.
  section_.SetColumns(view_.GetActivePerspectiveId().Get(), columns);
  if (!view_.CanModify()) return;
  if (KestrinCore::Perspective* perspective = view_.GetActivePerspective())
    perspective->SetVisibleAttributes(shown);
}

}  // namespace Kestrin

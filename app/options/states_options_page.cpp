/*
 * Edits the state slots as rows of a list, where a row's text is the name, its kStateRole data is
 * the picture number and its position is the order. Load makes one row for each slot, and Store
 * reads the rows from top to bottom into two parallel string lists. Rows can be moved by dragging
 * or with the buttons, and both ways end in UpdateStateButtons. Until Store runs, the changes live
 * in the list alone.
 */
#include "options/states_options_page.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "options/options_choosers.h"
#include "settings/options.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The number of the row's picture. The icon is derived from it and cannot be turned back into a
// number, so Store depends on this role.
constexpr int kStateRole = Qt::UserRole + 1;

}  // namespace

StatesOptionsView::StatesOptionsView() {
  setObjectName(QStringLiteral("StatesOptions"));
  auto* layout = new QHBoxLayout(this);
  CustomizeStatesList = Named(new QListWidget, QStringLiteral("CustomizeStatesList"));
  // Dragging reorders the rows within this list. Together with the move action set below, a
  // dropped row leaves its old place instead of being copied.
  CustomizeStatesList->setDragDropMode(QAbstractItemView::InternalMove);
  CustomizeStatesList->setAccessibleName(QStringLiteral("Stateys"));
  CustomizeStatesList->setDefaultDropAction(Qt::MoveAction);
  // Leaves the edit key as the list's own way into renaming, which frees the double click for
  // changing the picture.
  CustomizeStatesList->setEditTriggers(QAbstractItemView::EditKeyPressed);
  layout->addWidget(CustomizeStatesList, 1);
  auto* side = new QVBoxLayout;
  StatesRenameButton = MakeButton(QStringLiteral("&Rename"), QStringLiteral("StatesRenameButton"));
  StatesIconButton =
      MakeButton(QStringLiteral("&Change Icon..."), QStringLiteral("StatesIconButton"));
  StateUpButton = MakeButton(QStringLiteral("Move &Up"), QStringLiteral("StateUpButton"));
  StateDownButton = MakeButton(QStringLiteral("Move &Down"), QStringLiteral("StateDownButton"));
  for (QPushButton* button : {StatesRenameButton, StatesIconButton, StateUpButton, StateDownButton})
    side->addWidget(button);
  side->addStretch();
  layout->addLayout(side);
}

StatesOptionsPage::StatesOptionsPage(OptionsPageContext& context) : context_(context) {
  QListWidget* list = view_->CustomizeStatesList;
  list->installEventFilter(this);
  QObject::connect(view_->StatesRenameButton, &QPushButton::clicked, this,
                   [this] { StatesRenameButtonClick(); });
  QObject::connect(view_->StatesIconButton, &QPushButton::clicked, this,
                   [this] { StatesIconButtonClick(); });
  QObject::connect(view_->StateUpButton, &QPushButton::clicked, this,
                   [this] { StateUpButtonClick(); });
  QObject::connect(view_->StateDownButton, &QPushButton::clicked, this,
                   [this] { StateDownButtonClick(); });
  // Covers a change of selection. A row that moves while it stays current is covered by rowsMoved
  // below.
  QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateStateButtons(); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] {
    // Goes by the button's state, so a double click can do no more than the button itself.
    if (view_->StatesIconButton->isEnabled()) StatesIconButtonClick();
  });
  // A dragged row can arrive at the top or the bottom, where one of the move buttons must be
  // turned off.
  QObject::connect(list->model(), &QAbstractItemModel::rowsMoved, this,
                   [this] { UpdateStateButtons(); });
}

void StatesOptionsPage::Load() {
  QListWidget* list = view_->CustomizeStatesList;
  // Load can run again on a filled list, and without clearing it would append a second set of
  // rows.
  list->clear();
  for (int i = 0; i < kStateSlotCount; ++i) {
    // The constructor appends the item to the list, so its row is i, as SetStateRowImage expects.
    // A name list that is too short gives an empty name, since value(i) does not fail past the
    // end.
    auto* row = new QListWidgetItem(context_.options.stateNames.value(i), list);
    // Rows accept no drops on themselves, so a dragged row lands between two others and does not
    // replace one.
    row->setFlags((row->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled) &
                  ~Qt::ItemIsDropEnabled);
    bool ok = false;
    const int state = context_.options.stateIndices.value(i).trimmed().toInt(&ok);
    // A missing, empty or non-numeric entry falls back to picture 0: " 7 " gives 7, "x" gives 0.
    SetStateRowImage(i, ok ? state : 0);
  }
  UpdateStateButtons();
}

// Number and icon are set together here, both on loading and after a choice, so the two agree. The
// number is kept even when there are no images to show.
void StatesOptionsPage::SetStateRowImage(int row, int state) {
  QListWidgetItem* item = view_->CustomizeStatesList->item(row);
  item->setData(kStateRole, state);
  if (context_.stateImages != nullptr)
    item->setIcon(QIcon(context_.stateImages->GetImage(state + kTreePictureCount)));
}

// Name and picture number of a row go to the same position in both lists. The options' lists are
// replaced whole, so their length becomes the number of rows.
void StatesOptionsPage::Store() {
  QListWidget* list = view_->CustomizeStatesList;
  QStringList names;
  QStringList indices;
  for (int i = 0; i < list->count(); ++i) {
    names << list->item(i)->text();
    indices << QString::number(list->item(i)->data(kStateRole).toInt());
  }
  context_.options.stateNames = names;
  context_.options.stateIndices = indices;
}

// With three rows, row 0 can only move down, row 2 only up and row 1 both ways. Without a current
// row, currentRow is -1 and all four buttons are off.
void StatesOptionsPage::UpdateStateButtons() {
  const int row = view_->CustomizeStatesList->currentRow();
  const bool focused = row >= 0;
  view_->StatesRenameButton->setEnabled(focused);
  view_->StatesIconButton->setEnabled(focused);
  view_->StateUpButton->setEnabled(focused && row > 0);
  view_->StateDownButton->setEnabled(focused && row < view_->CustomizeStatesList->count() - 1);
}

void StatesOptionsPage::MoveStateRow(int from, int to) {
  QListWidget* list = view_->CustomizeStatesList;
  // takeItem hands the item over to this method and insertItem gives it back to the list, so name,
  // picture and flags move along. The target is counted with the item already out: moving 1 to 2
  // puts it after the row that has just slid up to 1.
  QListWidgetItem* item = list->takeItem(from);
  list->insertItem(to, item);
  list->setCurrentRow(to);
  // Signals raised during the move may have seen a list that was one row short, so the buttons are
  // worked out again once the row is in place.
  UpdateStateButtons();
}

void StatesOptionsPage::StatesRenameButtonClick() {
  QListWidget* list = view_->CustomizeStatesList;
  QListWidgetItem* item = list->currentItem();
  if (item == nullptr) return;
  // The click left the focus on the button; the list takes it back before its editor opens.
  list->setFocus();
  list->editItem(item);
}

void StatesOptionsPage::StatesIconButtonClick() {
  QListWidget* list = view_->CustomizeStatesList;
  QListWidgetItem* item = list->currentItem();
  if (item == nullptr || context_.originalStateImages == nullptr) return;
  int state = item->data(kStateRole).toInt();
  // The current picture goes in as the starting choice and the same variable receives the new one.
  // When the choice is cancelled the row is left alone.
  if (!context_.choosers.ChooseStateImage(&context_.dialog, *context_.originalStateImages, state,
                                          state))
    return;
  SetStateRowImage(list->row(item), state);
}

void StatesOptionsPage::StateUpButtonClick() {
  const int row = view_->CustomizeStatesList->currentRow();
  if (row > 0) MoveStateRow(row, row - 1);
}

void StatesOptionsPage::StateDownButtonClick() {
  const int row = view_->CustomizeStatesList->currentRow();
  if (row >= 0 && row < view_->CustomizeStatesList->count() - 1) MoveStateRow(row, row + 1);
}

bool StatesOptionsPage::eventFilter(QObject* watched, QEvent* event) {
  // While the list has the focus the OK button is not the default, so Enter is left to the list;
  // losing the focus makes it the default again. The event is passed on in either case, and a
  // context without an OK button skips this.
  if (watched == view_->CustomizeStatesList && context_.okButton != nullptr) {
    if (event->type() == QEvent::FocusIn) context_.okButton->setDefault(false);
    if (event->type() == QEvent::FocusOut) context_.okButton->setDefault(true);
  }
  return OptionsPage::eventFilter(watched, event);
}

}  // namespace Kestrin

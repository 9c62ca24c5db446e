/*
 * Shows a list of perspectives beside a panel that edits the selected one, and leaves the
 * decisions to a listener. User actions go out as listener calls, and the listener fills the
 * widgets through the setters; without a listener the form stays passive. The counter updating_
 * holds back selection reports while rows are being changed, and the method that changed them then
 * refreshes the texts and the selection itself. Row ids are kept as text in the items, so rows can
 * move without a separate table.
 */
#include "info/perspectives/perspectives_dialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "info/search/criteria_frame.h"
#include "interop/core_conversions.h"
#include "panes/inplace_tag_completion.h"
#include "platform/res_string.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kPerspectiveIdRole = Qt::UserRole;
// The plain title, kept apart from the text on display, which may carry the default's mark.
// RefreshRowTexts builds the display text from this one, so repeated refreshes do not add the mark
// twice.
constexpr int kTitleRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kTitleColumn = 0;
constexpr int kShortcutColumn = 1;
constexpr int kPictureSize = 48;

QIcon PerspectiveImageOf(const ImageList* images, int index) {
  if (images == nullptr || index < 0 || index >= images->GetCount()) return QIcon();
  return QIcon(images->GetImage(index));
}

// The combo items carry their attribute id as text; an id that is not there gives -1.
int FindItem(const QComboBox* combo, const KestrinCore::Uuid& id) {
  return combo->findData(UuidToUnicodeString(id));
}

}  // namespace

// --- PerspectivesDialogList

PerspectivesDialogList::PerspectivesDialogList(TPerspectivesDialog& form)
    : QTreeWidget(&form), form_(form) {
  setObjectName(QStringLiteral("PerspectivesList"));
  setAccessibleName(tr("Perspectives"));
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideRight);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(true);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(kTitleColumn, QHeaderView::Stretch);
  header()->setSectionResizeMode(kShortcutColumn, QHeaderView::Fixed);
  header()->resizeSection(kShortcutColumn, 50);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void PerspectivesDialogList::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts rows of this list alone; a drag from elsewhere has no perspective to move.
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

void PerspectivesDialogList::dragMoveEvent(QDragMoveEvent* event) {
  // Over the empty area below the rows there is no item, CanDropOn refuses null, and so the drop
  // is refused there.
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  if (event->source() == this && form_.CanDropOn(target)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
  viewport()->update();
}

// The widget never moves the rows itself: the form does, and tells the presenter.
void PerspectivesDialogList::dropEvent(QDropEvent* event) {
  const QPoint point = event->position().toPoint();
  QTreeWidgetItem* target = itemAt(point);
  // Qt's item view removes the dragged rows itself when a drag ends as a move. Reporting an
  // ignored action prevents that; otherwise the row DropOn has just put in its new place would be
  // deleted.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (event->source() != this || !form_.CanDropOn(target)) return;
  const QRect cell = visualItemRect(target);
  // The half of the row under the pointer decides between before and after. For a row 20 high
  // starting at 40, a drop at 49 is 9 below the top and goes before it; a drop at 50 goes after
  // it.
  form_.DropOn(target, point.y() - cell.top() < cell.height() / 2);
}

void PerspectivesDialogList::contextMenuEvent(QContextMenuEvent* event) {
  // No menu on the empty area, since its commands act on a selected perspective.
  if (itemAt(event->pos()) == nullptr || form_.listener_ == nullptr) return;
  form_.PrepareMoreMenu();
  form_.MorePopupMenu->popup(event->globalPos());
}

// --- TPerspectivesDialog

TPerspectivesDialog::TPerspectivesDialog(QWidget* owner, const ImageList* images,
                                         const ImageList* criteriaImages)
    : BaseDialog(owner), images_(images) {
  setObjectName(QStringLiteral("PerspectivesDialog"));
  setWindowTitle(tr("Perspectives"));
  SetHelpKeyword(QStringLiteral("perspectives-dialog"));
  setMinimumSize(600, 400);
  resize(699, 437);

  PerspectivesList = new PerspectivesDialogList(*this);
  NoPerspectiveSelectedLabel = new QLabel(tr("No perspective selected"), this);
  NoPerspectiveSelectedLabel->setAlignment(Qt::AlignCenter);
  PerspectivePanel = new QWidget(this);
  PerspectivePanel->hide();
  PerspectiveImage = new QLabel(PerspectivePanel);
  PerspectiveImage->setFixedSize(kPictureSize, kPictureSize);
  PerspectiveImage->setAlignment(Qt::AlignCenter);
  PerspectiveTitleEdit = new QLineEdit(PerspectivePanel);
  PerspectiveTitleEdit->setAccessibleName(tr("Title"));
  ShortcutTitleLabel = new QLabel(tr("Shortcut:"), PerspectivePanel);
  ShortcutLabel = new QLabel(tr("(None)"), PerspectivePanel);
  FilterRulesLabel = new QLabel(tr("&Filter Rules:"), PerspectivePanel);
  FilterRulesBevel = new QFrame(PerspectivePanel);
  FilterRulesBevel->setFrameShape(QFrame::HLine);
  FilterRulesBevel->setFrameShadow(QFrame::Sunken);
  CriteriaPanel = new QWidget(PerspectivePanel);
  criteriaFrame_ = new TCriteriaFrame(CriteriaPanel, &CreatePopupTagCompleter);
  criteriaFrame_->images = criteriaImages;
  FilterRulesLabel->setBuddy(criteriaFrame_);
  GroupLabel = new QLabel(tr("&Group notes by:"), PerspectivePanel);
  GroupEdit = new QComboBox(PerspectivePanel);
  GroupEdit->setMaxVisibleItems(12);
  GroupLabel->setBuddy(GroupEdit);
  SortLabel = new QLabel(tr("&Sort notes by:"), PerspectivePanel);
  SortEdit = new QComboBox(PerspectivePanel);
  SortEdit->setMaxVisibleItems(12);
  SortLabel->setBuddy(SortEdit);

  CloseButton = new QPushButton(tr("Close"), this);
  NewButton = new QToolButton(this);
  NewButton->setText(tr("&New Perspective"));
  NewButton->setPopupMode(QToolButton::InstantPopup);
  NewButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MoreButton = new QToolButton(this);
  MoreButton->setArrowType(Qt::DownArrow);
  MoreButton->setAccessibleName(tr("More options"));
  MoreButton->setPopupMode(QToolButton::InstantPopup);
  // Off until SelectionChanged finds a single selected row.
  MoreButton->setEnabled(false);

  NewPopupMenu = new QMenu(this);
  NewListMenuItem = NewPopupMenu->addAction(tr("&List"));
  NewListMenuItem->setToolTip(tr("List"));
  NewOutlineMenuItem = NewPopupMenu->addAction(tr("&Tree"));
  NewOutlineMenuItem->setToolTip(tr("Tree"));
  NewPopupMenu->addSeparator();
  FromTemplateMenuItem = NewPopupMenu->addMenu(tr("From T&emplate"));
  FromAnotherSectionMenuItem = NewPopupMenu->addAction(tr("From Another &Section.."));
  NewPopupMenu->addSeparator();
  ImportLegacyFilterMenuItem = NewPopupMenu->addAction(tr("Import Legacy &Filter.."));
  NewButton->setMenu(NewPopupMenu);
  MorePopupMenu = new QMenu(this);
  DuplicateMenuItem = MorePopupMenu->addAction(tr("D&uplicate"));
  DeleteMenuItem = MorePopupMenu->addAction(tr("&Delete"));
  DeleteMenuItem->setEnabled(false);
  MorePopupMenu->addSeparator();
  ConvertPerspectiveMenuItem = MorePopupMenu->addAction(tr("Convert Perspective"));
  MoreButton->setMenu(MorePopupMenu);

  auto* criteriaLayout = new QVBoxLayout(CriteriaPanel);
  criteriaLayout->setContentsMargins(0, 0, 0, 0);
  criteriaLayout->addWidget(criteriaFrame_);
  auto* header = new QHBoxLayout;
  header->addWidget(PerspectiveImage);
  auto* titleColumn = new QVBoxLayout;
  titleColumn->addWidget(PerspectiveTitleEdit);
  auto* shortcutRow = new QHBoxLayout;
  shortcutRow->setSpacing(1);
  shortcutRow->addWidget(ShortcutTitleLabel);
  shortcutRow->addWidget(ShortcutLabel);
  shortcutRow->addStretch();
  titleColumn->addLayout(shortcutRow);
  header->addLayout(titleColumn, 1);
  auto* order = new QGridLayout;
  order->addWidget(GroupLabel, 0, 0);
  order->addWidget(GroupEdit, 0, 1);
  order->addWidget(SortLabel, 1, 0);
  order->addWidget(SortEdit, 1, 1);
  order->setColumnStretch(1, 1);
  auto* panelLayout = new QVBoxLayout(PerspectivePanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addLayout(header);
  panelLayout->addWidget(FilterRulesLabel);
  panelLayout->addWidget(FilterRulesBevel);
  panelLayout->addWidget(CriteriaPanel, 1);
  panelLayout->addLayout(order);
  auto* right = new QVBoxLayout;
  right->addWidget(PerspectivePanel, 1);
  right->addWidget(NoPerspectiveSelectedLabel, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(PerspectivesList, 1);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NewButton);
  buttons->addWidget(MoreButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
  // Selection signals raised while the form rearranges rows are passed over; the code that raised
  // updating_ calls SelectionChanged when the rows are settled.
  connect(PerspectivesList, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (updating_ == 0) SelectionChanged();
  });
  connect(NewPopupMenu, &QMenu::aboutToShow, this, [this] { PrepareNewMenu(); });
  connect(MorePopupMenu, &QMenu::aboutToShow, this, [this] { PrepareMoreMenu(); });
  // Ties a menu entry to a listener method. The listener is looked up when the entry is triggered
  // and not here, so it may be set after construction, and without one the entry does nothing.
  const auto forward = [this](QAction* action,
                              void (PerspectivesDialogViewEventListener::*call)()) {
    connect(action, &QAction::triggered, this, [this, call] {
      if (listener_ != nullptr) (listener_->*call)();
    });
  };
  forward(NewListMenuItem, &PerspectivesDialogViewEventListener::NewListPerspective);
  forward(NewOutlineMenuItem, &PerspectivesDialogViewEventListener::NewTreePerspective);
  forward(FromAnotherSectionMenuItem, &PerspectivesDialogViewEventListener::NewFromAnotherSection);
  forward(ImportLegacyFilterMenuItem, &PerspectivesDialogViewEventListener::ImportLegacyFilter);
  forward(DuplicateMenuItem, &PerspectivesDialogViewEventListener::DuplicatePerspective);
  forward(DeleteMenuItem, &PerspectivesDialogViewEventListener::DeletePerspective);
  forward(ConvertPerspectiveMenuItem, &PerspectivesDialogViewEventListener::ConvertPerspective);
  // textEdited comes from typing and not from setText, so a title set through SetTitle is not
  // reported back as a change by the user.
  connect(PerspectiveTitleEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (listener_ != nullptr) listener_->OnTitleChanged(text);
  });
  // activated comes from the user only: what the presenter selects is never reported back.
  connect(GroupEdit, &QComboBox::activated, this, [this](int index) { ChooseGroupItem(index); });
  connect(SortEdit, &QComboBox::activated, this, [this](int index) { ChooseSortItem(index); });
}

// The frame is a child widget and is deleted by Qt after this body, so it can still be used here
// to let go of its criteria.
TPerspectivesDialog::~TPerspectivesDialog() { criteriaFrame_->ClearCriteria(); }

void TPerspectivesDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  if (listener_ != nullptr) listener_->OnViewShown();
}

void TPerspectivesDialog::done(int result) {
  // Both accept and reject of a dialog come through done(), so an edit still open in the filter
  // rules is ended while the form and its listener are there to take the result.
  criteriaFrame_->EndEdit();
  BaseDialog::done(result);
}

void TPerspectivesDialog::SetCaption(const QString& caption) { setWindowTitle(caption); }

void TPerspectivesDialog::DisableReordering() {
  // CanDropOn reads the drag-drop mode as well, which makes the mode the one switch for both the
  // drag and the drop.
  PerspectivesList->setDragEnabled(false);
  PerspectivesList->setDragDropMode(QAbstractItemView::NoDragDrop);
}

QString TPerspectivesDialog::GetRowId(const QTreeWidgetItem* row) const {
  return row != nullptr ? row->data(kTitleColumn, kPerspectiveIdRole).toString() : QString();
}

AutoUuid TPerspectivesDialog::GetSelectedPerspectiveId() {
  const QList<QTreeWidgetItem*> selected = PerspectivesList->selectedItems();
  // Without a selection the result is a default AutoUuid, so a caller must be ready for an id that
  // names no row.
  if (selected.isEmpty()) return AutoUuid();
  return AutoUuid(*ToCoreUuid(GetRowId(selected.front())));
}

QTreeWidgetItem* TPerspectivesDialog::FindRow(const KestrinCore::Uuid& id) const {
  // Both sides of the comparison come from UuidToUnicodeString, which makes comparing the texts
  // the same as comparing the ids.
  const QString text = UuidToUnicodeString(id);
  for (int i = 0; i < PerspectivesList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = PerspectivesList->topLevelItem(i);
    if (GetRowId(row) == text) return row;
  }
  return nullptr;
}

void TPerspectivesDialog::SelectPerspective(const KestrinCore::Uuid& id) {
  QTreeWidgetItem* row = FindRow(id);
  if (row == nullptr) return;
  // The row has to be both current and selected: SetTitle and SetImageIndex write to the current
  // item, while SelectionChanged goes by the selection. An unknown id leaves both as they were.
  PerspectivesList->setCurrentItem(row);
  row->setSelected(true);
  PerspectivesList->scrollToItem(row);
}

void TPerspectivesDialog::ClearPerspectives() {
  PerspectivesList->clear();
  // Inside a BeginUpdate the panel is left alone here; the last EndUpdate brings it up to date.
  if (updating_ == 0) SelectionChanged();
}

void TPerspectivesDialog::BeginUpdate() { ++updating_; }

// Pairs may be nested: after two BeginUpdate calls the first EndUpdate lowers the counter to 1 and
// does nothing more, and the second refreshes texts and selection once. The counter does not go
// below 0.
void TPerspectivesDialog::EndUpdate() {
  if (updating_ > 0) --updating_;
  if (updating_ == 0) {
    RefreshRowTexts();
    SelectionChanged();
  }
}

void TPerspectivesDialog::AddPerspective(const KestrinCore::Uuid& id, const QString& title,
                                         int imageIndex) {
  auto* row = new QTreeWidgetItem;
  row->setData(kTitleColumn, kPerspectiveIdRole, UuidToUnicodeString(id));
  row->setData(kTitleColumn, kTitleRole, title);
  row->setData(kTitleColumn, kImageRole, imageIndex);
  row->setIcon(kTitleColumn, PerspectiveImageOf(images_, imageIndex));
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  ++updating_;
  PerspectivesList->addTopLevelItem(row);
  --updating_;
  // Outside an update each added row refreshes all rows: ten rows cost 1 + 2 + ... + 10 = 55 row
  // refreshes against 10 within a BeginUpdate and EndUpdate pair.
  if (updating_ == 0) RefreshRowTexts();
}

void TPerspectivesDialog::RemovePerspective(const KestrinCore::Uuid& id) {
  QTreeWidgetItem* row = FindRow(id);
  if (row == nullptr) return;
  ++updating_;
  // Deleting the item also takes it out of the tree. Qt may then pick a neighbour, so the
  // selection is cleared and the panel closes until somebody selects a row again. The later rows
  // have moved up by one, and their shortcuts have to be built anew.
  delete row;
  PerspectivesList->clearSelection();
  --updating_;
  RefreshRowTexts();
  SelectionChanged();
}

void TPerspectivesDialog::FocusPerspectiveList() {
  // Ends an open edit first, so that its value is not left hanging when the focus goes to the
  // list.
  criteriaFrame_->EndEdit();
  PerspectivesList->setFocus();
}

void TPerspectivesDialog::AddTemplate(const KestrinCore::Uuid& id, const QString& title,
                                      int imageIndex) {
  // A menu takes a single ampersand as the mark of an access key, so a title with one is escaped
  // to show as written.
  QAction* entry = FromTemplateMenuItem->addAction(PerspectiveImageOf(images_, imageIndex),
                                                   EscapeAmpersands(title));
  // The entry is triggered long after this call has returned, so the lambda holds an AutoUuid of
  // its own and not the reference to the caller's id.
  const AutoUuid templateId(id);
  connect(entry, &QAction::triggered, this, [this, templateId] {
    if (listener_ != nullptr) listener_->NewFromTemplate(templateId.Get());
  });
}

void TPerspectivesDialog::SetTitle(const QString& title) {
  // Setting the text moves the cursor to the end. Leaving an equal text alone lets the listener
  // answer a keystroke with SetTitle without disturbing somebody who types in the middle of the
  // title.
  if (PerspectiveTitleEdit->text() != title) PerspectiveTitleEdit->setText(title);
  if (QTreeWidgetItem* row = PerspectivesList->currentItem()) {
    row->setData(kTitleColumn, kTitleRole, title);
    RefreshRowTexts();
  }
}

void TPerspectivesDialog::SetTitleEditable(bool editable) {
  PerspectiveTitleEdit->setReadOnly(!editable);
}

void TPerspectivesDialog::SetImageIndex(int index) {
  // An index outside the image list clears the picture and gives the current row an empty icon,
  // but the index is still stored with the row.
  if (images_ != nullptr && index >= 0 && index < images_->GetCount())
    PerspectiveImage->setPixmap(images_->GetImage(index));
  else
    PerspectiveImage->clear();
  if (QTreeWidgetItem* row = PerspectivesList->currentItem()) {
    row->setData(kTitleColumn, kImageRole, index);
    row->setIcon(kTitleColumn, PerspectiveImageOf(images_, index));
  }
}

void TPerspectivesDialog::SetFilterRulesVisible(bool visible) {
  FilterRulesLabel->setVisible(visible);
  FilterRulesBevel->setVisible(visible);
  CriteriaPanel->setVisible(visible);
}

void TPerspectivesDialog::SetGroupEnabled(bool enabled) { GroupEdit->setEnabled(enabled); }

void TPerspectivesDialog::ClearGroupItems() { GroupEdit->clear(); }

void TPerspectivesDialog::AddGroupItem(const KestrinCore::Uuid& attributeId, const QString& text) {
  GroupEdit->addItem(text, UuidToUnicodeString(attributeId));
}

void TPerspectivesDialog::SelectGroupItem(const KestrinCore::Uuid& attributeId) {
  const int index = FindItem(GroupEdit, attributeId);
  if (index >= 0) GroupEdit->setCurrentIndex(index);
}

void TPerspectivesDialog::SetSortEnabled(bool enabled) { SortEdit->setEnabled(enabled); }

void TPerspectivesDialog::ClearSortItems() {
  SortEdit->clear();
  // Remembers no previous sort, so the next choice does not report an item of the old list.
  sortIndex_ = -1;
}

void TPerspectivesDialog::AddSortItem(const KestrinCore::Uuid& attributeId, const QString& text) {
  SortEdit->addItem(text, UuidToUnicodeString(attributeId));
  // The first item added to an empty combo box becomes current without a call to select it, so
  // sortIndex_ goes from -1 to 0 here and has to be read back.
  sortIndex_ = SortEdit->currentIndex();
}

void TPerspectivesDialog::SelectSortItem(const KestrinCore::Uuid& attributeId) {
  const int index = FindItem(SortEdit, attributeId);
  if (index >= 0) SortEdit->setCurrentIndex(index);
  sortIndex_ = SortEdit->currentIndex();
}

void TPerspectivesDialog::ChooseGroupItem(int index) {
  // When activated brings the index, the box already stands on it; this line serves a direct call.
  // Index -1 has no data, gives an empty id and reports nothing.
  if (index >= 0 && index != GroupEdit->currentIndex()) GroupEdit->setCurrentIndex(index);
  const QString id = GroupEdit->itemData(index).toString();
  if (listener_ == nullptr || id.isEmpty()) return;
  listener_->OnGroupChanged(*ToCoreUuid(id));
}

void TPerspectivesDialog::ChooseSortItem(int index) {
  if (index >= 0 && index != SortEdit->currentIndex()) SortEdit->setCurrentIndex(index);
  const QString id = SortEdit->itemData(index).toString();
  // The box itself has already moved when activated arrives, so the former choice is known from
  // sortIndex_ alone and must be read before the next line overwrites it. With sortIndex_ 0 and a
  // pick of item 2 the listener gets the ids of items 2 and 0, and sortIndex_ becomes 2.
  const QString previous = sortIndex_ >= 0 ? SortEdit->itemData(sortIndex_).toString() : QString();
  sortIndex_ = SortEdit->currentIndex();
  if (listener_ == nullptr || id.isEmpty()) return;
  // Called last, with ids already copied out of the box, so the listener may clear and refill the
  // sort items during the call.
  listener_->OnSortChanged(*ToCoreUuid(id),
                           previous.isEmpty() ? AutoUuid().Get() : *ToCoreUuid(previous));
}

void TPerspectivesDialog::PrepareMoreMenu() {
  // Without a single selected row the menu keeps its former state.
  if (listener_ == nullptr || PerspectivesList->selectedItems().size() != 1) return;
  const AutoUuid id = GetSelectedPerspectiveId();
  const bool isDefault = listener_->IsDefaultPerspective(id.Get());
  // Converting is offered for the default perspective alone. An empty caption from the listener
  // leaves the entry's last text in place.
  ConvertPerspectiveMenuItem->setVisible(isDefault);
  if (isDefault) {
    const QString caption = listener_->GetConvertCaption(id.Get());
    if (!caption.isEmpty()) ConvertPerspectiveMenuItem->setText(caption);
  }
}

void TPerspectivesDialog::PrepareNewMenu() {
  // The submenu is hidden until AddTemplate has given it an entry, so it does not open empty.
  FromTemplateMenuItem->menuAction()->setVisible(!FromTemplateMenuItem->actions().isEmpty());
}

QString TPerspectivesDialog::GetRowText(int row) const {
  const QTreeWidgetItem* item = PerspectivesList->topLevelItem(row);
  // The text as displayed, with the default's mark if the row has one; a row number outside the
  // list gives an empty string.
  return item != nullptr ? item->text(kTitleColumn) : QString();
}

// Titles with the default's mark and the shortcuts of the row positions.
void TPerspectivesDialog::RefreshRowTexts() {
  for (int i = 0; i < PerspectivesList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = PerspectivesList->topLevelItem(i);
    QString title = row->data(kTitleColumn, kTitleRole).toString();
    QString shortcut;
    if (listener_ != nullptr) {
      if (listener_->IsDefaultPerspective(*ToCoreUuid(GetRowId(row))))
        title += LoadResString(Reconst::DefaultPerspectiveCaption);
      // Shortcuts belong to positions counted from 1 and not to perspectives, so adding, removing
      // or moving a row calls for a refresh of the others too.
      shortcut = listener_->GetShortcutText(i + 1);
    }
    row->setText(kTitleColumn, title);
    row->setText(kShortcutColumn, shortcut);
  }
}

void TPerspectivesDialog::SelectionChanged() {
  const QList<QTreeWidgetItem*> selected = PerspectivesList->selectedItems();
  // No listener counts as no selection: the panel gives way to the label, and the More button is
  // off.
  if (listener_ == nullptr || selected.size() != 1) {
    PerspectivePanel->hide();
    NoPerspectiveSelectedLabel->show();
    MoreButton->setEnabled(false);
    return;
  }
  const AutoUuid id(*ToCoreUuid(GetRowId(selected.front())));
  // The listener fills the panel's fields before the panel is shown below, so the user does not
  // see the values of the previous perspective. It must leave the selected row in place, because
  // the row is used again for the shortcut. The same id may be reported more than once, as
  // EndUpdate and DropOn call this method without a change of selection.
  listener_->OnPerspectiveSelected(id.Get());
  const QString shortcut =
      listener_->GetShortcutText(PerspectivesList->indexOfTopLevelItem(selected.front()) + 1);
  ShortcutLabel->setText(shortcut);
  ShortcutTitleLabel->setVisible(!shortcut.isEmpty());
  ShortcutLabel->setVisible(!shortcut.isEmpty());
  DeleteMenuItem->setEnabled(listener_->CanDeletePerspective(id.Get()));
  NoPerspectiveSelectedLabel->hide();
  PerspectivePanel->show();
  MoreButton->setEnabled(true);
}

bool TPerspectivesDialog::CanDropOn(QTreeWidgetItem* target) const {
  // With single selection the selected row is the one being dragged, so this refuses a drop of a
  // row on itself.
  return target != nullptr && !target->isSelected() &&
         PerspectivesList->dragDropMode() != QAbstractItemView::NoDragDrop;
}

void TPerspectivesDialog::DropOn(QTreeWidgetItem* target, bool upperHalf) {
  const QList<QTreeWidgetItem*> selected = PerspectivesList->selectedItems();
  if (listener_ == nullptr || selected.isEmpty() || !CanDropOn(target)) return;
  QTreeWidgetItem* dragged = selected.front();
  // Both ids are copied before the rows move, since the listener is told about the move by id.
  const AutoUuid draggedId(*ToCoreUuid(GetRowId(dragged)));
  const AutoUuid targetId(*ToCoreUuid(GetRowId(target)));
  // Taking the row out also drops it from the selection, which would close the panel for a moment
  // and report a change; the counter holds that back until the row is in place and selected again.
  ++updating_;
  PerspectivesList->takeTopLevelItem(PerspectivesList->indexOfTopLevelItem(dragged));
  // The target's index is read after the dragged row is out, because it may have shifted. With A,
  // B, C, D and A dropped on the lower half of C, the list is B, C, D for a moment, C is at 1, and
  // A goes in at 2: B, C, A, D.
  const int targetIndex = PerspectivesList->indexOfTopLevelItem(target);
  PerspectivesList->insertTopLevelItem(upperHalf ? targetIndex : targetIndex + 1, dragged);
  PerspectivesList->setCurrentItem(dragged);
  dragged->setSelected(true);
  --updating_;
  RefreshRowTexts();
  if (upperHalf)
    listener_->MovePerspectiveBefore(draggedId.Get(), targetId.Get());
  else
    listener_->MovePerspectiveAfter(draggedId.Get(), targetId.Get());
  // The perspective is the same but its position is not, so the panel's shortcut has to be read
  // again.
  SelectionChanged();
}

}  // namespace Kestrin

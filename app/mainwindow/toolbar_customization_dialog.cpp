/*
 * Builds a three-column modal dialog and edits the bars of the window passed to it. The window
 * holds the real item lists, and the dialog's list is a copy that FillItems rebuilds from it.
 * Adding, removing and moving take one path: fetch the bar's names from the window, change them at
 * the selected row, then let StoreItems write them back, refill the list and restore the
 * selection. Row numbers serve as indexes into the fetched names, so the list must be refilled
 * after a change before the next edit uses a row.
 */
#include "mainwindow/toolbar_customization_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QToolBar>

#include "mainwindow/main_actions.h"
#include "mainwindow/main_window.h"
#include "mainwindow/toolbar_layout.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

constexpr int kListWidth = 220;
constexpr int kListHeight = 300;
// Rows carry the stored name under this role. Lookups go through it and not through the caption,
// which has lost its mnemonic and shortcut text.
const int kNameRole = Qt::UserRole;

// Applied when the category box is filled. FillCommands does not test it again and relies on the
// box holding offered categories.
bool IsOffered(ActionCategory category) {
  return category != ActionCategory::Debug && category != ActionCategory::Context;
}

// The separator is handled first because it is a marker and not the name of an action. For the
// rest, the text before the tab is kept and the mnemonic mark dropped, so "Cu&t\tCtrl+X" gives
// "Cut". An unknown name, or an action without text, shows the name itself so that the row can
// still be recognised.
QString ItemCaption(TMain& window, const QString& name) {
  if (name == QLatin1String(kToolbarSeparatorItem)) return QStringLiteral("--------");
  QAction* action = window.FindBarItem(name);
  QString text = action != nullptr ? action->text() : QString();
  text = text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  return text.isEmpty() ? name : text;
}

}  // namespace

TToolbarCustomizationDialog::TToolbarCustomizationDialog(TMain& window)
    : ModalDialog(&window), window_(window) {
  setObjectName(QStringLiteral("ToolbarCustomizationDialog"));
  setWindowTitle(QStringLiteral("Customize Toolbars"));
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);

  auto* barsColumn = new QVBoxLayout;
  toolbars_ = new QListWidget(this);
  barsColumn->addWidget(NewFieldLabel(QStringLiteral("&Toolbars:"), toolbars_, this));
  toolbars_->setObjectName(QStringLiteral("ToolbarList"));
  toolbars_->setFixedSize(DipToSize(DIP(kListWidth)), DipToSize(DIP(kListHeight)));
  for (QToolBar* bar : window_.GetToolbars()) {
    auto* item = new QListWidgetItem(bar->windowTitle(), toolbars_);
    item->setData(kNameRole, bar->objectName());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // isHidden is used because a bar in a window that is not shown yet counts as not visible
    // although nobody hid it; isVisible would leave its box unchecked.
    item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
  }
  barsColumn->addWidget(toolbars_);
  auto* reset = new QPushButton(QStringLiteral("&Reset"), this);
  reset->setObjectName(QStringLiteral("ResetButton"));
  barsColumn->addWidget(reset);
  columns->addLayout(barsColumn);

  auto* itemsColumn = new QVBoxLayout;
  items_ = new QListWidget(this);
  itemsColumn->addWidget(NewFieldLabel(QStringLiteral("&Items:"), items_, this));
  items_->setObjectName(QStringLiteral("ItemList"));
  items_->setFixedSize(DipToSize(DIP(kListWidth)), DipToSize(DIP(kListHeight)));
  itemsColumn->addWidget(items_);
  auto* itemButtons = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
  auto* down = new QPushButton(QStringLiteral("Move &Down"), this);
  auto* remove = new QPushButton(QStringLiteral("Re&move"), this);
  itemButtons->addWidget(up);
  itemButtons->addWidget(down);
  itemButtons->addWidget(remove);
  itemsColumn->addLayout(itemButtons);
  columns->addLayout(itemsColumn);

  auto* commandsColumn = new QVBoxLayout;
  categories_ = new QComboBox(this);
  commandsColumn->addWidget(NewFieldLabel(QStringLiteral("&Categories:"), categories_, this));
  categories_->setObjectName(QStringLiteral("CategoryBox"));
  // Relies on the categories being numbered without gaps from 0 with Debug as the last; one placed
  // after Debug would not be reached. The number is stored as item data because skipped categories
  // shift the positions: if 2 is not offered, category 3 sits at index 2 but still carries 3.
  for (int i = 0; i <= static_cast<int>(ActionCategory::Debug); ++i) {
    const auto category = static_cast<ActionCategory>(i);
    if (IsOffered(category)) categories_->addItem(GetActionCategoryName(category), i);
  }
  commandsColumn->addWidget(categories_);
  commands_ = new QListWidget(this);
  commands_->setObjectName(QStringLiteral("CommandList"));
  commands_->setAccessibleName(QStringLiteral("Commands"));
  commands_->setFixedSize(DipToSize(DIP(kListWidth)), DipToSize(DIP(kListHeight)));
  commandsColumn->addWidget(commands_);
  auto* add = new QPushButton(QStringLiteral("&Add"), this);
  commandsColumn->addWidget(add);
  columns->addLayout(commandsColumn);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(buttons);

  // Close arrives as a rejection, but the edits have already gone to the window, so nothing is
  // undone here. The signals are connected after the lists are filled; otherwise setting the first
  // check states would already call setVisible on the bars.
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QObject::connect(toolbars_, &QListWidget::currentRowChanged, this, [this] { FillItems(); });
  QObject::connect(toolbars_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (QToolBar* bar = window_.FindToolbar(item->data(kNameRole).toString()))
      bar->setVisible(item->checkState() == Qt::Checked);
  });
  QObject::connect(categories_, &QComboBox::currentIndexChanged, this, [this] { FillCommands(); });
  QObject::connect(reset, &QPushButton::clicked, this, [this] { ResetSelectedBar(); });
  QObject::connect(add, &QPushButton::clicked, this, [this] { AddSelectedCommand(); });
  QObject::connect(remove, &QPushButton::clicked, this, [this] { RemoveSelectedItem(); });
  QObject::connect(up, &QPushButton::clicked, this, [this] { MoveSelectedItem(-1); });
  QObject::connect(down, &QPushButton::clicked, this, [this] { MoveSelectedItem(1); });
  // Moves the current row from none to 0, which fills the item list through the signal. The
  // category box took its first entry before its signal was connected, so the commands need the
  // direct call.
  toolbars_->setCurrentRow(0);
  FillCommands();
}

// Null when no row is current or the window does not know the name; callers test for it before
// they use the bar.
QToolBar* TToolbarCustomizationDialog::SelectedBar() const {
  QListWidgetItem* item = toolbars_->currentItem();
  return item == nullptr ? nullptr : window_.FindToolbar(item->data(kNameRole).toString());
}

void TToolbarCustomizationDialog::FillItems() {
  // Cleared before the bar is tested, so that without a bar no items of the previous one remain.
  // Clearing also drops the current row, which StoreItems sets again afterwards.
  items_->clear();
  QToolBar* bar = SelectedBar();
  if (bar == nullptr) return;
  for (const QString& name : window_.GetToolbarItems(bar)) {
    auto* item = new QListWidgetItem(ItemCaption(window_, name), items_);
    item->setData(kNameRole, name);
  }
}

void TToolbarCustomizationDialog::FillCommands() {
  commands_->clear();
  const auto category = static_cast<ActionCategory>(categories_->currentData().toInt());
  for (const CommandRow& def : GetCommandTable()) {
    if (def.category != category || (def.flags & kHidden) != 0) continue;
    const QString name = QString::fromLatin1(def.name);
    auto* item = new QListWidgetItem(ItemCaption(window_, name), commands_);
    item->setData(kNameRole, name);
  }
}

void TToolbarCustomizationDialog::StoreItems(const QStringList& items, int selected) {
  if (QToolBar* bar = SelectedBar()) window_.SetToolbarItems(bar, items);
  FillItems();
  // The row is clamped to the refilled list. Removing the last of four items passes 3 and selects
  // min(3, 2) = 2; removing the sole item gives -1, which means no current row.
  items_->setCurrentRow(std::min(selected, items_->count() - 1));
}

void TToolbarCustomizationDialog::ResetSelectedBar() {
  QToolBar* bar = SelectedBar();
  if (bar == nullptr) return;
  window_.ResetToolbar(bar);
  // Shown directly because a box that is already checked raises no change signal. Setting the
  // check state then brings a previously unchecked box in line with the bar.
  bar->show();
  if (QListWidgetItem* item = toolbars_->currentItem()) item->setCheckState(Qt::Checked);
  FillItems();
}

void TToolbarCustomizationDialog::AddSelectedCommand() {
  QToolBar* bar = SelectedBar();
  QListWidgetItem* command = commands_->currentItem();
  if (bar == nullptr || command == nullptr) return;
  QStringList items = window_.GetToolbarItems(bar);
  // The new item goes below the selected one, or to the end when none is selected: with row 1
  // current it lands at index 2. It then becomes the selected row, so several additions in a row
  // keep their order.
  const int at =
      items_->currentRow() < 0 ? static_cast<int>(items.size()) : items_->currentRow() + 1;
  items.insert(at, command->data(kNameRole).toString());
  StoreItems(items, at);
}

void TToolbarCustomizationDialog::RemoveSelectedItem() {
  QToolBar* bar = SelectedBar();
  const int row = items_->currentRow();
  if (bar == nullptr || row < 0) return;
  QStringList items = window_.GetToolbarItems(bar);
  items.removeAt(row);
  StoreItems(items, row);
}

void TToolbarCustomizationDialog::MoveSelectedItem(int step) {
  QToolBar* bar = SelectedBar();
  const int row = items_->currentRow();
  QStringList items = bar != nullptr ? window_.GetToolbarItems(bar) : QStringList();
  const int target = row + step;
  // The row is tested on its own because a step of 1 from no selection (-1) would give the target
  // 0, which passes the range test. At the ends, row 0 with step -1 gives -1 and the call does
  // nothing.
  if (bar == nullptr || row < 0 || target < 0 || target >= items.size()) return;
  items.move(row, target);
  StoreItems(items, target);
}

}  // namespace Kestrin

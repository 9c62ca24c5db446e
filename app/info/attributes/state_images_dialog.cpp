#include "info/attributes/state_images_dialog.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "api/object_deleter.h"
#include "api/statey_traits.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr char kPlacementKey[] = "StateImagesDialog";

constexpr int kCellSize = 22;
constexpr int kFrameWidth = 2;
constexpr int kPictureMargin = 1;

std::vector<StateyEntry> ToEntries(const KestrinCore::List<KestrinCore::StateyTraits*>* list) {
  std::vector<StateyEntry> entries;
  if (list == nullptr) return entries;
  entries.reserve(list->GetCount());
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const KestrinCore::StateyTraits* traits = GetConstListItem(*list, i);
    entries.push_back({traits->GetIndex(), ToUnicodeString(traits->GetName())});
  }
  return entries;
}

class LibraryStateyCatalogue : public StateyCatalogue {
 public:
  QString GetCategoryName(int category) const override {
    const KestrinCore::StateyCategoryTraits* traits = GetStateyCategoryTraitsFor(category);
    return traits != nullptr ? ToUnicodeString(traits->GetName()) : QString();
  }
  std::vector<StateyEntry> GetCategory(int category) const override {
    return ToEntries(GetStateyTraitsByCategory(category));
  }
  std::vector<StateyEntry> Find(const QString& text) const override {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::StateyTraits*>>
        found(GetStateyTraitsByKeyword(*ToCoreString(text)));
    return ToEntries(found.get());
  }
  int GetCategoryOf(int statey) const override { return GetStateyCategoryFor(statey); }
  int GetIndexInCategory(int statey) const override { return GetStateyIndexInCategoryFor(statey); }
};

}  // namespace

const StateyCatalogue& GetStateyCatalogue() {
  static const LibraryStateyCatalogue catalogue;
  return catalogue;
}

int StateyGridRowCount(int count) { return count / kStateyGridColumns + 1; }

// The cells of the shown stateys, row by row; cells beyond them can be neither selected nor
// edited and show nothing.
class StateyGridModel : public QAbstractTableModel {
 public:
  StateyGridModel(const ImageList* images, QObject* parent)
      : QAbstractTableModel(parent), images_(images) {}

  void SetItems(const std::vector<StateyEntry>* items) {
    beginResetModel();
    items_ = items;
    endResetModel();
  }
  int Count() const { return items_ != nullptr ? static_cast<int>(items_->size()) : 0; }
  // The entry of the cell, null beyond the shown stateys.
  const StateyEntry* At(int row, int column) const {
    if (row < 0 || column < 0 || column >= kStateyGridColumns) return nullptr;
    const int position = column + row * kStateyGridColumns;
    return position < Count() ? &(*items_)[position] : nullptr;
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : StateyGridRowCount(Count());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kStateyGridColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const StateyEntry* entry = At(index.row(), index.column());
    if (entry == nullptr) return QVariant();
    if (role == Qt::ToolTipRole) return entry->name;
    if (role == Qt::UserRole) return entry->index;
    if (role == Qt::DecorationRole && images_ != nullptr) return images_->GetImage(entry->index);
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return At(index.row(), index.column()) != nullptr ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                      : Qt::NoItemFlags;
  }

 private:
  const ImageList* images_;
  const std::vector<StateyEntry>* items_ = nullptr;
};

namespace {

// A selected cell gets a frame of the skin's question colour; every cell its picture inside.
class StateyCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QColor background = GetSkinContentColor().ToQColor();
    QRect cell = option.rect;
    const QVariant picture = index.data(Qt::DecorationRole);
    if (!(index.flags() & Qt::ItemIsEnabled)) {
      painter->fillRect(cell, background);
      return;
    }
    if (option.state & QStyle::State_Selected) {
      painter->fillRect(cell, GetSkinQuestionColor().ToQColor());
      cell.adjust(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
      painter->fillRect(cell, background);
    } else {
      painter->fillRect(cell, background);
      cell.adjust(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    }
    cell.adjust(kPictureMargin, kPictureMargin, -kPictureMargin, -kPictureMargin);
    const QPixmap pixmap = picture.value<QPixmap>();
    if (!pixmap.isNull()) painter->drawPixmap(cell, pixmap);
  }
};

}  // namespace

TStateImagesDialog::TStateImagesDialog(QWidget* owner, const ImageList* images,
                                       const StateyCatalogue& catalogue)
    : BaseDialog(owner), images_(images), catalogue_(catalogue) {
  setWindowTitle(QStringLiteral("Choose State"));
  SetHelpKeyword(QStringLiteral("stateys-dialog"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);

  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(QStringLiteral("Find a statey.. (Ctrl+F)"));
  SearchGlyph = SearchEdit->addAction(
      QIcon::fromTheme(QStringLiteral("edit-find"),
                       style()->standardIcon(QStyle::SP_FileDialogContentsView)),
      QLineEdit::LeadingPosition);
  SearchGlyph->setEnabled(false);
  ClearButton =
      SearchEdit->addAction(QIcon::fromTheme(QStringLiteral("edit-clear"),
                                             style()->standardIcon(QStyle::SP_LineEditClearButton)),
                            QLineEdit::TrailingPosition);
  ClearButton->setText(QStringLiteral("&Clear"));
  ClearButton->setToolTip(QStringLiteral("Clear"));
  ClearButton->setVisible(false);

  CategoriesList = new QListWidget(this);
  CategoriesList->setSelectionMode(QAbstractItemView::SingleSelection);
  CategoryLabel = new QLabel(QStringLiteral("&Category:"), this);
  CategoryLabel->setBuddy(CategoriesList);

  model_ = new StateyGridModel(images_, this);
  StatesGrid = new QTableView(this);
  StatesGrid->setModel(model_);
  StatesGrid->setItemDelegate(new StateyCellDelegate(StatesGrid));
  StatesGrid->horizontalHeader()->hide();
  StatesGrid->verticalHeader()->hide();
  StatesGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StatesGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StatesGrid->horizontalHeader()->setDefaultSectionSize(DipToSize(DIP(kCellSize)));
  StatesGrid->verticalHeader()->setDefaultSectionSize(DipToSize(DIP(kCellSize)));
  StatesGrid->horizontalHeader()->setMinimumSectionSize(1);
  StatesGrid->verticalHeader()->setMinimumSectionSize(1);
  StatesGrid->setShowGrid(false);
  StatesGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StatesGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StatesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  StatesGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StatesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette palette = StatesGrid->palette();
  palette.setColor(QPalette::Base, GetSkinContentColor().ToQColor());
  StatesGrid->setPalette(palette);
  StatesGrid->setFixedWidth(DipToSize(DIP(kCellSize * kStateyGridColumns)) +
                            StatesGrid->verticalScrollBar()->sizeHint().width() +
                            2 * StatesGrid->frameWidth());
  StateyLabel = new QLabel(QStringLiteral("&Stateys:"), this);
  StateyLabel->setBuddy(StatesGrid);

  ApplyButton = new QPushButton(QStringLiteral("OK"), this);
  ApplyButton->setDefault(true);
  CloseButton = new QPushButton(QStringLiteral("Cancel"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SearchEdit);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(CategoryLabel);
  left->addWidget(CategoriesList);
  lists->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(StateyLabel);
  right->addWidget(StatesGrid);
  lists->addLayout(right);
  layout->addLayout(lists);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ApplyButton);
  buttons->addWidget(CloseButton);
  layout->addLayout(buttons);
  resize(DipToSize(DIP(470)), DipToSize(DIP(340)));

  connect(SearchEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { SearchEditChange(text); });
  connect(ClearButton, &QAction::triggered, this, [this] { SearchEdit->clear(); });
  connect(CategoriesList, &QListWidget::itemSelectionChanged, this,
          [this] { CategoriesListClick(); });
  connect(StatesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateSelectedStatey(); });
  connect(StatesGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (model_->At(index.row(), index.column()) != nullptr && ApplyButton->isVisible()) accept();
  });
  connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  CategoriesList->viewport()->installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TStateImagesDialog::~TStateImagesDialog() = default;

const std::vector<StateyEntry>& TStateImagesDialog::ShownList() const {
  return searchMode_ ? searchResults_ : categoryItems_;
}

int TStateImagesDialog::GetShownCategory() const {
  const QList<QListWidgetItem*> selected = CategoriesList->selectedItems();
  return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

int TStateImagesDialog::GetStateyAt(int row, int column) const {
  const StateyEntry* entry = model_->At(row, column);
  return entry != nullptr ? entry->index : 0;
}

void TStateImagesDialog::showEvent(QShowEvent* event) {
  FormShow();
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kPlacementKey));
}

void TStateImagesDialog::done(int result) {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kPlacementKey));
  BaseDialog::done(result);
}

void TStateImagesDialog::FormShow() {
  FillCategories();
  if (SelectedStatey > 0) ShowStatey(SelectedStatey);
  SelectFirstCategoryIfNone();
  RefreshGrid();
}

void TStateImagesDialog::SelectFirstCategoryIfNone() {
  if (!CategoriesList->selectedItems().isEmpty()) return;
  const QSignalBlocker quiet(CategoriesList);
  CategoriesList->setCurrentRow(0);
}

void TStateImagesDialog::FillCategories() {
  const QSignalBlocker quiet(CategoriesList);
  CategoriesList->clear();
  for (int category = 1; category <= kStateyCategoryCount; ++category) {
    auto* item = new QListWidgetItem(catalogue_.GetCategoryName(category), CategoriesList);
    item->setData(Qt::UserRole, category);
  }
}

void TStateImagesDialog::RefreshGrid() {
  const QModelIndex current = StatesGrid->currentIndex();
  const int row = current.isValid() ? current.row() : -1;
  const int column = current.isValid() ? current.column() : -1;
  if (!searchMode_) categoryItems_ = catalogue_.GetCategory(GetShownCategory());
  {
    // Resetting the cells is no choice of the user's.
    const QSignalBlocker quiet(StatesGrid->selectionModel());
    model_->SetItems(&ShownList());
    const bool valid = model_->At(row, column) != nullptr;
    StatesGrid->setCurrentIndex(model_->index(valid ? row : 0, valid ? column : 0));
  }
  UpdateSelectedStatey();
  StatesGrid->viewport()->update();
}

void TStateImagesDialog::SelectCellOfIndex(int index) {
  if (index < 0) return;
  const QModelIndex cell = model_->index(index / kStateyGridColumns, index % kStateyGridColumns);
  StatesGrid->setCurrentIndex(cell);
  StatesGrid->scrollTo(cell);
  UpdateSelectedStatey();
}

void TStateImagesDialog::ShowStatey(int statey) {
  const int category = catalogue_.GetCategoryOf(statey);
  if (category <= 0) return;
  {
    const QSignalBlocker quiet(CategoriesList);
    CategoriesList->setCurrentRow(category - 1);
  }
  RefreshGrid();
  SelectCellOfIndex(catalogue_.GetIndexInCategory(statey));
}

void TStateImagesDialog::UpdateSelectedStatey() {
  const QModelIndex current = StatesGrid->currentIndex();
  if (const StateyEntry* entry = model_->At(current.row(), current.column()))
    SelectedStatey = entry->index;
}

void TStateImagesDialog::CategoriesListClick() {
  // The search text stays in the box; the grid shows the category.
  searchMode_ = false;
  RefreshGrid();
}

void TStateImagesDialog::SearchEditChange(const QString& text) {
  if (text.isEmpty()) {
    searchMode_ = false;
    ShowStatey(savedStatey_);
    SelectFirstCategoryIfNone();
  } else {
    if (!searchMode_) {
      savedStatey_ = SelectedStatey;
      searchMode_ = true;
    }
    {
      const QSignalBlocker quiet(CategoriesList);
      CategoriesList->clearSelection();
      CategoriesList->setCurrentItem(nullptr);
    }
    searchResults_ = catalogue_.Find(text);
  }
  RefreshGrid();
  ClearButton->setVisible(!text.isEmpty());
}

bool TStateImagesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
      if (!SearchEdit->hasFocus()) {
        SearchEdit->selectAll();
        SearchEdit->setFocus();
      }
      return true;
    }
  }
  if (watched == CategoriesList->viewport() && event->type() == QEvent::MouseButtonPress &&
      CategoriesList->count() > 0) {
    // A press below the last row picks the last category.
    const auto* press = static_cast<QMouseEvent*>(event);
    const QRect last =
        CategoriesList->visualItemRect(CategoriesList->item(CategoriesList->count() - 1));
    if (press->position().y() > last.bottom()) {
      CategoriesList->setCurrentRow(CategoriesList->count() - 1);
      return true;
    }
  }
  return BaseDialog::eventFilter(watched, event);
}

bool ChooseStateyInDialog(QWidget* owner, const ImageList& images, int preset, int& state) {
  TStateImagesDialog dialog(owner, &images);
  dialog.SelectedStatey = preset;
  if (dialog.exec() != QDialog::Accepted || dialog.SelectedStatey <= 0) return false;
  state = dialog.SelectedStatey;
  return true;
}

}  // namespace Kestrin

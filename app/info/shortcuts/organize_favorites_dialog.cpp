/*
 * Lets the user edit the favourites as rows of a flat tree and writes the rows back.
 * ShowOrganizeFavoritesDialog copies the favourites into rows, and from then on the rows are the
 * working state: title, shortcut text, check mark, and the link under an item role. Deletions and
 * key changes go through Changed(), whose callback rewrites all the favourites. Moves and check
 * marks do not, and reach the favourites with the next such write or the one after closing.
 */
#include "info/shortcuts/organize_favorites_dialog.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "sessions/app_link_utils.h"
#include "sessions/favorites_ui_presenter.h"
#include "settings/app_favorites.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr int kTitleColumn = 0;
constexpr int kShortcutColumn = 1;
constexpr int kGroupColumn = 2;
constexpr int kLinkRole = Qt::UserRole;

// A flat list whose drops follow the dialog's rules.
class FavoritesTree final : public QTreeWidget {
 public:
  explicit FavoritesTree(TOrganizeFavoritesDialog& dialog, QWidget* parent)
      : QTreeWidget(parent), dialog_(dialog) {
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setRootIsDecorated(false);
    setSortingEnabled(false);
  }

 protected:
  // Works out the two rows and leaves the move to MoveRow instead of the base class. The action
  // becomes IgnoreAction because the view removes the dragged row by itself after a drag that ends
  // as a move, on top of MoveRow's own take and insert. A drop below the rows has no target and
  // passes -1.
  void dropEvent(QDropEvent* event) override {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    const int dragged = indexOfTopLevelItem(currentItem());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (dragged >= 0)
      dialog_.MoveRow(dragged, target == nullptr ? -1 : indexOfTopLevelItem(target));
  }

 private:
  TOrganizeFavoritesDialog& dialog_;
};

bool DefaultConfirm(const QString& message, const QString& okCaption, bool warning) {
  TaskDialog dialog;
  dialog.SetMessage(message).SetOkCaption(okCaption);
  if (warning) dialog.SetIcon(TaskDialog::Warning).SetCancelDefault(1);
  return dialog.Execute();
}

}  // namespace

TOrganizeFavoritesDialog::TOrganizeFavoritesDialog(QWidget* owner, ShortcutManager& shortcuts)
    : ModalDialog(owner), shortcuts_(shortcuts) {
  setObjectName(QStringLiteral("OrganizeFavoritesDialog"));
  setWindowTitle(tr("Organize Favorites"));
  SetHelpKeyword(QStringLiteral("organize-favorites-dialog"));
  confirm = DefaultConfirm;
  askShortcut = [this](const QString& description, ShortCut start, ShortCut& result) {
    return ShowEditShortcutDialog(
        this, description, start, [this](ShortCut key) { return shortcuts_.CheckShortcut(key); },
        result);
  };
  FavoritesList = new FavoritesTree(*this, this);
  FavoritesList->setHeaderLabels({tr("Item"), tr("Shortcut"), tr("Starts Group")});
  FavoritesList->header()->setSectionsMovable(false);
  // The items take the room; the shortcut and the group mark fit their headers and values.
  FavoritesList->header()->setStretchLastSection(false);
  FavoritesList->header()->setSectionResizeMode(kTitleColumn, QHeaderView::Stretch);
  for (int column : {kShortcutColumn, kGroupColumn})
    FavoritesList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  auto* label = new QLabel(tr("&Favorites:"), this);
  label->setBuddy(FavoritesList);
  OkButton = new QPushButton(tr("Close"), this);
  OkButton->setDefault(true);
  GoButton = new QPushButton(tr("&Go"), this);
  DeleteButton = new QPushButton(tr("&Delete"), this);
  DeleteAllButton = new QPushButton(tr("Delete &All"), this);
  ShortcutButton = new QPushButton(tr("&Shortcut.."), this);
  for (QPushButton* button : {GoButton, DeleteButton, DeleteAllButton, ShortcutButton})
    button->setEnabled(false);
  auto* side = new QVBoxLayout;
  for (QPushButton* button : {OkButton, GoButton, DeleteButton, DeleteAllButton, ShortcutButton})
    side->addWidget(button);
  side->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(FavoritesList);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(body);

  connect(FavoritesList, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(FavoritesList, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int column) {
            RowDoubleClicked(FavoritesList->indexOfTopLevelItem(item), column);
          });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(GoButton, &QPushButton::clicked, this, [this] { done(kModalGo); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteFocused(); });
  connect(DeleteAllButton, &QPushButton::clicked, this, [this] { DeleteAll(); });
  connect(ShortcutButton, &QPushButton::clicked, this, [this] { EditShortcut(); });
}

void TOrganizeFavoritesDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  UpdateButtons();
}

// The visible title can be a caption, so the link is kept under kLinkRole, where GetRows and
// GetFocusedLink read it. An empty caption leaves the link itself as the title.
void TOrganizeFavoritesDialog::AddRow(const Row& row) {
  auto* item = new QTreeWidgetItem(FavoritesList);
  const QString caption = GetFavoriteCaption(row.link, 0);
  item->setText(kTitleColumn, caption.isEmpty() ? row.link : caption);
  item->setData(kTitleColumn, kLinkRole, row.link);
  item->setText(kShortcutColumn, row.shortcutText);
  item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) &
                 ~Qt::ItemIsDropEnabled);
  item->setCheckState(kGroupColumn, row.startsGroup ? Qt::Checked : Qt::Unchecked);
  UpdateButtons();
}

std::vector<TOrganizeFavoritesDialog::Row> TOrganizeFavoritesDialog::GetRows() const {
  std::vector<Row> rows;
  for (int i = 0; i < FavoritesList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = FavoritesList->topLevelItem(i);
    rows.push_back({item->data(kTitleColumn, kLinkRole).toString(), item->text(kShortcutColumn),
                    item->checkState(kGroupColumn) == Qt::Checked});
  }
  return rows;
}

QString TOrganizeFavoritesDialog::GetFocusedLink() const {
  const QTreeWidgetItem* item = FavoritesList->currentItem();
  return item == nullptr ? QString() : item->data(kTitleColumn, kLinkRole).toString();
}

// "Delete All" depends on there being rows, not on the focus, so AddRow and Changed call this too:
// the current-row signal alone does not cover a row being added.
void TOrganizeFavoritesDialog::UpdateButtons() {
  const bool focused = FavoritesList->currentItem() != nullptr;
  GoButton->setEnabled(focused);
  ShortcutButton->setEnabled(focused);
  DeleteButton->setEnabled(focused);
  DeleteAllButton->setEnabled(FavoritesList->topLevelItemCount() > 0);
}

void TOrganizeFavoritesDialog::Changed() {
  UpdateButtons();
  if (onChange) onChange(*this);
}

void TOrganizeFavoritesDialog::DeleteFocused() {
  QTreeWidgetItem* item = FavoritesList->currentItem();
  if (item == nullptr) return;
  if (!confirm(
          FormatText(LoadResString(Reconst::DeleteFavoriteQuestion), {item->text(kTitleColumn)}),
          LoadResString(Reconst::DeleteFavoriteButtonCaption), false))
    return;
  // The focused row can lie outside the selection; it is added only if missing, as no item may be
  // deleted twice. The list is a copy, and each item takes itself out of the tree when destroyed.
  QList<QTreeWidgetItem*> doomed = FavoritesList->selectedItems();
  if (!doomed.contains(item)) doomed << item;
  qDeleteAll(doomed);
  Changed();
}

void TOrganizeFavoritesDialog::DeleteAll() {
  if (!confirm(LoadResString(Reconst::DeleteAllFavoritesQuestion),
               LoadResString(Reconst::DeleteAllFavoritesButtonCaption), true))
    return;
  FavoritesList->clear();
  Changed();
}

// An empty answer clears the row's key. Any other key is first released by the manager and by the
// row that holds it, which is found by comparing texts, so row texts have to be in
// FormatShortcutText's form.
void TOrganizeFavoritesDialog::EditShortcut() {
  QTreeWidgetItem* item = FavoritesList->currentItem();
  if (item == nullptr) return;
  ShortCut key;
  if (!askShortcut(FormatText(LoadResString(Reconst::EditFavoriteShortcutCaption),
                              {item->text(kTitleColumn)}),
                   ParseShortcutText(item->text(kShortcutColumn)), key))
    return;
  if (!key.IsNone()) {
    shortcuts_.RemoveShortcut(key);
    const QString text = FormatShortcutText(key);
    for (int i = 0; i < FavoritesList->topLevelItemCount(); ++i) {
      QTreeWidgetItem* other = FavoritesList->topLevelItem(i);
      if (other->text(kShortcutColumn) == text) {
        // This comes before the focused row is written: with the key set there first, the search
        // could stop at that row and empty it. If the user enters the row's own key again, it is
        // cleared here and set back below.
        other->setText(kShortcutColumn, QString());
        break;
      }
    }
    item->setText(kShortcutColumn, text);
  } else {
    item->setText(kShortcutColumn, QString());
  }
  Changed();
}

void TOrganizeFavoritesDialog::MoveRow(int dragged, int target) {
  const int count = FavoritesList->topLevelItemCount();
  if (dragged < 0 || dragged >= count || dragged == target) return;
  QTreeWidgetItem* item = FavoritesList->takeTopLevelItem(dragged);
  // Over the last row or below every row: to the end.
  if (target == count - 1 || target < 0) {
    FavoritesList->addTopLevelItem(item);
  } else {
    // Taking the row out moves the later rows up by one. Of four rows, dragging 0 onto 2 leaves
    // the target at index 1, so 2 - 1 puts the row right before it. Dragging 3 onto 1 leaves the
    // target at 1, which is where the row goes.
    FavoritesList->insertTopLevelItem(target > dragged ? target - 1 : target, item);
  }
  FavoritesList->setCurrentItem(item);
}

// EditShortcut works on the current row, not on the row given here; a double click has already
// made the two the same. The button's state stands for some row having the focus.
void TOrganizeFavoritesDialog::RowDoubleClicked(int row, int column) {
  if (row < 0 || column == kGroupColumn || !ShortcutButton->isEnabled()) return;
  EditShortcut();
}

namespace {

// Rebuilds the favourites in row order, so a move needs no bookkeeping of its own. Begin and end
// hold the clearing and the adding together as one update.
void WriteBack(const TOrganizeFavoritesDialog& dialog, AppFavorites& favorites) {
  favorites.BeginUpdate();
  favorites.Clear();
  for (const TOrganizeFavoritesDialog::Row& row : dialog.GetRows())
    favorites.Add(AppFavorite(
        row.link, row.shortcutText.isEmpty() ? ShortCut() : ParseShortcutText(row.shortcutText),
        row.startsGroup));
  favorites.EndUpdate();
}

}  // namespace

int ShowOrganizeFavoritesDialog(QWidget* owner, ShortcutManager& shortcuts, AppFavorites& favorites,
                                QString& goLink) {
  TOrganizeFavoritesDialog dialog(owner, shortcuts);
  for (int i = 0; i < favorites.GetCount(); ++i) {
    const AppFavorite& favorite = favorites.GetAt(i);
    // A favourite left out here has no row, so the next write-back leaves it out of the favourites
    // as well.
    if (!IsValidAppLink(favorite.GetLink())) continue;
    dialog.AddRow(
        {favorite.GetLink(), FormatShortcutText(favorite.GetShortcut()), favorite.StartsGroup()});
  }
  dialog.onChange = [&favorites](TOrganizeFavoritesDialog& changed) {
    WriteBack(changed, favorites);
  };
  const int result = dialog.exec();
  // Runs whatever the result is, so moves and check marks are kept however the dialog was closed.
  // The dialog object still exists after exec(), which lets the focused link be read below.
  WriteBack(dialog, favorites);
  goLink = result == kModalGo ? dialog.GetFocusedLink() : QString();
  return result;
}

}  // namespace Kestrin

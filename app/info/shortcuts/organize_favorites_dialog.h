// The modal list in which the user reorders, deletes, groups and gives keys to the favourites,
// and from which one favourite is opened ("&Go"). The dialog edits only its own rows; the change
// callback (after every deletion and key change) and the caller's rebuild after closing carry
// them into the favourites.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <vector>

#include "commands/modal_dialog.h"
#include "platform/shortcut.h"

namespace Kestrin {

class AppFavorites;
class ShortcutManager;

inline constexpr int kModalGo = 6;

class TOrganizeFavoritesDialog final : public ModalDialog {
 public:
  struct Row {
    QString link;
    QString shortcutText;
    bool startsGroup = false;
  };

  TOrganizeFavoritesDialog(QWidget* owner, ShortcutManager& shortcuts);

  void AddRow(const Row& row);
  std::vector<Row> GetRows() const;
  // The focused row's link; empty without one.
  QString GetFocusedLink() const;
  void UpdateButtons();
  void DeleteFocused();
  void DeleteAll();
  void EditShortcut();
  // The drop rules: over a row with a next one, before it; over the last row or no row, to the end.
  void MoveRow(int dragged, int target);
  // A double click outside "Starts Group" edits the key.
  void RowDoubleClicked(int row, int column);

  std::function<void(TOrganizeFavoritesDialog&)> onChange;
  // The task dialog's answer and the edit-shortcut dialog; tests put their own in place.
  std::function<bool(const QString& message, const QString& okCaption, bool warning)> confirm;
  std::function<bool(const QString& description, ShortCut start, ShortCut& result)> askShortcut;

  QTreeWidget* FavoritesList;
  QPushButton* OkButton;
  QPushButton* GoButton;
  QPushButton* DeleteButton;
  QPushButton* DeleteAllButton;
  QPushButton* ShortcutButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Changed();

  ShortcutManager& shortcuts_;
};

// The whole run for the favourites command: one row per favourite whose link is a valid app
// link, every change written back in one batched update, and once more after closing. Returns
// the modal result (kModalGo for "&Go", with the focused link in goLink).
int ShowOrganizeFavoritesDialog(QWidget* owner, ShortcutManager& shortcuts, AppFavorites& favorites,
                                QString& goLink);

}  // namespace Kestrin

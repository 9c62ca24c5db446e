// The modal dialog in which the user picks a note's state icon ("statey"): a list of the
// catalogue's eight categories, a grid of the pictures of the chosen one, and a search box that
// shows the stateys whose name or keywords have a word starting with the typed text. The statey
// number is the picture's index in the image list given. The opener sets SelectedStatey before
// showing (0 for none) and reads it after OK; a search that finds nothing leaves it as it was.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "widgets/base_form.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace Kestrin {

class ImageList;
class StateyGridModel;

struct StateyEntry {
  int index = 0;
  QString name;
};

// What the dialog reads of the statey catalogue.
class StateyCatalogue {
 public:
  virtual ~StateyCatalogue() = default;
  virtual QString GetCategoryName(int category) const = 0;
  // The category's stateys in the catalogue's order.
  virtual std::vector<StateyEntry> GetCategory(int category) const = 0;
  // Category by category in the catalogue's order.
  virtual std::vector<StateyEntry> Find(const QString& text) const = 0;
  // 0 for a number the catalogue does not hold.
  virtual int GetCategoryOf(int statey) const = 0;
  virtual int GetIndexInCategory(int statey) const = 0;
};

// The library's catalogue.
const StateyCatalogue& GetStateyCatalogue();

inline constexpr int kStateyGridColumns = 12;
inline constexpr int kStateyCategoryCount = 8;

// Rows of a grid of the count: there is always one more than full rows need.
int StateyGridRowCount(int count);

class TStateImagesDialog : public BaseDialog {
 public:
  // The pictures are borrowed, indexed by statey number; so is the catalogue.
  TStateImagesDialog(QWidget* owner, const ImageList* images,
                     const StateyCatalogue& catalogue = GetStateyCatalogue());
  ~TStateImagesDialog() override;

  int SelectedStatey = 0;

  // The category whose row is selected; 0 during a search.
  int GetShownCategory() const;
  bool IsSearching() const { return searchMode_; }
  // The statey of the grid's cell; 0 for a cell beyond the shown stateys.
  int GetStateyAt(int row, int column) const;

  QLineEdit* SearchEdit;
  QAction* SearchGlyph;
  QAction* ClearButton;
  QLabel* CategoryLabel;
  QListWidget* CategoriesList;
  QLabel* StateyLabel;
  QTableView* StatesGrid;
  QPushButton* ApplyButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void FillCategories();
  void SelectFirstCategoryIfNone();
  void RefreshGrid();
  void SelectCellOfIndex(int index);
  void ShowStatey(int statey);
  void UpdateSelectedStatey();
  void CategoriesListClick();
  void SearchEditChange(const QString& text);
  const std::vector<StateyEntry>& ShownList() const;

  const ImageList* images_;
  const StateyCatalogue& catalogue_;
  StateyGridModel* model_;
  bool searchMode_ = false;
  int savedStatey_ = 0;
  std::vector<StateyEntry> categoryItems_;
  std::vector<StateyEntry> searchResults_;
};

// The dialog over the owner with the preset chosen: true after OK with a statey, which goes to
// state; false, and state left alone, otherwise.
bool ChooseStateyInDialog(QWidget* owner, const ImageList& images, int preset, int& state);

}  // namespace Kestrin

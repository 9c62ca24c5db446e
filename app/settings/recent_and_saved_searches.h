// The drop-down of a search or filter box: a group of saved entries, a group of recent ones, a
// star on each entry that moves it between the groups, and a link-styled row that saves the
// text now in the box. Choosing an entry puts it into the box and runs the search. The owner
// makes a new list each time the drop-down is about to open; the lists shown are the settings'
// own, so what changes here is seen by the next drop-down and saved with the settings.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "widgets/base_form.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Kestrin {

class ImageList;
class PopupEdit;
class UnicodeStringRecentList;

// The four texts of one kind of box, in this order.
struct RecentAndSavedSearchesTexts {
  QString saveRowFormat;  // "%s" takes the box's text
  QString emptyRecent;
  QString recentHeader;
  QString savedHeader;
};
RecentAndSavedSearchesTexts GetSearchTexts();
RecentAndSavedSearchesTexts GetFilterTexts();

enum RecentAndSavedSearchesRowKind : int {
  kSearchEntryRow = 0,
  kSavedHeaderRow = 1,
  kRecentHeaderRow = 2,
  kEmptyRecentRow = 3,
  kSaveRow = 4,
};

inline constexpr int kSearchTextColumn = 0;
inline constexpr int kSearchStarColumn = 1;

class RecentAndSavedSearchesList : public QObject {
 public:
  // Borrows everything. The text box is the one searched (for the main search box, the popup
  // edit itself); the saved list is kept sorted, letter case ignored.
  RecentAndSavedSearchesList(PopupEdit* popupEdit, QLineEdit* textBox, const ImageList& images,
                             UnicodeStringRecentList& recent, QStringList& saved,
                             RecentAndSavedSearchesTexts texts, ScaleFactor scale);
  ~RecentAndSavedSearchesList() override;

  void Refresh();
  // Puts the trimmed text into the box and, after the current event, closes the drop-down and
  // runs the search (Enter in the box).
  void Choose(const QString& text);
  void Save(const QString& text);
  void Unsave(const QString& text);
  // After the current event: closes the drop-down and focuses the popup edit, no search.
  void ClosePopup();

  QTreeWidget* GetTreeList() const { return tree_; }
  static RecentAndSavedSearchesRowKind GetRowKind(const QTreeWidgetItem* row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CanSaveCurrentText() const;
  void AddSavedGroup();
  void AddRecentGroup();
  QTreeWidgetItem* AddRow(RecentAndSavedSearchesRowKind kind, const QString& text, int star);
  // Saves a recent entry, unsaves a saved one.
  void Toggle(const QTreeWidgetItem* row);
  static QString EntryText(const QTreeWidgetItem* row);
  void MouseUp(QTreeWidgetItem* row, int column, Qt::MouseButton button);
  void KeyDown(int key);

  QTreeWidget* tree_;
  // Compared with, never called: the filter still sees the viewport while the list goes away.
  QObject* viewport_ = nullptr;
  // The popup window owns the list and may have deleted it first.
  QPointer<QTreeWidget> ownedTree_;
  PopupEdit* popupEdit_;
  QLineEdit* textBox_;
  const ImageList& images_;
  UnicodeStringRecentList& recent_;
  QStringList& saved_;
  RecentAndSavedSearchesTexts texts_;
  ScaleFactor scale_;
};

}  // namespace Kestrin

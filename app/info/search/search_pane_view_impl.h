// The search pane over the main window's controls: the toolbar's search box, the docked pane with
// its own box, scope box, grouping button and result list, and the count, skipped and info
// lines. The result list shows one top-level row per group (keyed by the group key, so two
// sections of the same title in two notebooks stay apart) with its results under it, sorted by
// their sort keys once a batch of results is complete.
#pragma once

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <unordered_map>
#include <vector>

#include "info/search/search_pane_view.h"
#include "platform/tree_list.h"
#include "widgets/popup_edit.h"

namespace Kestrin {

// The controls the main window hands over; the window owns them. Null entries are left alone.
struct SearchPaneControls {
  QDockWidget* dockSite = nullptr;
  QWidget* splitter = nullptr;
  QLineEdit* searchEdit = nullptr;
  // The "Search" action of the toolbar; Enter in the toolbar box searches only while it is
  // enabled.
  QAction* searchAction = nullptr;
  // The scope items in it are the window's; the view only presses the current one.
  QMenu* searchPopup = nullptr;
  QPushButton* searchButton = nullptr;
  QLineEdit* paneSearchEdit = nullptr;
  // Drops the recent and saved searches down under the pane's box (Down in that box).
  PopupEdit* searchPopupEdit = nullptr;
  QComboBox* scopeEdit = nullptr;
  QToolButton* groupButton = nullptr;
  QWidget* listParent = nullptr;
  QLabel* countLabel = nullptr;
  QLabel* skippedImage = nullptr;
  QLabel* skippedLabel = nullptr;
  QLabel* infoPanel = nullptr;
  std::vector<QPixmap> sectionImages;
  // Indexed by the note state plus the state images' offset.
  std::vector<QPixmap> stateImages;
  double scale = 1.0;
  QMenu* resultPopup = nullptr;
};

class SearchPaneViewImpl final : public QObject, public SearchPaneView {
 public:
  explicit SearchPaneViewImpl(SearchPaneControls controls);
  ~SearchPaneViewImpl() override;

  bool IsPaneVisible() const override;
  void SetPaneVisible(bool visible) override;
  DIP GetPaneSize() const override;
  void SetPaneSize(DIP size) override;
  void SetListener(SearchPaneViewEventListener* listener) override { listener_ = listener; }
  QString GetSearchText() const override;
  void SetSearchText(const QString& text) override;
  void FocusSearchBox() override;
  void FocusSearchBoxAtEnd() override;
  void SetSearchHint(const QString& text) override;
  int GetScope() const override { return scope_; }
  void SetScope(int scope) override;
  int GetPaneScope() const override;
  void SetPaneScope(int scope) override;
  int GetGrouping() const override { return grouping_; }
  void SetGrouping(int grouping) override;
  void ShowUpdatedColumn(bool shown) override;
  void SortDescending(bool descending) override { descending_ = descending; }
  void ShowDetails(bool shown) override;
  bool HasResults() const override { return tree_.GetFirstNode() != nullptr || !results_.empty(); }
  bool HasSelectedResult() const override;
  void SelectNextResult() override;
  void SelectPreviousResult() override;
  QString GetSelectedResultLink() const override;
  QString GetSelectedResultTitle() const override;
  void MakeSelectedResultVisible() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void ClearResults() override;
  void AddResult(SearchResultNoteProperties result) override;
  int RemoveResults(unsigned sessionId) override;
  bool IsInfoPanelVisible() const override;
  void SetInfoPanelVisible(bool visible) override;
  void SetInfoText(const QString& text) override;
  void SetCountVisible(bool visible) override;
  void SetCountText(const QString& text) override;
  void ShowSkippedLine(bool shown) override;
  void SetSkippedText(const QString& text, const QString& hint) override;

  TreeList& GetList() { return tree_; }
  TreeListView* GetListView() const { return view_; }
  // The rows are measured again: their looks or the pane's width changed.
  void RemeasureRows();
  bool IsGroupNode(const TreeListNode* node) const;
  // The result a row shows; null for group rows.
  const SearchResultNoteProperties* ResultOf(const TreeListNode* node) const;
  // The excerpt a result row shows with details, made when first asked; empty for group rows.
  QString ExcerptOf(const TreeListNode* node);
  // A result row's link, made when first asked; empty for group rows.
  QString LinkOf(const TreeListNode* node) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Group {
    SearchResultGroupProperties properties;
    std::vector<int> results;
  };
  struct Row {
    bool group;
    int index;
  };
  void Rebuild();
  void OpenNode(TreeListNode* node);
  bool HandleSearchEditKey(QKeyEvent* event);
  bool HandlePaneEditKey(QKeyEvent* event);
  // Tag drags over the pane's box and the result list; false for anything else.
  bool HandleTagDrag(QObject* watched, QEvent* event);
  void UpdateClearButton();
  void ListClicked(QMouseEvent* event);
  void ListContextMenu(QContextMenuEvent* event);
  QString CellHtml(const TreeListNode* node, const TreeList::CellStyle& style);
  QString CellText(const TreeListNode* node, const TreeListColumn* column);
  void ConnectControls();
  const QString& ExcerptAt(int index);
  const QString& LinkAt(int index) const;
  int Scaled(int length) const { return qRound(length * controls_.scale); }

  SearchPaneControls controls_;
  SearchPaneViewEventListener* listener_ = nullptr;
  TreeList tree_;
  TreeListView* view_ = nullptr;
  // Compared in the filter, never asked there: the view sends events on as it is destroyed, when
  // it is no longer a tree view.
  QWidget* viewport_ = nullptr;
  QPointer<TreeListView> listGuard_;
  QPointer<QLineEdit> searchEditGuard_;
  QPointer<QLineEdit> paneEditGuard_;
  QAction* clearButton_ = nullptr;
  // Mutable for the links, which the const queries make at their first read.
  mutable std::vector<SearchResultNoteProperties> results_;
  std::vector<Group> groups_;
  std::unordered_map<QString, int> groupIndex_;
  std::unordered_map<const TreeListNode*, Row> rows_;
  int scope_ = 0;
  int grouping_ = 0;
  int updateCount_ = 0;
  bool descending_ = false;
  bool showDetails_ = true;
  bool showUpdated_ = false;
  bool skippedShown_ = false;
  bool settingText_ = false;
};

// Made by the main window before the presenter, which it outlives.
std::unique_ptr<SearchPaneViewImpl> CreateSearchPaneView(SearchPaneControls controls);

}  // namespace Kestrin

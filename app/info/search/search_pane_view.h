// The global search pane as its presenter sees it: the records of one result and its group, the
// events the pane's controls report, and what the presenter asks of the controls. The view holds
// no search logic; it reports to exactly one listener.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "base/dip.h"

namespace Kestrin {

struct SearchResultGroupProperties {
  QString caption;
  // Results with the same key share one group.
  QString key;
  QString sortKey;
  // A section colour code; unset for a group without colour.
  std::optional<int> color;
};

// Makes the excerpts of one notebook's results when the list first shows them: a search may
// find thousands of notes, of which the list shows a few.
class SearchExcerptSource {
 public:
  virtual ~SearchExcerptSource() = default;
  // Empty when the note has none, or can no longer be asked.
  virtual QString MakeExcerpt(const QString& noteLink) = 0;
};

// Makes the links of one notebook's results when they are first read: making thousands of links
// costs more than finding their notes. A link depends on nothing that can close.
class SearchLinkSource {
 public:
  virtual ~SearchLinkSource() = default;
  // The link of the result the source numbered item.
  virtual QString MakeLink(int item) const = 0;
};

struct SearchResultNoteProperties {
  QString title;
  int stateImage = 0;
  // Local time; invalid unless the grouping is by date.
  QDateTime updated;
  QString sortKey;
  // The note's app link; when a link source is set, made by it for linkItem once first read.
  QString link;
  std::shared_ptr<const SearchLinkSource> linkSource;
  int linkItem = 0;
  QString excerpt;
  // When set, the excerpt is made by it once it is first needed.
  std::shared_ptr<SearchExcerptSource> excerptSource;
  // The open notebook's session the result came from; 0 for a file searched on disk.
  unsigned sessionId = 0;
  // Notebook name, section groups and section title joined by " » ".
  QString location;
  SearchResultGroupProperties group;
};

class SearchPaneViewEventListener {
 public:
  virtual ~SearchPaneViewEventListener() = default;
  virtual void PaneShown() = 0;
  virtual void PaneHidden() = 0;
  virtual void CloseRequested() = 0;
  virtual void SearchRequested() = 0;
  virtual void LeaveRequested() = 0;
  virtual void ClearRequested() = 0;
  virtual void ScopeChanged(int scope) = 0;
  virtual void ResultPopup(const QString& link, const QString& title) = 0;
  virtual void OpenRequested(const QString& link, bool ctrlHeld) = 0;
  virtual void TagsDroppedOnSearchBox(const QStringList& tagPaths) = 0;
  virtual void TagsDroppedOnResultList(const QStringList& tagPaths) = 0;
};

class SearchPaneView {
 public:
  virtual ~SearchPaneView() = default;
  virtual bool IsPaneVisible() const = 0;
  // Tells the listener only when the visibility changes.
  virtual void SetPaneVisible(bool visible) = 0;
  virtual DIP GetPaneSize() const = 0;
  virtual void SetPaneSize(DIP size) = 0;

  virtual void SetListener(SearchPaneViewEventListener* listener) = 0;
  // Trimmed, line breaks normalized.
  virtual QString GetSearchText() const = 0;
  virtual void SetSearchText(const QString& text) = 0;
  // The pane's box while the pane shows, else the toolbar's box.
  virtual void FocusSearchBox() = 0;
  virtual void FocusSearchBoxAtEnd() = 0;
  virtual void SetSearchHint(const QString& text) = 0;
  virtual int GetScope() const = 0;
  virtual void SetScope(int scope) = 0;
  // 0 when the scope box has no selection.
  virtual int GetPaneScope() const = 0;
  virtual void SetPaneScope(int scope) = 0;
  virtual int GetGrouping() const = 0;
  virtual void SetGrouping(int grouping) = 0;
  virtual void ShowUpdatedColumn(bool shown) = 0;
  virtual void SortDescending(bool descending) = 0;
  virtual void ShowDetails(bool shown) = 0;
  virtual bool HasResults() const = 0;
  virtual bool HasSelectedResult() const = 0;
  // Moves to the next or previous result, across groups, and reports it to be opened.
  virtual void SelectNextResult() = 0;
  virtual void SelectPreviousResult() = 0;
  virtual QString GetSelectedResultLink() const = 0;
  virtual QString GetSelectedResultTitle() const = 0;
  virtual void MakeSelectedResultVisible() = 0;
  virtual void BeginUpdate() = 0;
  // Focuses the first row, expands every group and scrolls to the top.
  virtual void EndUpdate() = 0;
  virtual void ClearResults() = 0;
  // Taken by value: a search hands over thousands of them.
  virtual void AddResult(SearchResultNoteProperties result) = 0;
  // Drops the results of the notebook's session without making their excerpts; answers how many
  // went.
  virtual int RemoveResults(unsigned sessionId) = 0;
  virtual bool IsInfoPanelVisible() const = 0;
  virtual void SetInfoPanelVisible(bool visible) = 0;
  virtual void SetInfoText(const QString& text) = 0;
  virtual void SetCountVisible(bool visible) = 0;
  virtual void SetCountText(const QString& text) = 0;
  virtual void ShowSkippedLine(bool shown) = 0;
  virtual void SetSkippedText(const QString& text, const QString& hint) = 0;
};

}  // namespace Kestrin

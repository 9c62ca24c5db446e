// The global search pane of one main window as the Window commands drive it. The pane's own
// layer implements it over its presenter and view; a window without the pane answers null, and
// the commands that need it are then disabled.
#pragma once

#include <QString>
#include <set>

namespace Kestrin {

class WindowSearch {
 public:
  virtual ~WindowSearch() = default;
  virtual QString GetSearchText() = 0;
  virtual void SetSearchText(const QString& text) = 0;
  // The pane lists at least one result; a result row has the focus.
  virtual bool HasResults() = 0;
  virtual bool HasFocusedResult() = 0;
  // Stores scope and grouping in the settings.
  virtual void StartSearch(const QString& text, int scope, int grouping) = 0;
  virtual void ReloadResult() = 0;
  virtual void SelectNextResult() = 0;
  virtual void SelectPreviousResult() = 0;
  // Flags 1 and 2 together open the result in a new window.
  virtual void OpenResult(const QString& link, const std::set<int>& flags) = 0;
};

}  // namespace Kestrin

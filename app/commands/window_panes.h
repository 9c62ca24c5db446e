// A main window's panes as the commands of later layers reach them: each pane's presenter and
// view, the search as the Window commands drive it, and the find-and-replace dialog. A window
// answers null for those it has not made.
#pragma once

#include "commands/main_window_role.h"

namespace Kestrin {

class BacklinksPopupView;
class NoteAttributesPanePresenter;
class NoteAttributesPaneView;
class NotebooksBarPresenter;
class NotebooksPanePresenter;
class NotebooksPaneView;
class NotebooksPopupPresenter;
class NotebooksPopupView;
class SearchPanePresenter;
class SearchPaneView;
class SectionsBarPresenter;
class TagsPanePresenter;
class WindowSearch;

class WindowPanes : public virtual MainWindowRole {
 public:
  virtual SectionsBarPresenter* GetSectionsBarPresenter() { return nullptr; }
  virtual NotebooksBarPresenter* GetNotebooksBarPresenter() { return nullptr; }
  virtual NotebooksPanePresenter* GetNotebooksPanePresenter() { return nullptr; }
  virtual NotebooksPaneView* GetNotebooksPaneView() { return nullptr; }
  virtual QWidget* GetNotebooksPopup() { return nullptr; }
  virtual NotebooksPopupPresenter* GetNotebooksPopupPresenter() { return nullptr; }
  virtual NotebooksPopupView* GetNotebooksPopupView() { return nullptr; }
  virtual NoteAttributesPanePresenter* GetAttributesPanePresenter() { return nullptr; }
  virtual NoteAttributesPaneView* GetAttributesPaneView() { return nullptr; }
  virtual QWidget* GetBacklinksPopup() { return nullptr; }
  virtual BacklinksPopupView* GetBacklinksPopupView() { return nullptr; }
  virtual SearchPanePresenter* GetSearchPanePresenter() { return nullptr; }
  virtual SearchPaneView* GetSearchPaneView() { return nullptr; }
  virtual TagsPanePresenter* GetTagsPanePresenter() { return nullptr; }
  // The search pane as the Window commands drive it; null while the window has none.
  virtual WindowSearch* GetWindowSearch() { return nullptr; }
  // The window's find-and-replace dialog, made on first use.
  virtual QWidget* GetFindReplaceDialog() { return nullptr; }
  // Null when it was never made or was closed.
  virtual QWidget* FindFindReplaceDialog() { return nullptr; }
};

}  // namespace Kestrin

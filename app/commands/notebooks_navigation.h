// The notebooks pane, the notebooks popup and the notebooks bar as the main window and the
// window commands reach them: the views' interfaces and the operations of the presenters that
// others call. The panes layer implements them and the main window hands them out (MainCore);
// a window without them answers null. Ids are core session ids (0 for none) and view ids.
#pragma once

#include <QPoint>
#include <QString>

#include "api/uuid.h"
#include "base/fragment.h"
#include "platform/color.h"
#include "sessions/core_session.h"

namespace Kestrin {

class NotebooksPaneViewEventListener : public ResizableFragmentEventListener {
 public:
  virtual ~NotebooksPaneViewEventListener() = default;
  virtual void OnTogglePane() {}
  virtual void OnWidthChanged(int /*width*/) {}
  virtual void OnNotebookCollapsed(SessionId /*id*/) {}
  virtual void OnNotebookExpanded(SessionId /*id*/) {}
  virtual void OnClosePane() {}
  virtual void OnNotebookSelected(SessionId /*id*/) {}
  virtual void OnNotebookDropped(SessionId /*id*/, unsigned /*newIndex*/) {}
  virtual void OnSectionSelected(int /*viewId*/) {}
  virtual void OnSectionDoubleClicked(int /*viewId*/) {}
  virtual void OnSectionDroppedAfter(int /*draggedViewId*/, int /*targetViewId*/,
                                     SessionId /*targetSessionId*/) {}
  virtual void OnSectionDroppedBefore(int /*draggedViewId*/, int /*targetViewId*/,
                                      SessionId /*targetSessionId*/) {}
  virtual bool IsActiveSection(int /*viewId*/) { return false; }
};

// The tree of the open notebooks with their section groups and sections. Every operation that
// names a node does nothing (or answers false or 0) when there is none.
class NotebooksPaneView : public ResizableFragment {
 public:
  virtual void SetEventListener(NotebooksPaneViewEventListener* listener) = 0;
  virtual void RefreshColors() = 0;
  virtual void SetWidth(int width) = 0;
  // The selected notebook, or the notebook of a selected top-level section or group.
  virtual SessionId GetSelectedNotebookId() = 0;
  // Neither reports the selection.
  virtual void SelectNotebook(SessionId id) = 0;
  virtual void SelectSection(int viewId) = 0;
  // The notebook after the given one, else the one before; reported as the user's choice.
  virtual void SelectNeighbourNotebook(SessionId id) = 0;
  virtual void MoveNotebook(SessionId id, unsigned index) = 0;
  virtual bool IsNotebookAt(const QPoint& point) = 0;
  virtual bool IsSectionAt(const QPoint& point) = 0;
  virtual void SetNotebookTitle(SessionId id, const QString& title) = 0;
  virtual void SetNotebookHint(SessionId id, const QString& hint) = 0;
  virtual void SetNotebookColor(SessionId id, Color color, int colorCode) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool HasSection(int viewId) = 0;
  virtual void AddNotebook(SessionId id, const QString& title, const KestrinCore::Uuid& rootGroupId,
                           const QString& hint, Color color, int colorCode) = 0;
  // Placed under the notebook (its root group) or the group of parentGroupId; nothing without it.
  virtual void AddSectionGroup(SessionId id, const KestrinCore::Uuid& groupId, const QString& title,
                               const KestrinCore::Uuid& parentGroupId) = 0;
  virtual void AddSection(SessionId id, int viewId, const QString& title,
                          const KestrinCore::Uuid& parentGroupId, const QString& hint, Color color,
                          int colorCode) = 0;
  virtual void UpdateSection(int viewId, const QString& title, Color color, int colorCode) = 0;
  virtual void MoveSection(int viewId, unsigned index) = 0;
  virtual void RemoveNotebook(SessionId id) = 0;
  virtual void RemoveSection(int viewId) = 0;
  virtual void ClearNotebook(SessionId id) = 0;
  virtual bool IsNotebookExpanded(SessionId id) = 0;
  virtual void SetNotebookExpanded(SessionId id, bool expanded) = 0;
};

class NotebooksPopupViewEventListener {
 public:
  virtual ~NotebooksPopupViewEventListener() = default;
  virtual void OnPinPane() {}
  virtual void OnNotebookChosen(SessionId /*id*/) {}
};

// The borderless list of the open notebooks that drops down below the notebook button.
class NotebooksPopupView {
 public:
  virtual ~NotebooksPopupView() = default;
  virtual void SetEventListener(NotebooksPopupViewEventListener* listener) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual void AddNotebook(SessionId id, const QString& title, const QString& hint,
                           int colorCode) = 0;
  virtual bool IsVisible() const = 0;
  // At the screen point, moved back inside the screen's available area; never activated.
  virtual void Show(int x, int y) = 0;
  virtual void Hide() = 0;
  virtual void ScrollToNotebook(SessionId id) = 0;
  virtual SessionId GetSelectedNotebookId() = 0;
  virtual void SelectNotebook(SessionId id) = 0;
  virtual void MoveNotebook(SessionId id, unsigned index) = 0;
  virtual bool IsNodeAt(const QPoint& point) = 0;
};

class NotebooksPanePresenter {
 public:
  virtual ~NotebooksPanePresenter() = default;
};

class NotebooksPopupPresenter {
 public:
  virtual ~NotebooksPopupPresenter() = default;
  // Refills the list from the open notebooks, selects the active one and shows the popup.
  virtual void ShowNotebooksPopup(int x, int y) = 0;
};

// The bar of views in single-section mode ("DisableMultiSections"): one tab per notebook.
class NotebooksBarPresenter {
 public:
  virtual ~NotebooksBarPresenter() = default;
  virtual void Rebuild() = 0;
  // Only with an active view; both wrap round at the ends.
  virtual void SelectPreviousNotebook() = 0;
  virtual void SelectNextNotebook() = 0;
};

}  // namespace Kestrin

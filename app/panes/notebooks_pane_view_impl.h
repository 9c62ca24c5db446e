// The notebooks pane's tree over the program's tree-list control: top-level notebook rows with
// their section groups and sections, each row carrying its NotebookInfoData, SectionGroupInfoData
// or SectionInfoData. It reports clicks, keys, expansion and drops to its listener, decides which
// drags it takes and where they may land, and colours the rows from the skin. Notes dragged from
// a note list (of any main window) are never dropped here: held over a row for 750 ms they open
// that row's notebook or section. The main window owns the controls; the view owns its timer and
// drop line.
#pragma once

#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "commands/notebooks_navigation.h"
#include "platform/tree_list.h"

class QMimeData;

namespace Kestrin {

class SimpleDragFeedbackPainter;

// Image numbers of the notebook list's pictures: 17 notebook colours (16 is none), then 17
// section colours, then the group.
inline constexpr int kSectionImageOffset = 17;
inline constexpr int kSectionGroupImage = 34;
// Row heights in design pixels.
inline constexpr int kNotebookRowHeight = 26;
inline constexpr int kSectionRowHeight = 20;
inline constexpr int kNotebookTitleFontPixels = 14;
// How long dragged notes rest on a row before it opens.
inline constexpr int kNotesHoverActivationMs = 750;
// The payload of a drag of the pane's own rows.
inline constexpr const char* kNotebookNodeMimeType = "application/x-kestrin-notebooks-pane-node";

// The top-level row of a notebook, null when there is none.
TreeListNode* FindNotebookNode(const TreeList& tree, SessionId id);
// Moves a row among its siblings to the index it is asked for (the older trees' arithmetic: a
// row moved down goes before the row after the target).
void MoveNodeAmongSiblings(TreeListNode* node, unsigned index);

class NotebooksPaneViewImpl final : public QObject, public NotebooksPaneView {
 public:
  // What a drag over the tree gets: accepted or not, and as a move (same parent) or a copy.
  struct DragOverResult {
    bool accepted = false;
    bool copy = false;
  };

  // The controls are the main window's; the view sets the tree's images and hooks.
  NotebooksPaneViewImpl(QToolButton* closeButton, QWidget* header, QWidget* panel, TreeList* tree,
                        TreeListView* treeView, QSplitter* splitter, double scale);
  ~NotebooksPaneViewImpl() override;

  // ResizableFragment.
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;

  void SetEventListener(NotebooksPaneViewEventListener* listener) override { listener_ = listener; }
  void RefreshColors() override;
  void SetWidth(int width) override;
  SessionId GetSelectedNotebookId() override;
  void SelectNotebook(SessionId id) override;
  void SelectSection(int viewId) override;
  void SelectNeighbourNotebook(SessionId id) override;
  void MoveNotebook(SessionId id, unsigned index) override;
  bool IsNotebookAt(const QPoint& point) override;
  bool IsSectionAt(const QPoint& point) override;
  void SetNotebookTitle(SessionId id, const QString& title) override;
  void SetNotebookHint(SessionId id, const QString& hint) override;
  void SetNotebookColor(SessionId id, Color color, int colorCode) override;
  void BeginUpdate() override { tree_->BeginUpdate(); }
  void EndUpdate() override { tree_->EndUpdate(); }
  bool HasSection(int viewId) override { return FindSection(viewId) != nullptr; }
  void AddNotebook(SessionId id, const QString& title, const KestrinCore::Uuid& rootGroupId,
                   const QString& hint, Color color, int colorCode) override;
  void AddSectionGroup(SessionId id, const KestrinCore::Uuid& groupId, const QString& title,
                       const KestrinCore::Uuid& parentGroupId) override;
  void AddSection(SessionId id, int viewId, const QString& title,
                  const KestrinCore::Uuid& parentGroupId, const QString& hint, Color color,
                  int colorCode) override;
  void UpdateSection(int viewId, const QString& title, Color color, int colorCode) override;
  void MoveSection(int viewId, unsigned index) override;
  void RemoveNotebook(SessionId id) override;
  void RemoveSection(int viewId) override;
  void ClearNotebook(SessionId id) override;
  bool IsNotebookExpanded(SessionId id) override;
  void SetNotebookExpanded(SessionId id, bool expanded) override;

  // The drag rules at a point of the tree's viewport: dragged is the pane's own row being
  // dragged, null for dragged notes (notes true) or anything else.
  DragOverResult DragOver(TreeListNode* dragged, bool notes, const QPoint& point);
  // A drop at a point of the viewport; the dragged row moves at once only among its siblings.
  void Drop(TreeListNode* dragged, bool notes, const QPoint& point);
  // The drag left the tree or ended.
  void EndDrag();
  // What the hover timer does when it fires: opens the row under the mouse cursor.
  void ActivateHoveredNode();

  TreeList* GetTree() const { return tree_; }
  TreeListView* GetTreeView() const { return treeView_; }
  QTimer& GetHoverTimer() { return hoverTimer_; }
  TreeListNode* GetDropHighlightNode() const { return dropHighlight_; }
  TreeListNode* FindNotebook(SessionId id) const;
  TreeListNode* FindSection(int viewId) const;
  // The row's looks as painted: the background and text colours.
  bool IsHighlighted(const TreeListNode* node);
  QColor GetNodeBackground(const TreeListNode* node);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TreeListNode* FindParent(SessionId id, const KestrinCore::Uuid& groupId) const;
  TreeListNode* NodeAt(const QPoint& point) const;
  void SelectSilently(TreeListNode* node);
  void ReportSelection();
  void OnExpandedChanged(TreeListNode* node);
  void StartDrag(TreeListNode* node);
  void UpdateHint(const QPoint& point);
  int Scaled(int pixels) const;

  QPointer<QToolButton> closeButton_;
  QPointer<QWidget> header_;
  QPointer<QWidget> panel_;
  TreeList* tree_;
  QPointer<TreeListView> treeView_;
  QPointer<QSplitter> splitter_;
  double scale_;
  NotebooksPaneViewEventListener* listener_ = nullptr;
  QTimer hoverTimer_;
  std::unique_ptr<SimpleDragFeedbackPainter> dropLine_;
  bool collapseAfterExpand_ = false;
  bool dragOverInProgress_ = false;
  bool silent_ = false;
  TreeListNode* dropHighlight_ = nullptr;
  TreeListNode* hotNode_ = nullptr;
  TreeListNode* dragNode_ = nullptr;
  TreeListNode* pressNode_ = nullptr;
  QPoint pressPoint_;
  QString hint_;
};

}  // namespace Kestrin

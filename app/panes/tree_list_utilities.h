// Helpers over the tree-list control shared by every pane and dialog that lists notes, tags,
// perspectives, states or rules: focus and selection questions, walks and counts, inserting,
// moving and deleting rows at named places, choosing the row that takes the focus when the
// selected rows go away, and the feedback painted while something is dragged over a list.
// None keeps state between calls except the two painters.
#pragma once

#include <QColor>
#include <QRect>
#include <functional>
#include <vector>

#include "platform/tree_list.h"
#include "sessions/node_insert_position.h"
#include "sessions/note_tree_rows.h"

namespace Kestrin {

// Selection and focus. A selected row is in the selection list; the focused row is apart.
bool IsSingleFocusedSelection(const TreeList& tree);
bool HasFocusedSelection(const TreeList& tree);
// The selected row with the lowest (highest) absolute index; the focused row (maybe null)
// without a selection.
TreeListNode* GetFirstSelectedNode(const TreeList& tree);
TreeListNode* GetLastSelectedNode(const TreeList& tree);
// Selects every row of the list, then fires one selection event; the list must not be empty.
void SelectNodes(const std::vector<TreeListNode*>& nodes);
// Without a focused row, focuses and selects the first top-level row.
void EnsureFocusedNode(TreeList& tree);
void ClearFocusOfEmptyTreeList(TreeList& tree);
// Opens the focused cell's editor and selects all its text.
bool ShowEditorSelectingAll(TreeList& tree);
// Closes an open in-place editor of the control's views, keeping what was typed.
void HideEditor(TreeList& tree);

// Membership, counting and walking; tree order is the order of GetNext over every row.
bool IsNodeReachable(const TreeList& tree, const TreeListNode* node);
// The rows of nodes the tree still holds, in the given order, duplicates kept. The pointers may
// dangle: they are compared, never followed, until found among the tree's rows.
std::vector<TreeListNode*> FilterContainedNodes(const TreeList& tree,
                                                const std::vector<TreeListNode*>& nodes);
bool HasNestedNodes(const TreeList& tree);
int GetAllNodeCount(const TreeList& tree);
int GetVisibleNodeCount(const TreeList& tree);
int GetVisibleSiblingIndex(const TreeListNode* node);
TreeListNode* GetLastNode(const TreeList& tree);
int GetVisibleColumnCount(const TreeList& tree);

// Geometry and scrolling, over the control's first view (empty without one).
QRect GetNodeCellRect(const TreeListNode* node);
void CollapseChildren(TreeListNode* node);
// The control draws horizontal lines between rows only when a pane asks for them.
bool HasHorizontalGridLines(const TreeList& tree);
void SetHorizontalGridLines(TreeList& tree, bool shown);

// Structure changes. InsertNode gives null for a code outside the enumeration; MoveNode with
// LastSibling or such a code leaves the row where it is.
TreeListNode* InsertNode(TreeList& tree, TreeListNode* node, NodeInsertPosition position);
// Reads the children of the row that a row put at the position goes under, if still unread.
// An edit calls it before the notebook holds the note there: read afterwards, the branch would
// bring the note's row along, and the edit's own row would be a second one.
void ReadBranchBeforeInsert(TreeListNode* node, NodeInsertPosition position);
void MoveNode(TreeList& tree, TreeListNode* node, TreeListNode* target,
              NodeInsertPosition position);
// Deletes the selected rows in one update bracket, and a group row whose last child went; rows
// under a row deleted earlier in the same call went with it and are passed over.
void DeleteSelectedNodes(TreeList& tree, bool clearFocus);

// The choosers of the row that takes the focus when the selected rows go away are those of
// sessions/note_tree_rows.h, which also holds IsRootNode and IsFocusedNodeSelected.

// Drag feedback painted over a view: the mark is drawn in the view's paint pass, and the band of
// the mark before is repainted (without erasing) when the mark moves. A null node resets the
// band. The invalidation goes to the view unless a test hands in its own recorder.
class DragFeedbackPainter {
 public:
  using Invalidator = std::function<void(const QRect& viewportRect)>;
  DragFeedbackPainter(TreeListView* view, QColor color, double scaleFactor);
  virtual ~DragFeedbackPainter();
  DragFeedbackPainter(const DragFeedbackPainter&) = delete;
  DragFeedbackPainter& operator=(const DragFeedbackPainter&) = delete;

  void SetInvalidator(Invalidator invalidator) { invalidate_ = std::move(invalidator); }
  const QRect& GetMarkRect() const { return mark_; }

 protected:
  int Scaled(int pixels) const;
  void Invalidate(const QRect& rect) const;
  // Replaces the stored band, repainting the old one when it differs.
  void Store(const QRect& band);
  virtual void Draw(QPainter& painter) const = 0;

  TreeListView* view_;
  QColor color_;
  double scaleFactor_;
  QRect mark_;

 private:
  Invalidator invalidate_;
};

// A line between rows, above or below the row under the mouse.
class SimpleDragFeedbackPainter : public DragFeedbackPainter {
 public:
  using DragFeedbackPainter::DragFeedbackPainter;
  void Paint(const TreeListNode* node, int x, int y);

 protected:
  void Draw(QPainter& painter) const override;

 private:
  int lineY_ = -1;
  int lineLeft_ = 0;
};

// A frame around the row under the mouse.
class NestedDragFeedbackPainter : public DragFeedbackPainter {
 public:
  using DragFeedbackPainter::DragFeedbackPainter;
  void Paint(const TreeListNode* node);

 protected:
  void Draw(QPainter& painter) const override;

 private:
  QRect frame_;
};

}  // namespace Kestrin

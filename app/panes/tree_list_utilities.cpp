/*
 * Answers questions about a tree list's rows and changes its selection, structure and open editor,
 * and paints the mark that follows a drag. The free functions work directly on the tree or row
 * they are given, and those that touch many rows do so inside one update bracket. The two painters
 * share a base that hooks into the view's paint pass: a Paint call works out the geometry and
 * stores a band, and the hook later draws from the stored values.
 */
#include "panes/tree_list_utilities.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "sessions/node_data.h"

namespace Kestrin {

namespace {

// Up to this many rows a linear search of the tree per row beats sorting.
constexpr size_t kLinearFilterLimit = 16;

}  // namespace

// Focus and selection are separate, so one selected row is not enough: it must also be the focused
// one. The count is tested first so that entry 0 exists when it is read.
bool IsSingleFocusedSelection(const TreeList& tree) {
  return tree.GetSelectionCount() == 1 && tree.GetSelection(0) == tree.GetFocusedNode();
}

bool HasFocusedSelection(const TreeList& tree) {
  return tree.GetSelectionCount() > 0 && IsFocusedNodeSelected(tree);
}

TreeListNode* GetFirstSelectedNode(const TreeList& tree) {
  return tree.GetSelectionCount() > 0 ? tree.GetFirstSelected() : tree.GetFocusedNode();
}

TreeListNode* GetLastSelectedNode(const TreeList& tree) {
  return tree.GetSelectionCount() > 0 ? tree.GetLastSelected() : tree.GetFocusedNode();
}

// The bracket is opened on the first row's tree, so all rows must belong to that tree.
void SelectNodes(const std::vector<TreeListNode*>& nodes) {
  if (nodes.empty()) return;
  TreeList* tree = nodes.front()->GetTreeList();
  tree->BeginUpdate();
  for (TreeListNode* node : nodes) node->SetSelected(true);
  tree->EndUpdate();
}

// An existing focused row is left alone, even when it is not selected.
void EnsureFocusedNode(TreeList& tree) {
  if (tree.GetFocusedNode() || tree.GetTopCount() == 0) return;
  TreeListNode* first = tree.GetFirstNode();
  first->SetFocused(true);
  first->SetSelected(true);
}

void ClearFocusOfEmptyTreeList(TreeList& tree) {
  if (tree.GetTopCount() == 0 && tree.GetFocusedNode()) tree.SetFocusedNode(nullptr);
}

bool ShowEditorSelectingAll(TreeList& tree) {
  TreeListView* view = tree.GetView();
  if (!view || !view->ShowEdit()) return false;
  QWidget* editor = view->GetEditor();
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->selectAll();
  } else if (editor) {
    // Other editor types are asked by method name; the result is ignored, so the function still
    // reports true when the editor has no such method.
    QMetaObject::invokeMethod(editor, "selectAll");
  }
  return true;
}

void HideEditor(TreeList& tree) {
  TreeListView* view = tree.GetView();
  QWidget* editor = view ? view->GetEditor() : nullptr;
  if (!editor) return;
  // The commit must come before the close, while the editor still holds the typed text. NoHint
  // closes it without moving on to edit another cell.
  QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(
      view, "closeEditor", Q_ARG(QWidget*, editor),
      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// Compares addresses only and never follows the given pointer, so it may point to a row that is
// already gone.
bool IsNodeReachable(const TreeList& tree, const TreeListNode* node) {
  if (!node) return false;
  for (const TreeListNode* row = tree.GetFirstNode(); row; row = row->GetNext()) {
    if (row == node) return true;
  }
  return false;
}

std::vector<TreeListNode*> FilterContainedNodes(const TreeList& tree,
                                                const std::vector<TreeListNode*>& nodes) {
  std::vector<TreeListNode*> result;
  if (nodes.empty() || tree.GetTopCount() == 0) return result;
  if (nodes.size() <= kLinearFilterLimit) {
    for (TreeListNode* node : nodes) {
      if (ContainsNode(tree, node)) result.push_back(node);
    }
    return result;
  }
  // For long lists, one pass over the tree with binary searches replaces a tree search per row.
  // std::less is used because it gives a total order even for unrelated pointers, which the plain
  // operator does not promise.
  std::vector<TreeListNode*> sorted = nodes;
  std::sort(sorted.begin(), sorted.end(), std::less<TreeListNode*>());
  std::vector<TreeListNode*> found;
  const int count = tree.GetAbsoluteCount();
  for (int i = 0; i < count; ++i) {
    TreeListNode* row = tree.GetAbsoluteItem(i);
    if (std::binary_search(sorted.begin(), sorted.end(), row, std::less<TreeListNode*>())) {
      found.push_back(row);
    }
  }
  // Rows were found in tree order, so they need sorting by address before they can be searched.
  // Walking the input last restores the caller's order and keeps its duplicates.
  std::sort(found.begin(), found.end(), std::less<TreeListNode*>());
  for (TreeListNode* node : nodes) {
    if (std::binary_search(found.begin(), found.end(), node, std::less<TreeListNode*>())) {
      result.push_back(node);
    }
  }
  return result;
}

// Looking at top-level rows is enough, since a nested row at any depth has a top-level ancestor
// with children.
bool HasNestedNodes(const TreeList& tree) {
  for (const TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling()) {
    if (node->HasChildren()) return true;
  }
  return false;
}

int GetAllNodeCount(const TreeList& tree) {
  return tree.GetTopCount() == 0 ? 0 : tree.GetAbsoluteCount();
}

int GetVisibleNodeCount(const TreeList& tree) {
  int count = 0;
  for (const TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
    if (node->IsVisible()) ++count;
  }
  return count;
}

// Position among the visible siblings, or the plain index for a row without a parent. With five
// siblings of which the second is hidden, the row at index 3 gives 2.
int GetVisibleSiblingIndex(const TreeListNode* node) {
  const TreeListNode* parent = node->GetParent();
  if (!parent) return node->GetIndex();
  int visibleBefore = 0;
  bool allVisible = true;
  for (int i = 0; i < parent->GetCount(); ++i) {
    const TreeListNode* sibling = parent->GetItem(i);
    if (!sibling->IsVisible()) {
      allVisible = false;
    } else if (i < node->GetIndex()) {
      ++visibleBefore;
    }
  }
  return allVisible ? node->GetIndex() : visibleBefore;
}

TreeListNode* GetLastNode(const TreeList& tree) { return tree.GetLastNode(); }

int GetVisibleColumnCount(const TreeList& tree) {
  int count = 0;
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    if (tree.GetColumn(i)->IsVisible()) ++count;
  }
  return count;
}

QRect GetNodeCellRect(const TreeListNode* node) {
  if (!node) return QRect();
  const TreeListView* view = node->GetTreeList()->GetView();
  return view ? view->GetCellRect(node) : QRect();
}

// Collapses the direct children and leaves the row itself as it was.
void CollapseChildren(TreeListNode* node) {
  if (!node) return;
  TreeList* tree = node->GetTreeList();
  tree->BeginUpdate();
  for (int i = 0; i < node->GetCount(); ++i) node->GetItem(i)->Collapse(true);
  tree->EndUpdate();
}

bool HasHorizontalGridLines(const TreeList& tree) { return tree.HasHorizontalGridLines(); }

void SetHorizontalGridLines(TreeList& tree, bool shown) { tree.SetHorizontalGridLines(shown); }

TreeListNode* InsertNode(TreeList&, TreeListNode* node, NodeInsertPosition position) {
  if (!node) return nullptr;
  TreeListNode* parent = node->GetParent();
  switch (position) {
    case NodeInsertPosition::Before:
      // Inserting at the row's own index pushes that row down: before a row at index 2, the new
      // row becomes 2 and the old one 3.
      return parent ? parent->InsertChild(node->GetIndex()) : nullptr;
    case NodeInsertPosition::After:
      if (node->GetNextSibling()) return parent->InsertChild(node->GetIndex() + 1);
      return parent ? parent->AddChild() : nullptr;
    case NodeInsertPosition::LastSibling:
      return parent ? parent->AddChild() : nullptr;
    case NodeInsertPosition::FirstChild:
      return node->AddChildFirst();
    case NodeInsertPosition::LastChild:
      return node->AddChild();
  }
  return nullptr;
}

void ReadBranchBeforeInsert(TreeListNode* node, NodeInsertPosition position) {
  if (!node) return;
  const bool under =
      position == NodeInsertPosition::FirstChild || position == NodeInsertPosition::LastChild;
  TreeListNode* parent = under ? node : node->GetParent();
  // The count is discarded on purpose; the call is made because asking for it reads the children.
  if (parent) parent->GetCount();
}

void MoveNode(TreeList&, TreeListNode* node, TreeListNode* target, NodeInsertPosition position) {
  if (!node || !target || node == target) return;
  TreeListNode* parent = target->GetParent();
  switch (position) {
    case NodeInsertPosition::Before: {
      if (!parent) return;
      // Counted after the row left its place when both share the parent.
      int index = target->GetIndex();
      // Taking the row out shifts later siblings up by one. Among A B C D, moving A before D
      // starts from index 3 and becomes 2, giving B C A D; without the step A would land after D.
      if (node->GetParent() == parent && node->GetIndex() < index) --index;
      node->MoveTo(parent, index);
      return;
    }
    case NodeInsertPosition::After: {
      if (!parent) return;
      int index = target->GetIndex() + 1;
      // The same correction: moving A after C in A B C D gives 3, then 2, and again B C A D.
      if (node->GetParent() == parent && node->GetIndex() < index) --index;
      node->MoveTo(parent, index);
      return;
    }
    case NodeInsertPosition::FirstChild:
      node->MoveTo(target, 0);
      return;
    case NodeInsertPosition::LastChild:
      node->MoveTo(target, target->GetCount());
      return;
    case NodeInsertPosition::LastSibling:
      return;
  }
}

// The selection is copied first, because deleting rows changes it. An exception closes the update
// bracket before it is passed on, so the tree is not left in update mode.
void DeleteSelectedNodes(TreeList& tree, bool clearFocus) {
  tree.BeginUpdate();
  try {
    const std::vector<TreeListNode*> selected = tree.GetSelections();
    // A deleted row takes its subtree along; later entries of that subtree must not be
    // touched again, so every freed row is remembered by address before it goes.
    std::unordered_set<const TreeListNode*> deleted;
    for (TreeListNode* node : selected) {
      if (deleted.count(node)) continue;
      TreeListNode* parent = node->GetParent();
      // GetNext visits a row's descendants directly after it, so the walk ends at the first row
      // that is not below the deleted one.
      for (TreeListNode* row = node; row; row = row->GetNext()) {
        if (row != node && !row->HasAsParent(node)) break;
        deleted.insert(row);
      }
      node->Delete();
      // The parent is checked after the deletion, when its child count is current. Its address is
      // recorded too, as the emptied group row may itself come later in the selection.
      if (parent && !parent->IsRoot() && IsGroupNode(parent) && !parent->HasChildren()) {
        deleted.insert(parent);
        parent->Delete();
      }
    }
    if (clearFocus) tree.SetFocusedNode(nullptr);
  } catch (...) {
    tree.EndUpdate();
    throw;
  }
  tree.EndUpdate();
}

// Drag feedback.

DragFeedbackPainter::DragFeedbackPainter(TreeListView* view, QColor color, double scaleFactor)
    : view_(view), color_(color), scaleFactor_(scaleFactor) {
  // The hook captures this painter, so the destructor has to remove it. The view must not be null
  // here and must outlive the painter.
  view_->SetPaintHook([this](QPainter& painter) {
    if (!mark_.isNull()) Draw(painter);
  });
}

DragFeedbackPainter::~DragFeedbackPainter() {
  if (view_) view_->SetPaintHook(nullptr);
}

// Rounds to the nearest pixel, halves away from zero: 3 at a factor of 1.5 is 4.5 and gives 5.
int DragFeedbackPainter::Scaled(int pixels) const {
  return static_cast<int>(std::lround(pixels * scaleFactor_));
}

void DragFeedbackPainter::Invalidate(const QRect& rect) const {
  if (rect.isNull()) return;
  if (invalidate_) {
    invalidate_(rect);
  } else {
    view_->InvalidateRect(rect);
  }
}

// An unchanged band returns early, so mouse moves that leave the mark in place cause no repaint.
// The old band goes through the replaceable invalidator, while the new one is always sent to the
// view.
void DragFeedbackPainter::Store(const QRect& band) {
  if (band == mark_) return;
  Invalidate(mark_);
  mark_ = band;
  // The new mark shows at the view's next paint of its band.
  view_->InvalidateRect(band);
}

void SimpleDragFeedbackPainter::Paint(const TreeListNode* node, int, int y) {
  if (!node) {
    mark_ = QRect();
    lineY_ = -1;
    return;
  }
  QRect cell = GetNodeCellRect(node);
  cell.setLeft(view_->viewport()->rect().left());
  if (node->GetTreeList()->HasHorizontalGridLines()) cell.setBottom(cell.bottom() - 1);
  const int middle = cell.top() + cell.height() / 2;
  // The lower half of the row puts the line below it, the upper half above. For a row at top 40
  // with height 20 the middle is 50, so y 49 gives a line at 40 and y 50 one at 60.
  lineY_ = y >= middle ? cell.top() + cell.height() : cell.top();
  lineLeft_ = cell.left();
  const int width = view_->viewport()->width();
  // The band is wider than the line so that its repaint covers the whole stroke. At factor 1 a
  // line at 60 gets the band from 57 to 63.
  const QRect band(QPoint(cell.left() - Scaled(2), lineY_ - Scaled(3)),
                   QPoint(width, lineY_ - Scaled(3) + Scaled(6)));
  Store(band);
}

void SimpleDragFeedbackPainter::Draw(QPainter& painter) const {
  painter.setPen(QPen(color_, Scaled(1)));
  painter.drawLine(lineLeft_, lineY_, view_->viewport()->width(), lineY_);
}

void NestedDragFeedbackPainter::Paint(const TreeListNode* node) {
  if (!node) {
    mark_ = QRect();
    return;
  }
  QRect cell = GetNodeCellRect(node);
  // drawRect puts its right edge one pixel beyond the rectangle, so the cell stops short of the
  // viewport's edge. In a 300-pixel viewport at factor 1, right is 298 and the stroke falls on
  // 299, the last column.
  const int right = view_->viewport()->rect().right() - Scaled(1);
  cell.setRight(right);
  if (node->GetTreeList()->HasHorizontalGridLines()) cell.setBottom(cell.bottom() - 1);
  frame_ = cell;
  // Reaches past the frame on each side, so that erasing the old mark also removes its outline.
  const QRect band(QPoint(cell.left() - Scaled(2), cell.top() - Scaled(2)),
                   QPoint(cell.right() + Scaled(1), cell.bottom() + Scaled(2)));
  Store(band);
}

void NestedDragFeedbackPainter::Draw(QPainter& painter) const {
  painter.setPen(QPen(color_, Scaled(1)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame_);
}

}  // namespace Kestrin

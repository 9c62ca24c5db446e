/*
 * Walks the rows of a tree list in one of four ways: every note row, the selected branches with
 * what lies under them, the selected siblings, or the selection list by index. First begins a walk
 * through Start and Next continues it through Advance; these keep the current row, the first row
 * and a position counted from 1, from which progress and outline numbers are worked out. Counts
 * are taken at the first request and kept, so they don't follow later changes to the rows or the
 * selection.
 */
#include "sessions/node_iterator.h"

#include <QStringList>

#include "sessions/node_data.h"

namespace Kestrin {
namespace {

QString Component(int number) { return QString::number(number) + QLatin1Char('.'); }

QString SiblingNumber(const TreeListNode* node) {
  return node ? Component(node->GetIndex() + 1) : QString();
}

// The first selected note row among a row and its following siblings.
TreeListNode* FirstSelectedNoteSibling(TreeListNode* node) {
  for (; node; node = node->GetNextSibling()) {
    if (node->IsSelected() && IsNoteNode(node)) return node;
  }
  return nullptr;
}

}  // namespace

int CountSelectedNoteRows(const TreeList& tree) {
  int count = 0;
  for (const TreeListNode* node : tree.GetSelections()) {
    if (IsNoteNode(node)) ++count;
  }
  return count;
}

// AbstractNodeIterator

int AbstractNodeIterator::GetProgress() {
  const int count = GetCount();
  // The third of 8 rows gives 3 * 100 / 8 = 37, rounded down; an empty walk would otherwise divide
  // by zero.
  return count == 0 ? 0 : position_ * 100 / count;
}

QString AbstractNodeIterator::GetOutlineNumber() const {
  QString number;
  // Climbing from the row to the top, each number goes in front: the third child of the second top
  // row gives "3." and then "2.3.".
  for (const TreeListNode* node = current_; node && !node->IsRoot(); node = node->GetParent()) {
    number.prepend(Component(node->GetIndex() + 1));
  }
  return number;
}

QString AbstractNodeIterator::GetRelativeOutlineNumber() const {
  if (!current_ || !first_) return QString();
  const int firstLevel = first_->GetLevel();
  // A first row without siblings gets no number of its own. With siblings, the second child of a
  // first row numbered 1 is "1.2."; without them it is just "2.".
  const bool onlyChild = first_->GetParent()->GetCount() == 1;
  QString number;
  for (const TreeListNode* node = current_;
       node && !node->IsRoot() && node->GetLevel() >= firstLevel; node = node->GetParent()) {
    if (node->GetLevel() == firstLevel) {
      if (!onlyChild) number.prepend(Component(GetTopLevelNumber(node) + 1));
    } else {
      number.prepend(Component(node->GetIndex() + 1));
    }
  }
  return number;
}

bool AbstractNodeIterator::HasNoteRows() const {
  const int top = tree_->GetTopCount();
  // Two or more top rows count as note rows without a look at them, while a single one must be a
  // note or have children. True is therefore no proof of a note, and the walks still test the row
  // they start from.
  if (top > 1) return true;
  if (top == 0) return false;
  const TreeListNode* only = tree_->GetFirstNode();
  return IsNoteNode(only) || only->HasChildren();
}

TreeListNode* AbstractNodeIterator::Start(TreeListNode* node) {
  current_ = node;
  first_ = node;
  position_ = node ? 1 : 0;
  return node;
}

TreeListNode* AbstractNodeIterator::Advance(TreeListNode* node) {
  current_ = node;
  if (node) ++position_;
  return node;
}

// AllNodesIterator

TreeListNode* AllNodesIterator::First() {
  if (!HasNoteRows()) return Start(nullptr);
  TreeListNode* node = tree_->GetFirstNode();
  while (node && !IsNoteNode(node)) node = node->GetNext();
  return Start(node);
}

TreeListNode* AllNodesIterator::Next() {
  TreeListNode* node = current_ ? current_->GetNext() : nullptr;
  while (node && !IsNoteNode(node)) node = node->GetNext();
  return Advance(node);
}

int AllNodesIterator::GetCount() {
  if (count_ < 0) {
    count_ = 0;
    for (const TreeListNode* node = tree_->GetFirstNode(); node; node = node->GetNext()) {
      if (IsNoteNode(node)) ++count_;
    }
  }
  return count_;
}

int AllNodesIterator::GetLevel() const { return current_ ? current_->GetLevel() : 0; }

bool AllNodesIterator::HasChildren() const { return current_ && current_->HasChildren(); }

QString AllNodesIterator::GetRelativeOutlineNumber() const { return SiblingNumber(current_); }

int AllNodesIterator::GetTopLevelNumber(const TreeListNode* node) const { return node->GetIndex(); }

// SelectedBranchesNodeIterator

SelectedBranchesNodeIterator::SelectedBranchesNodeIterator(TreeList* tree)
    : AbstractNodeIterator(tree) {
  // The walk ends after the last selected branch: the last selected row without a selected
  // ancestor, since a selected row inside a selected branch ends nothing.
  const TreeListNode* last = nullptr;
  for (const TreeListNode* node : tree->GetSelections()) {
    bool nested = false;
    for (const TreeListNode* up = node->GetParent(); up && !nested; up = up->GetParent()) {
      nested = up->IsSelected();
    }
    if (!nested && (!last || node->GetAbsoluteIndex() > last->GetAbsoluteIndex())) last = node;
  }
  // The first row after the last branch is its next sibling or, failing that, that of the nearest
  // ancestor with one: if the branch is the final child of B, the walk stops at the row after B.
  // With no such row it runs to the end of the tree.
  for (const TreeListNode* node = last; node && !node->IsRoot(); node = node->GetParent()) {
    if (TreeListNode* sibling = node->GetNextSibling()) {
      stop_ = sibling;
      break;
    }
  }
}

TreeListNode* SelectedBranchesNodeIterator::StartRow() const {
  if (!HasNoteRows() || tree_->GetSelectionCount() == 0) return nullptr;
  return FirstSelectedNoteSibling(tree_->GetFirstSelected());
}

// Rows below the top row's level are given whether selected or not, as part of a selected branch.
// With siblings A and C selected and B between them not, the walk gives A, A's descendants, then
// C; B and its descendants are jumped over in one step.
TreeListNode* SelectedBranchesNodeIterator::NextRow(const TreeListNode* top,
                                                    const TreeListNode* node) const {
  TreeListNode* row = node->GetNext();
  // An unselected row at the top row's level (or above it) goes with everything under it.
  while (row && row != stop_ && row->GetLevel() <= top->GetLevel() && !row->IsSelected()) {
    row = row->GetLastDescendant()->GetNext();
  }
  return row == stop_ ? nullptr : row;
}

TreeListNode* SelectedBranchesNodeIterator::First() {
  top_ = StartRow();
  return Start(top_);
}

TreeListNode* SelectedBranchesNodeIterator::Next() {
  return Advance(current_ && top_ ? NextRow(top_, current_) : nullptr);
}

int SelectedBranchesNodeIterator::GetCount() {
  if (count_ < 0) {
    count_ = 0;
    const TreeListNode* top = StartRow();
    for (const TreeListNode* node = top; node; node = NextRow(top, node)) ++count_;
  }
  return count_;
}

int SelectedBranchesNodeIterator::GetLevel() const {
  return current_ && top_ ? current_->GetLevel() - top_->GetLevel() : 0;
}

bool SelectedBranchesNodeIterator::HasChildren() const {
  return current_ && current_->HasChildren();
}

int SelectedBranchesNodeIterator::GetTopLevelNumber(const TreeListNode* node) const {
  int number = 0;
  for (const TreeListNode* sibling = node->GetPrevSibling(); sibling;
       sibling = sibling->GetPrevSibling()) {
    // Only selected siblings count, so the numbers have no gaps: with A and C selected out of A, B
    // and C, C gets 1 here and "2." in the outline number.
    if (sibling->IsSelected()) ++number;
  }
  return number;
}

// SelectedNodesIterator

TreeListNode* SelectedNodesIterator::First() {
  if (!HasNoteRows() || tree_->GetSelectionCount() == 0) return Start(nullptr);
  // The walk stays among the first selected row and its following siblings; selected rows under
  // other parents are not given.
  TreeListNode* node = FirstSelectedNoteSibling(tree_->GetFirstSelected());
  return node ? Start(node) : nullptr;
}

TreeListNode* SelectedNodesIterator::Next() {
  // Once every selected row was given, no sibling walk can find another: in a list of a
  // hundred thousand rows with one selected, that walk ran at every command-state update.
  if (!current_ || position_ >= tree_->GetSelectionCount()) return nullptr;
  TreeListNode* node = FirstSelectedNoteSibling(current_->GetNextSibling());
  // Leaving without Advance keeps current_ on the last row given, so the outline numbers still
  // describe that row.
  if (!node) return nullptr;
  return Advance(node);
}

int SelectedNodesIterator::GetCount() {
  if (count_ < 0) count_ = tree_->GetTopCount() == 0 ? 0 : CountSelectedNoteRows(*tree_);
  return count_;
}

QString SelectedNodesIterator::GetRelativeOutlineNumber() const { return SiblingNumber(current_); }

int SelectedNodesIterator::GetTopLevelNumber(const TreeListNode* node) const {
  return node->GetIndex();
}

// SelectedNodesFastIterator

TreeListNode* SelectedNodesFastIterator::First() {
  current_ = nullptr;
  // Goes through the selection list by index instead of searching siblings, so rows come in that
  // list's order and from any level.
  index_ = 0;
  if (!HasNoteRows() || tree_->GetSelectionCount() == 0) return Start(nullptr);
  const int count = tree_->GetSelectionCount();
  while (index_ < count && !IsNoteNode(tree_->GetSelection(index_))) ++index_;
  return index_ < count ? Start(tree_->GetSelection(index_)) : nullptr;
}

TreeListNode* SelectedNodesFastIterator::Next() {
  const int count = tree_->GetSelectionCount();
  // The index still points at the row given last, so it moves on before the search.
  ++index_;
  while (index_ < count && !IsNoteNode(tree_->GetSelection(index_))) ++index_;
  if (index_ >= count) return nullptr;
  return Advance(tree_->GetSelection(index_));
}

int SelectedNodesFastIterator::GetCount() {
  if (count_ < 0) count_ = tree_->GetTopCount() == 0 ? 0 : CountSelectedNoteRows(*tree_);
  return count_;
}

QString SelectedNodesFastIterator::GetRelativeOutlineNumber() const {
  return SiblingNumber(current_);
}

int SelectedNodesFastIterator::GetTopLevelNumber(const TreeListNode* node) const {
  return node->GetIndex();
}

// A null tree or a kind outside the four gives null, so the caller must test the result before
// use.
std::unique_ptr<NodeIterator> CreateNodeIterator(TreeList* tree, NodeIteratorKind kind) {
  if (!tree) return nullptr;
  switch (kind) {
    case NodeIteratorKind::kAllNodes:
      return std::make_unique<AllNodesIterator>(tree);
    case NodeIteratorKind::kSelectedBranches:
      return std::make_unique<SelectedBranchesNodeIterator>(tree);
    case NodeIteratorKind::kSelectedNodes:
      return std::make_unique<SelectedNodesIterator>(tree);
    case NodeIteratorKind::kSelectionList:
      return std::make_unique<SelectedNodesFastIterator>(tree);
    default:
      return nullptr;
  }
}

}  // namespace Kestrin

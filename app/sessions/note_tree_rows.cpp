/*
 * Finds, checks and reselects rows of a note tree by note id or by row pointer. Searches try the
 * rows near the selection first and walk the tree only when those fail. Row pointers may go stale
 * while the frame commits edits, so RefreshAndReselectNode notes index and id beforehand and lets
 * FindNodeAgain confirm or replace the pointer before it is used again. The choosers work apart
 * from this, walking from the last selected row to one that can take over the selection.
 */
#include "sessions/note_tree_rows.h"

#include <QRect>

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/node_data.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

// A row that carries the id but is not a note row does not match.
bool HoldsNote(const TreeListNode* node, const KestrinCore::Uuid& noteId) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  return node != nullptr && id != nullptr && IsNoteNode(node) && UuidEquals(*id, noteId);
}

// The row shown just above this one when everything is expanded; null above the first row.
TreeListNode* PreviousRow(const TreeListNode* node) {
  // With A holding A1 and A2, followed by its sibling B, the row above B is A2; A1 has no earlier
  // sibling, so the row above it is A.
  if (TreeListNode* sibling = node->GetPrevSibling()) return sibling->GetLastDescendant();
  TreeListNode* parent = node->GetParent();
  return parent != nullptr && !parent->IsRoot() ? parent : nullptr;
}

// The walk stops before the invisible root, so the root's own flags have no say, and the row
// itself is not tested.
bool HasSelectedOrCollapsedAncestor(const TreeListNode* node) {
  for (const TreeListNode* up = node->GetParent(); up != nullptr && !up->IsRoot();
       up = up->GetParent()) {
    if (up->IsSelected() || !up->IsExpanded()) return true;
  }
  return false;
}

}  // namespace

bool IsRootNode(const TreeListNode* node) { return node != nullptr && node->GetLevel() < 0; }

bool TreeHasNoteNodes(const TreeList& tree) {
  if (tree.GetTopCount() > 1) return true;
  const TreeListNode* only = tree.GetFirstNode();
  return only != nullptr && (IsNoteNode(only) || only->HasChildren());
}

TreeListNode* GetSingleSelectedNode(const TreeList& tree) {
  return tree.GetSelectionCount() == 1 ? tree.GetSelection(0) : nullptr;
}

bool IsFocusedNodeSelected(const TreeList& tree) {
  const TreeListNode* focused = tree.GetFocusedNode();
  return focused != nullptr && focused->IsSelected();
}

namespace {

// The selected and focused rows and the selected row's siblings, which an edit touches most.
TreeListNode* FindNodeNearSelection(const TreeList& tree, const KestrinCore::Uuid& noteId) {
  TreeListNode* selected = GetSingleSelectedNode(tree);
  if (HoldsNote(selected, noteId)) return selected;
  if (HoldsNote(tree.GetFocusedNode(), noteId)) return tree.GetFocusedNode();
  // Only direct children of the parent are tried here; deeper rows are left to the callers' wider
  // search.
  if (selected != nullptr && selected->GetParent() != nullptr) {
    const TreeListNode* parent = selected->GetParent();
    for (int i = 0; i < parent->GetCount(); ++i) {
      if (HoldsNote(parent->GetItem(i), noteId)) return parent->GetItem(i);
    }
  }
  return nullptr;
}

}  // namespace

TreeListNode* FindNodeForNote(const TreeList& tree, const KestrinCore::Uuid& noteId) {
  // Without the null test, a note row whose own id is null would count as a match.
  if (noteId.IsNull() || tree.GetTopCount() == 0) return nullptr;
  if (TreeListNode* near = FindNodeNearSelection(tree, noteId)) return near;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    if (HoldsNote(node, noteId)) return node;
  }
  return nullptr;
}

TreeListNode* FindMadeNodeForNote(const TreeList& tree, const KestrinCore::Uuid& noteId) {
  if (noteId.IsNull() || tree.GetTopCount() == 0) return nullptr;
  if (TreeListNode* near = FindNodeNearSelection(tree, noteId)) return near;
  // FindReadRow replaces the GetNext walk of FindNodeForNote; that is the one difference between
  // the two searches.
  return tree.FindReadRow([&noteId](const TreeListNode* row) { return HoldsNote(row, noteId); });
}

TreeListNode* FindNodeAgain(const TreeList& tree, TreeListNode* node, int absoluteIndex,
                            const KestrinCore::Uuid& noteId) {
  // The order matters: both list tests merely compare the pointer, so node may already be deleted,
  // while HoldsNote reads the row and may run only once the list is known to hold it. The cheap
  // index test spares the full scan when the row has not moved. The id test catches another row
  // that now sits at the same address.
  if (node != nullptr &&
      (IsNodeAtAbsoluteIndex(tree, node, absoluteIndex) || ContainsNode(tree, node)) &&
      (noteId.IsNull() || HoldsNote(node, noteId)))
    return node;
  return FindNodeForNote(tree, noteId);
}

TreeListNode* RefreshAndReselectNode(TreeListNode* node, ViewFrameCore& frame) {
  if (node == nullptr) return nullptr;
  TreeList* tree = node->GetTreeList();
  if (tree == nullptr) return nullptr;
  // Index and id must be read before CommitPendingEdits, since the row may be gone afterwards;
  // from then on node is just an address to look for until FindNodeAgain returns.
  const int absoluteIndex = node->GetAbsoluteIndex();
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  const AutoUuid noteId(id != nullptr ? *id : *GetNullUuid());
  frame.CommitPendingEdits();
  node = FindNodeAgain(*tree, node, absoluteIndex, noteId.Get());
  if (node == nullptr) return nullptr;
  if (!(node->IsSelected() && node->IsFocused() && tree->GetSelectionCount() == 1)) {
    // Between clearing and selecting, no row is selected; the update bracket keeps the steps
    // together as one change.
    tree->BeginUpdate();
    tree->ClearSelection();
    node->SetSelected(true);
    node->SetFocused(true);
    tree->EndUpdate();
  }
  MakeNodeVisible(node);
  return node;
}

void SelectNodeAndShowNote(TreeListNode* node, ViewFrameCore& frame) {
  // The reset comes first, so the scheduled display cannot take the note for one already shown.
  // The display is scheduled even when the row was not found again.
  frame.ResetLastShownNote();
  RefreshAndReselectNode(node, frame);
  frame.ScheduleShowNoteText(0);
}

bool ContainsNode(const TreeList& tree, const TreeListNode* node) {
  if (node == nullptr || tree.GetTopCount() == 0) return false;
  const int count = tree.GetAbsoluteCount();
  // Compares addresses without reading the row, which is what lets FindNodeAgain pass a stale
  // pointer. The cost grows with the number of rows.
  for (int i = 0; i < count; ++i) {
    if (tree.GetAbsoluteItem(i) == node) return true;
  }
  return false;
}

bool IsNodeAtAbsoluteIndex(const TreeList& tree, const TreeListNode* node, int index) {
  if (node == nullptr || tree.GetTopCount() == 0) return false;
  if (index < 0 || index >= tree.GetAbsoluteCount()) return false;
  return tree.GetAbsoluteItem(index) == node;
}

// Looks at the visible flags alone: a row under a collapsed but visible parent still counts as
// shown.
bool IsNodeShown(const TreeListNode* node) {
  for (; node != nullptr && !node->IsRoot(); node = node->GetParent()) {
    if (!node->IsVisible()) return false;
  }
  return true;
}

void MakeNodeVisible(TreeListNode* node) {
  if (node == nullptr || !IsNodeShown(node)) return;
  TreeListView* view = node->GetTreeList()->GetView();
  if (view == nullptr) return;
  const QRect bounds = view->viewport()->rect();
  const QRect row = view->GetRowRect(node);
  // QRect's bottom is inclusive: in a viewport 300 pixels high it is 299, so a row from 280 to 299
  // is in view, while one ending at 300 gets scrolled to.
  if (node->AreAncestorsExpanded() && row.isValid() && row.bottom() <= bounds.bottom() &&
      row.top() >= bounds.top()) {
    return;  // already in full view
  }
  view->MakeVisible(node);
}

TreeListNode* UnselectedNodeChooser::Choose() const {
  if (tree_.GetSelectionCount() == 0) return nullptr;
  // The starting point is the last entry of the selection list, whatever its position on screen.
  TreeListNode* last = tree_.GetSelection(tree_.GetSelectionCount() - 1);
  for (TreeListNode* next = last->GetNextSibling(); next != nullptr;
       next = next->GetNextSibling()) {
    if (!next->IsSelected() && Accept(next)) return next;
  }
  for (TreeListNode* previous = PreviousRow(last); previous != nullptr;
       previous = PreviousRow(previous)) {
    // Say B, with child B1, and its next sibling C are selected, C last and with nothing after it.
    // Going up from C, B1 is skipped because its parent B is selected and would take it along, B
    // because it is selected itself, and the search goes on to the rows above B.
    if (previous->IsSelected() || !Accept(previous) || HasSelectedOrCollapsedAncestor(previous)) {
      continue;
    }
    return previous;
  }
  return nullptr;
}

bool MainNodeChooser::Accept(const TreeListNode* node) const { return IsNoteNode(node); }

}  // namespace Kestrin

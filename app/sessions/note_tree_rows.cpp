#include "sessions/note_tree_rows.h"

#include "bridge/auto_uuid.h"
#include "sessions/node_data.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

bool HoldsNote(const TreeListNode* node, const KestrinCore::Uuid& noteId) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  return node != nullptr && IsNoteNode(node) && UuidEquals(*id, noteId);
}

// The row shown just above this one when everything is expanded; null above the first row.
TreeListNode* PreviousRow(const TreeListNode* node) {
  if (TreeListNode* sibling = node->GetPrevSibling()) return sibling->GetLastDescendant();
  TreeListNode* parent = node->GetParent();
  return parent != nullptr && !parent->IsRoot() ? parent : nullptr;
}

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

TreeListNode* FindNodeForNote(const TreeList& tree, const KestrinCore::Uuid& noteId) {
  if (noteId.IsNull() || tree.GetTopCount() == 0) return nullptr;
  TreeListNode* selected = GetSingleSelectedNode(tree);
  if (HoldsNote(selected, noteId)) return selected;
  if (HoldsNote(tree.GetFocusedNode(), noteId)) return tree.GetFocusedNode();
  if (selected != nullptr && selected->GetParent() != nullptr) {
    const TreeListNode* parent = selected->GetParent();
    for (int i = 0; i < parent->GetCount(); ++i) {
      if (HoldsNote(parent->GetItem(i), noteId)) return parent->GetItem(i);
    }
  }
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    if (HoldsNote(node, noteId)) return node;
  }
  return nullptr;
}

void SelectNodeAndShowNote(TreeListNode* node, ViewFrameCore& frame) {
  TreeList* tree = node->GetTreeList();
  tree->BeginUpdate();
  tree->ClearSelection();
  node->SetSelected(true);
  tree->SetFocusedNode(node);
  tree->EndUpdate();
  frame.ScheduleShowNoteText(0);
}

TreeListNode* UnselectedNodeChooser::Choose() const {
  if (tree_.GetSelectionCount() == 0) return nullptr;
  TreeListNode* last = tree_.GetSelection(tree_.GetSelectionCount() - 1);
  for (TreeListNode* next = last->GetNextSibling(); next != nullptr; next = next->GetNextSibling()) {
    if (!next->IsSelected() && Accept(next)) return next;
  }
  for (TreeListNode* previous = PreviousRow(last); previous != nullptr;
       previous = PreviousRow(previous)) {
    if (previous->IsSelected() || !Accept(previous) || HasSelectedOrCollapsedAncestor(previous)) {
      continue;
    }
    return previous;
  }
  return nullptr;
}

bool MainNodeChooser::Accept(const TreeListNode* node) const { return IsNoteNode(node); }

}  // namespace Kestrin

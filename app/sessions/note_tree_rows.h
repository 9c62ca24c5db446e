// Questions about the rows of a note tree that the note lists and the tree's commands share:
// the invisible root, whether a tree shows notes at all, the single selected row, the row of a
// note, and the row to select once the selected rows go away.
#pragma once

#include "api/uuid.h"
#include "platform/tree_list.h"

namespace Kestrin {

class ViewFrameCore;

// True for a non-null row below level 0: the tree's invisible root.
bool IsRootNode(const TreeListNode* node);
// More than one top-level row, or one that is a note row or has children; a tree that shows
// only a placeholder row gives false.
bool TreeHasNoteNodes(const TreeList& tree);
// The one selected row; null when none or several are selected.
TreeListNode* GetSingleSelectedNode(const TreeList& tree);
bool IsFocusedNodeSelected(const TreeList& tree);
// The row of the note, looked for in the single selected row, the focused row, the siblings of
// the selected row, then the whole tree; null for the null id or when no row holds it.
TreeListNode* FindNodeForNote(const TreeList& tree, const KestrinCore::Uuid& noteId);
// The same among the rows the tree has made, reading no branch: a note under a branch still
// unread has no row yet, and gets it from the file when the branch is read. For patching the
// rows after an edit.
TreeListNode* FindMadeNodeForNote(const TreeList& tree, const KestrinCore::Uuid& noteId);
// The row when the list still holds it (and, for a real id, it still shows that note), else the
// note's row found anew.
TreeListNode* FindNodeAgain(const TreeList& tree, TreeListNode* node, int absoluteIndex,
                            const KestrinCore::Uuid& noteId);
// Finishes the frame's pending edits (which may rebuild the list), finds the note's row again,
// makes it the only selected and focused row as a plain click does, unless it already is, and
// scrolls it into view. Null when the note is gone.
TreeListNode* RefreshAndReselectNode(TreeListNode* node, ViewFrameCore& frame);
// The editor forgets the note it shows, the row is reselected and its note shown at once.
void SelectNodeAndShowNote(TreeListNode* node, ViewFrameCore& frame);

bool ContainsNode(const TreeList& tree, const TreeListNode* node);
bool IsNodeAtAbsoluteIndex(const TreeList& tree, const TreeListNode* node, int index);
// False when the row or one of its ancestors is hidden; true for null.
bool IsNodeShown(const TreeListNode* node);
// Scrolls the control's first view to the row unless it is in full view already.
void MakeNodeVisible(TreeListNode* node);

// Picks the row to select after the selected rows are removed or moved away.
class UnselectedNodeChooser {
 public:
  explicit UnselectedNodeChooser(const TreeList& tree) : tree_(tree) {}
  virtual ~UnselectedNodeChooser() = default;
  // The first accepted unselected sibling after the last row of the selection list; else the
  // nearest accepted row above it that is unselected and shown (no ancestor selected or
  // collapsed); null when there is none or nothing is selected.
  TreeListNode* Choose() const;

 protected:
  virtual bool Accept(const TreeListNode* node) const = 0;

 private:
  const TreeList& tree_;
};

// Accepts note rows.
class MainNodeChooser : public UnselectedNodeChooser {
 public:
  using UnselectedNodeChooser::UnselectedNodeChooser;

 protected:
  bool Accept(const TreeListNode* node) const override;
};

}  // namespace Kestrin

// Fills a tree list with the note tree of one section, or of the hoisted note's branch, then
// restores what the user saw: the expanded notes, the focused note and the top row. The first
// fill makes only the rows that can show: the top rows, the children of every row stored as
// expanded, and the sibling lists on the way down to the focused and the top note; every other
// row with children is left unread for the tree's loader, which reads a branch when it is asked
// for and the rest in one walk of the section when the tree must be whole; edits leave unread
// branches unread. It serves the outline tree of a view and the note
// tree of the hyperlink dialog, which builds with empty view state and a listener of its own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "api/entity_manager.h"
#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "platform/tree_list.h"

namespace Kestrin {

class OutlineSession;
class FrameLists;
class ViewSession;

class TreeBuilderEventListener {
 public:
  virtual ~TreeBuilderEventListener() = default;
  // Once per row made, right after it got its note; for rows read later too, so the listener
  // must outlive the tree's rows.
  virtual void NodeAdded(TreeListNode* node, TreeList* tree,
                         KestrinCore::EntityManager* manager) = 0;
};

class TreeBuilder {
 public:
  // The sessions are borrowed for the build; the section id is copied. The manager must
  // outlive the tree's rows, or the tree must be cleared first.
  TreeBuilder(KestrinCore::EntityManager* manager, const KestrinCore::Uuid& sectionId,
              TreeList* tree, OutlineSession* outlineSession, ViewSession* viewSession);
  void SetListener(TreeBuilderEventListener* listener) { listener_ = listener; }

  // The brackets of the tree are closed also when a query throws; the tree is then partly
  // filled and the exception goes on.
  void Build();
  // The note's row after Build, reading only the sibling lists on its way down; null when the
  // tree shows no row for it.
  TreeListNode* FindRow(const KestrinCore::Uuid& noteId) const;

 private:
  KestrinCore::EntityManager* manager_;
  AutoUuid sectionId_;
  TreeList* tree_;
  OutlineSession* outlineSession_;
  ViewSession* viewSession_;
  TreeBuilderEventListener* listener_ = nullptr;
};

// Rebuilds the frame's outline and selects the rows of the notes it finds; the focus is restored
// from the view session and not moved by the selection.
void RebuildOutlineTree(FrameLists& frame, const std::vector<AutoUuid>& noteIds);
void RebuildOutlineTreeCollapsed(FrameLists& frame);
// The notes of the rows a tree has made so far, taken before a step that rebuilds it, to tell
// afterwards which notes the step brought back. Reads no branch.
class MadeRowNotes {
 public:
  explicit MadeRowNotes(const TreeList& tree);
  // The notes of rows made now that were not there, in tree order, only below branches that
  // were read before: a row read for the first time is no note brought back.
  std::vector<AutoUuid> AddedIn(const TreeList& tree) const;

  // A note's id as its two 64-bit halves: an outline's thousands of them are sorted and looked
  // up without a text each.
  using Key = std::pair<uint64_t, uint64_t>;

 private:
  std::vector<Key> notes_;
  std::vector<Key> readBranches_;
};

// Records the row's note as expanded or collapsed for the next build.
void StoreNodeExpandedState(OutlineSession& session, const TreeListNode* node, bool expanded);

}  // namespace Kestrin

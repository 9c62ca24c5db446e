#include "panes/tree_builder.h"

#include <optional>

#include "api/note_repository.h"
#include "api/core_values.h"
#include "api/object_deleter.h"
#include "api/tree_item.h"
#include "base/scoped_update.h"
#include "bridge/core_conversions.h"
#include "panes/tree_list_utilities.h"
#include "sessions/node_data.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "widgets/app_update.h"

namespace Kestrin {

namespace {

bool IsStoredExpanded(const OutlineSession* session, const KestrinCore::Uuid* noteId) {
  if (!session || !noteId || noteId->IsNull()) return false;
  const auto found = session->find(UuidToStdString(*noteId));
  return found != session->end() && found->second.IsExpanded();
}

}  // namespace

TreeBuilder::TreeBuilder(KestrinCore::EntityManager* manager, const KestrinCore::Uuid& sectionId,
                         TreeList* tree, OutlineSession* outlineSession,
                         ViewSession* viewSession)
    : manager_(manager),
      sectionId_(sectionId),
      tree_(tree),
      outlineSession_(outlineSession),
      viewSession_(viewSession) {}

void TreeBuilder::Build() {
  ScopedUpdate<TreeList> update(tree_);
  HideEditor(*tree_);
  tree_->Clear();
  ClearFocusOfEmptyTreeList(*tree_);
  FillTree();

  for (TreeListNode* node = tree_->GetFirstNode(); node; node = node->GetNext()) {
    if (node->HasChildren()) node->SetExpanded(IsStoredExpanded(outlineSession_, GetNodeNoteId(node)));
  }

  TreeListNode* focused =
      viewSession_ ? FindNodeForNote(*tree_, viewSession_->GetActiveNoteId()) : nullptr;
  if (!focused) focused = tree_->GetFirstNode();
  tree_->ClearSelection();
  if (focused) tree_->SetFocusedNode(focused);

  TreeListNode* top =
      viewSession_ ? FindNodeForNote(*tree_, viewSession_->GetTopVisibleNoteId()) : nullptr;
  tree_->SetTopNode(top ? top : tree_->GetFirstNode());
}

void TreeBuilder::FillTree() {
  const KestrinCore::Uuid& rootId = outlineSession_ && outlineSession_->HasNoteId()
                                        ? outlineSession_->GetNoteId()
                                        : *GetNullUuid();
  // The items and the notes their nodes show, under one lock of the file.
  const ScopedReads reads(*manager_);
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      manager_->GetNoteRepository()->GetTreeItems(sectionId_.Get(), rootId));
  if (!items) return;
  std::optional<int> baseLevel;
  TreeListNode* cursor = tree_->GetRoot();
  while (items->MoveNext()) {
    const KestrinCore::TreeItem* item = items->GetCurrent();
    if (!baseLevel) baseLevel = item->GetDepth();
    const int relative = item->GetDepth() - *baseLevel;
    TreeListNode* node = nullptr;
    if (relative == cursor->GetLevel()) {
      node = cursor->GetParent()->AddChild();
    } else if (relative < cursor->GetLevel()) {
      TreeListNode* parent = cursor;
      while (parent->GetLevel() >= relative) parent = parent->GetParent();
      node = parent->AddChild();
    } else {
      node = cursor->AddChild();
    }
    AttachNoteNodeData(node, item->GetId());
    if (listener_) listener_->NodeAdded(node, tree_, manager_);
    cursor = node;
  }
}

void RebuildOutlineTree(ViewFrameCore& frame, const std::vector<AutoUuid>& noteIds) {
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  View* view = frame.GetView();
  if (!tree || !view) return;
  {
    ScopedAppUpdate appUpdate;
    {
      ScopedUpdate<TreeList> update(tree);
      TreeBuilder builder(frame.GetEntityManager(), frame.GetSectionId(), tree,
                          view->GetOutlineSession(), view->GetViewSession());
      builder.Build();
      for (const AutoUuid& id : noteIds) {
        if (TreeListNode* node = FindNodeForNote(*tree, id.Get())) node->SetSelected(true);
      }
    }
    if (TreeListNode* focused = tree->GetFocusedNode()) frame.MakeNodeVisible(focused);
  }
}

void RebuildOutlineTreeCollapsed(ViewFrameCore& frame) { RebuildOutlineTree(frame, {}); }

void StoreNodeExpandedState(OutlineSession& session, const TreeListNode* node, bool expanded) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  if (id->IsNull()) return;
  session.GetHeading(*id).SetExpanded(expanded);
}

}  // namespace Kestrin

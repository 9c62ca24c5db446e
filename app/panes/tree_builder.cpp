#include "panes/tree_builder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/tree_item.h"
#include "base/scoped_update.h"
#include "interop/core_conversions.h"
#include "logging/logger.h"
#include "panes/tree_list_utilities.h"
#include "sessions/node_data.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "widgets/app_update.h"

namespace Kestrin {

namespace {

using ChildItems =
    KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::ChildItem*>>;
using TreeItems = KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>>;

// The count of a section's notes is asked again once any of these went by.
constexpr KestrinCore::ConnectionEvent kCountChangingEvents[] = {
    KestrinCore::ConnectionEvent::BeforeBeginTransaction,
    KestrinCore::ConnectionEvent::AfterCommitTransaction,
    KestrinCore::ConnectionEvent::AfterRollbackTransaction};

// A damaged parent cycle ends the walk up from a note after this many steps.
constexpr std::size_t kMaxAncestors = 100000;
// With more rows stored as expanded than this, the first fill reads the section in one walk:
// a query for each expanded branch costs more than the rows of the whole section.
constexpr std::size_t kWalkAboveExpandedRows = 64;

// Reads the outline's rows for its tree: a branch from the parent index when a row is asked
// for, the rest from one walk of the section's tree. A branch is read as the file is when it is
// asked for, edits included: whoever changes the notebook reads the branch a note goes into
// before the file has it there and patches only rows made so far, so a branch still unread
// stays unread across edits and brings its changed rows along when it is read.
class OutlineRowsLoader : public TreeListLoader, public KestrinCore::ConnectionEventListener {
 public:
  OutlineRowsLoader(KestrinCore::EntityManager* manager, const KestrinCore::Uuid& sectionId,
                    const KestrinCore::Uuid& rootId, const OutlineSession* session,
                    TreeBuilderEventListener* listener, TreeList* tree)
      : manager_(manager),
        sectionId_(sectionId),
        rootId_(rootId),
        listener_(listener),
        tree_(tree) {
    // The stored states of the rows not read yet; the user changes only those of rows read.
    if (session) {
      for (const auto& [id, heading] : *session) {
        if (heading.IsExpanded()) expanded_.insert(id);
      }
    }
    for (KestrinCore::ConnectionEvent event : kCountChangingEvents)
      manager_->GetConnection()->AddEventListener(event, this);
  }
  ~OutlineRowsLoader() override {
    for (KestrinCore::ConnectionEvent event : kCountChangingEvents)
      manager_->GetConnection()->RemoveEventListener(event, this);
  }

  // The hoisted note's row, or the section's top-level rows. Throws.
  void ReadTop();

  void ReadChildren(TreeListNode* node) override {
    try {
      const ScopedReads reads(*manager_);
      Read(node);
    } catch (...) {
      LogCurrentException("Reading a branch of the outline failed", __FILE__, __LINE__);
    }
  }

  void ReadAll(TreeList&, const std::vector<TreeListNode*>& unread) override {
    try {
      const ScopedReads reads(*manager_);
      ReadRest(unread);
    } catch (...) {
      LogCurrentException("Reading the rest of the outline failed", __FILE__, __LINE__);
    }
  }

  // Counted once between transactions: only a transaction changes the file.
  std::optional<int> CountAll() override {
    if (!count_) {
      try {
        const ScopedReads reads(*manager_);
        count_ = static_cast<int>(
            manager_->GetNoteRepository()->CountTreeItems(sectionId_.Get(), rootId_.Get()));
      } catch (...) {
        LogCurrentException("Counting the outline's rows failed", __FILE__, __LINE__);
      }
    }
    return count_;
  }

  void OnConnectionEvent(KestrinCore::ConnectionEvent) override { count_.reset(); }

 private:
  bool IsStoredExpanded(const KestrinCore::Uuid& id) const {
    return expanded_.count(UuidToStdString(id)) != 0;
  }
  TreeListNode* AddRow(TreeListNode* parent, const KestrinCore::Uuid& id) {
    TreeListNode* row = parent->AddChild();
    AttachNoteNodeData(row, id);
    if (listener_) listener_->NodeAdded(row, tree_, manager_);
    return row;
  }
  // Rows stored as expanded are expanded, which reads their children in turn.
  void Read(TreeListNode* parent);
  // The same rows as Read of the root, from one walk of the section.
  void ReadOpenRows();
  void ReadRest(const std::vector<TreeListNode*>& unread);

  KestrinCore::EntityManager* manager_;
  AutoUuid sectionId_;
  AutoUuid rootId_;
  TreeBuilderEventListener* listener_;
  TreeList* tree_;
  std::unordered_set<std::string> expanded_;
  std::optional<int> count_;
};

void OutlineRowsLoader::Read(TreeListNode* parent) {
  const KestrinCore::Uuid& parentId = parent->IsRoot() ? *GetNullUuid() : *GetNodeNoteId(parent);
  const ChildItems items(manager_->GetNoteRepository()->GetChildItems(sectionId_.Get(), parentId));
  if (!items) return;
  std::vector<TreeListNode*> expand;
  while (items->MoveNext()) {
    const KestrinCore::ChildItem* item = items->GetCurrent();
    TreeListNode* row = AddRow(parent, item->GetId());
    if (!item->HasChildren()) continue;
    row->SetUnread();
    if (IsStoredExpanded(item->GetId())) expand.push_back(row);
  }
  for (TreeListNode* row : expand) row->SetExpanded(true);
}

void OutlineRowsLoader::ReadTop() {
  TreeListNode* top = tree_->GetRoot();
  KestrinCore::Note* root =
      rootId_.Get().IsNull() ? nullptr : manager_->GetNoteRepository()->Find(rootId_.Get());
  // A hoisted id that names no note shows the whole section, as the walk of the tree does.
  if (!root) {
    if (expanded_.size() > kWalkAboveExpandedRows) {
      ReadOpenRows();
    } else {
      Read(top);
    }
    return;
  }
  // The hoisted row is found among its siblings, which also tells whether it is in the section.
  KestrinCore::Note* parent = root->GetParent();
  const ChildItems siblings(manager_->GetNoteRepository()->GetChildItems(
      sectionId_.Get(), parent && !parent->IsRoot() ? parent->GetId() : *GetNullUuid()));
  while (siblings && siblings->MoveNext()) {
    const KestrinCore::ChildItem* item = siblings->GetCurrent();
    if (!UuidEquals(item->GetId(), rootId_.Get())) continue;
    TreeListNode* row = AddRow(top, item->GetId());
    if (item->HasChildren()) {
      row->SetUnread();
      if (IsStoredExpanded(item->GetId())) row->SetExpanded(true);
    }
    return;
  }
}

void OutlineRowsLoader::ReadOpenRows() {
  const TreeItems items(
      manager_->GetNoteRepository()->GetTreeItems(sectionId_.Get(), *GetNullUuid()));
  if (!items) return;
  // The row made at each level on the way down; the items below a collapsed row are passed
  // over and the row is left unread.
  std::vector<TreeListNode*> path;
  std::optional<int> baseLevel;
  // The rows deeper than this level lie below a collapsed row.
  constexpr int kNoSkip = std::numeric_limits<int>::max();
  int skipBelow = kNoSkip;
  while (items->MoveNext()) {
    const KestrinCore::TreeItem* item = items->GetCurrent();
    if (!baseLevel) baseLevel = item->GetDepth();
    const int level = item->GetDepth() - *baseLevel;
    if (level > skipBelow) continue;
    skipBelow = kNoSkip;
    if (level < 0 || level > static_cast<int>(path.size())) continue;
    path.resize(level);
    TreeListNode* parent = level == 0 ? tree_->GetRoot() : path.back();
    // A row's first child tells that it has children: it opens as it was left.
    if (level > 0 && parent->GetCount() == 0) {
      if (!IsStoredExpanded(*GetNodeNoteId(parent))) {
        parent->SetUnread();
        skipBelow = level - 1;
        continue;
      }
      parent->SetExpanded(true);
    }
    path.push_back(AddRow(parent, item->GetId()));
  }
}

void OutlineRowsLoader::ReadRest(const std::vector<TreeListNode*>& unread) {
  // The rows made so far are found by their notes; an unread row and every row made under it
  // take their children from the walk in its order.
  const std::unordered_set<const TreeListNode*> filling(unread.begin(), unread.end());
  std::unordered_map<std::string, TreeListNode*> made;
  for (TreeListNode* row = tree_->GetFirstNode(); row; row = row->GetNext()) {
    if (const KestrinCore::Uuid* id = GetNodeNoteId(row)) made.emplace(UuidToStdString(*id), row);
  }
  const TreeItems items(
      manager_->GetNoteRepository()->GetTreeItems(sectionId_.Get(), rootId_.Get()));
  if (!items) return;
  struct Step {
    TreeListNode* row;  // null below a note the tree has no row for
    bool filling;
  };
  std::vector<Step> path;
  std::optional<int> baseLevel;
  while (items->MoveNext()) {
    const KestrinCore::TreeItem* item = items->GetCurrent();
    if (!baseLevel) baseLevel = item->GetDepth();
    const int level = item->GetDepth() - *baseLevel;
    if (level < 0 || level > static_cast<int>(path.size())) continue;
    path.resize(level);
    TreeListNode* parent = level == 0 ? tree_->GetRoot() : path.back().row;
    const bool parentFilling = level > 0 && path.back().filling;
    TreeListNode* row = nullptr;
    if (parent && parentFilling) {
      // A note whose row the tree made elsewhere is on its way there: an edit moved it in the
      // file and moves its row next, so it gets no second row.
      if (made.count(UuidToStdString(item->GetId())) != 0) {
        path.push_back({nullptr, false});
        continue;
      }
      row = AddRow(parent, item->GetId());
      if (parent->GetCount() == 1 && IsStoredExpanded(*GetNodeNoteId(parent)))
        parent->SetExpanded(true);
    } else if (parent) {
      const auto found = made.find(UuidToStdString(item->GetId()));
      if (found != made.end() && found->second->GetParent() == parent) row = found->second;
    }
    path.push_back({row, row && (parentFilling || filling.count(row) != 0)});
  }
}

// What the outline showed before it is built again, by note.
struct OutlinePlace {
  std::vector<AutoUuid> selected;
  AutoUuid focused;
  AutoUuid top;
  // Rows to stand in for the focused one when a step took it away: its next siblings, the
  // nearest first, then those before it, then its parents.
  std::vector<AutoUuid> neighbours;
};

constexpr int kNeighboursEachWay = 8;

void AddNoteOf(const TreeListNode* row, std::vector<AutoUuid>& ids) {
  if (row->IsVisible() && IsNoteNode(row)) ids.emplace_back(*GetNodeNoteId(row));
}

// Reads only rows already made: the place is what the screen could show.
OutlinePlace ReadPlace(FrameLists& frame, TreeList& tree) {
  OutlinePlace place;
  for (const TreeListNode* row : tree.GetSelections()) {
    if (IsNoteNode(row)) place.selected.emplace_back(*GetNodeNoteId(row));
  }
  if (const TreeListNode* top = frame.GetTopVisibleNode(&tree); top && IsNoteNode(top))
    place.top = AutoUuid(*GetNodeNoteId(top));
  TreeListNode* focused = tree.GetFocusedNode();
  if (!focused || focused->IsRoot() || !IsNoteNode(focused)) return place;
  place.focused = AutoUuid(*GetNodeNoteId(focused));
  const TreeListNode* row = focused->GetNextSibling();
  for (int i = 0; row && i < kNeighboursEachWay; ++i, row = row->GetNextSibling())
    AddNoteOf(row, place.neighbours);
  row = focused->GetPrevSibling();
  for (int i = 0; row && i < kNeighboursEachWay; ++i, row = row->GetPrevSibling())
    AddNoteOf(row, place.neighbours);
  for (row = focused->GetParent(); row && !row->IsRoot(); row = row->GetParent())
    AddNoteOf(row, place.neighbours);
  return place;
}

// Where the view session names no row that is there, the outline keeps the place it showed:
// its selection and top row, and for a focused row that went, the nearest neighbour still
// there, focused and selected so the list never drops to its top with nothing chosen.
void RestorePlace(const TreeBuilder& builder, TreeList& tree, const ViewSession* session,
                  const OutlinePlace& place, bool keepSelection) {
  TreeListNode* focus = session ? builder.FindRow(session->GetActiveNoteId()) : nullptr;
  if (!focus) focus = builder.FindRow(place.focused.Get());
  bool standIn = false;
  for (auto id = place.neighbours.begin(); !focus && id != place.neighbours.end(); ++id) {
    focus = builder.FindRow(id->Get());
    standIn = focus != nullptr;
  }
  if (focus) tree.SetFocusedNode(focus);
  if (keepSelection) {
    for (const AutoUuid& id : place.selected) {
      if (TreeListNode* row = builder.FindRow(id.Get())) row->SetSelected(true);
    }
    if (standIn && tree.GetSelectionCount() == 0) focus->SetSelected(true);
  }
  TreeListNode* top = session ? builder.FindRow(session->GetTopVisibleNoteId()) : nullptr;
  if (!top) top = builder.FindRow(place.top.Get());
  if (top) tree.SetTopNode(top);
}

}  // namespace

TreeBuilder::TreeBuilder(KestrinCore::EntityManager* manager, const KestrinCore::Uuid& sectionId,
                         TreeList* tree, OutlineSession* outlineSession, ViewSession* viewSession)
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
  const KestrinCore::Uuid& rootId = outlineSession_ && outlineSession_->HasNoteId()
                                        ? outlineSession_->GetNoteId()
                                        : *GetNullUuid();
  // The first rows, and those on the way to the focused and the top note, under one lock.
  const ScopedReads reads(*manager_);
  auto loader = std::make_unique<OutlineRowsLoader>(manager_, sectionId_.Get(), rootId,
                                                    outlineSession_, listener_, tree_);
  OutlineRowsLoader* rows = loader.get();
  tree_->SetLoader(std::move(loader));
  rows->ReadTop();

  TreeListNode* focused = viewSession_ ? FindRow(viewSession_->GetActiveNoteId()) : nullptr;
  if (!focused) focused = tree_->GetFirstNode();
  tree_->ClearSelection();
  if (focused) tree_->SetFocusedNode(focused);

  TreeListNode* top = viewSession_ ? FindRow(viewSession_->GetTopVisibleNoteId()) : nullptr;
  tree_->SetTopNode(top ? top : tree_->GetFirstNode());
}

TreeListNode* TreeBuilder::FindRow(const KestrinCore::Uuid& noteId) const {
  if (noteId.IsNull()) return nullptr;
  // The note and its ancestors up to the top level, the note first.
  std::vector<AutoUuid> chain;
  for (KestrinCore::Note* note = manager_->GetNoteRepository()->Find(noteId);
       note && !note->IsRoot(); note = note->GetParent()) {
    if (chain.size() == kMaxAncestors) return nullptr;
    chain.emplace_back(note->GetId());
  }
  // Down from the top rows; ancestors above a hoisted row are passed over.
  TreeListNode* row = tree_->GetRoot();
  for (auto id = chain.rbegin(); id != chain.rend(); ++id) {
    TreeListNode* next = nullptr;
    for (int i = 0; i < row->GetCount() && !next; ++i) {
      if (UuidEquals(*GetNodeNoteId(row->GetItem(i)), id->Get())) next = row->GetItem(i);
    }
    if (next) {
      row = next;
    } else if (!row->IsRoot()) {
      return nullptr;
    }
  }
  return row->IsRoot() ? nullptr : row;
}

void RebuildOutlineTree(FrameLists& frame, const std::vector<AutoUuid>& noteIds) {
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  View* view = frame.GetView();
  if (!tree || !view) return;
  {
    ScopedAppUpdate appUpdate;
    const OutlinePlace place = ReadPlace(frame, *tree);
    {
      ScopedUpdate<TreeList> update(tree);
      TreeBuilder builder(frame.GetEntityManager(), frame.GetSectionId(), tree,
                          view->GetOutlineSession(), view->GetViewSession());
      builder.Build();
      RestorePlace(builder, *tree, view->GetViewSession(), place, noteIds.empty());
      for (const AutoUuid& id : noteIds) {
        if (TreeListNode* node = builder.FindRow(id.Get())) node->SetSelected(true);
      }
    }
    if (TreeListNode* focused = tree->GetFocusedNode()) frame.MakeNodeVisible(focused);
  }
}

void RebuildOutlineTreeCollapsed(FrameLists& frame) { RebuildOutlineTree(frame, {}); }

namespace {

// Every made row below the root in tree order, with whether its own children were read.
template <typename Visit>
void WalkMadeRows(const TreeList& tree, Visit visit) {
  std::vector<TreeListNode*> pending{tree.GetRoot()};
  while (!pending.empty()) {
    TreeListNode* row = pending.back();
    pending.pop_back();
    const bool read = !row->IsUnread();
    if (!row->IsRoot()) visit(row, read);
    if (!read) continue;
    const std::size_t at = pending.size();
    for (TreeListNode* child = row->GetFirstChild(); child; child = child->GetNextSibling())
      pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
  }
}

// The 32 hexadecimal digits of the id's text, the first 16 in the first half.
MadeRowNotes::Key KeyOf(const KestrinCore::Uuid& id) {
  MadeRowNotes::Key key{0, 0};
  int digits = 0;
  for (const char c : UuidToStdString(id)) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (value < 0) continue;
    uint64_t& half = digits < 16 ? key.first : key.second;
    half = half << 4U | static_cast<uint64_t>(value);
    ++digits;
  }
  return key;
}

}  // namespace

MadeRowNotes::MadeRowNotes(const TreeList& tree) {
  WalkMadeRows(tree, [this](const TreeListNode* row, bool read) {
    if (!IsNoteNode(row)) return;
    const Key key = KeyOf(*GetNodeNoteId(row));
    if (read) readBranches_.push_back(key);
    notes_.push_back(key);
  });
  std::sort(notes_.begin(), notes_.end());
  std::sort(readBranches_.begin(), readBranches_.end());
}

std::vector<AutoUuid> MadeRowNotes::AddedIn(const TreeList& tree) const {
  std::vector<AutoUuid> added;
  WalkMadeRows(tree, [&](const TreeListNode* row, bool) {
    if (!IsNoteNode(row)) return;
    const KestrinCore::Uuid& id = *GetNodeNoteId(row);
    if (std::binary_search(notes_.begin(), notes_.end(), KeyOf(id))) return;
    const TreeListNode* parent = row->GetParent();
    if (parent->IsRoot() || std::binary_search(readBranches_.begin(), readBranches_.end(),
                                               KeyOf(*GetNodeNoteId(parent))))
      added.emplace_back(id);
  });
  return added;
}

void StoreNodeExpandedState(OutlineSession& session, const TreeListNode* node, bool expanded) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  if (id->IsNull()) return;
  session.GetHeading(*id).SetExpanded(expanded);
}

}  // namespace Kestrin

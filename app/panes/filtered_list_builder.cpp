/*
 * Fills the flat list of a frame with the notes a perspective lets through, under group rows when
 * it groups. Build makes one pass over the query's items, opening a group row whenever the group
 * value changes, then nests the rows of a Tags grouping and restores which groups are open. The
 * free functions around it choose the focus, selection and top row, which clearing the tree would
 * lose, and put them back afterwards. Expansion is stored and restored under the same key, the
 * text of the group row's node data.
 */
#include "panes/filtered_list_builder.h"

#include <unordered_map>

#include "api/attribute_repository.h"
#include "api/attribute_service.h"
#include "api/attributes.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/order_spec.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/values.h"
#include "base/fixed_captions.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "panes/tree_list_utilities.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/note_list.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_group_session.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "widgets/app_update.h"

namespace Kestrin {

namespace {

// The key of the one tag a group row of the Tags grouping stands for: the query gives the tag's
// id as the only text of a text collection (a tag collection is read the same way); empty for
// another row.
std::string GroupRowTagKey(const TreeListNode* node) {
  const KestrinCore::Value* value = GetNodeValue(node);
  if (!value || value->IsNull()) return std::string();
  // The As... helpers take a mutable value; the cast serves reading only.
  auto* mutableValue = const_cast<KestrinCore::Value*>(value);
  if (value->GetValueType() == KestrinCore::ValueType::TagCollection) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> ids(
        AsTagCollectionValue(mutableValue)->GetValue().GetEnumerator());
    return ids && ids->MoveNext() ? UuidToStdString(*ids->GetCurrent()) : std::string();
  }
  if (value->GetValueType() == KestrinCore::ValueType::TextCollection) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::String*>> texts(
        AsTextCollectionValue(mutableValue)->GetValue().GetEnumerator());
    if (!texts || !texts->MoveNext()) return std::string();
    // A text that gives no id yields an empty key, so the row is treated like one without a tag.
    const CoreUuidPtr id = ToCoreUuid(ToUnicodeString(texts->GetCurrent()));
    return id ? UuidToStdString(*id) : std::string();
  }
  return std::string();
}

// A group value for the tag of the same kind as the query's.
KestrinCore::DestroyingPtr<KestrinCore::Value> TagValue(const KestrinCore::Uuid& tagId,
                                                        KestrinCore::ValueType kind) {
  if (kind == KestrinCore::ValueType::TagCollection) {
    CoreList<KestrinCore::Uuid> ids;
    ids.Add(CloneUuid(tagId));
    return KestrinCore::DestroyingPtr<KestrinCore::Value>(CreateTagCollectionValue(ids));
  }
  CoreStringList texts;
  // release() hands the string over to the list.
  texts.Add(ToCoreString(UuidToUnicodeString(tagId)).release());
  return KestrinCore::DestroyingPtr<KestrinCore::Value>(CreateTextCollectionValue(texts));
}

// Without an attribute only equal values share a group. With one, the attribute takes part in the
// comparison, so different values can belong together.
bool SameGroup(const KestrinCore::Value& a, const KestrinCore::Value& b,
               const KestrinCore::Attribute* attribute) {
  if (!attribute) return a.Equals(b);
  return SameGroupValues(&a, &b, attribute);
}

}  // namespace

// The caption is chosen in this order: a relative date group, a yes/no caption for a Boolean
// attribute, the attribute's display text, then the value's own text. Whatever ends up empty gets
// the "no group" caption.
QString GetGroupRowCaption(KestrinCore::EntityManager& manager, const KestrinCore::Value& value,
                           const KestrinCore::Attribute* attribute) {
  const int smartGroup = SmartGroupFor(&value, attribute);
  if (smartGroup != 0) return GetRelativeDateGroupCaption(smartGroup);
  if (attribute && attribute->GetValueType() == KestrinCore::ValueType::Boolean) {
    auto* mutableValue = const_cast<KestrinCore::Value*>(&value);
    if (value.GetValueType() == KestrinCore::ValueType::Boolean) {
      // A null Boolean is shown as false, not as "no group".
      return GetBooleanCaption(!value.IsNull() && AsBooleanValue(mutableValue)->GetValue());
    }
    if (value.GetValueType() == KestrinCore::ValueType::Number) {
      // A Boolean attribute may come as a number: 0 and null read as false, any other number as
      // true.
      return GetBooleanCaption(!value.IsNull() && AsNumberValue(mutableValue)->GetValue() != 0);
    }
  }
  QString text;
  if (attribute) {
    const KestrinCore::DestroyingPtr<KestrinCore::String> shown(
        manager.GetAttributeService()->GetDisplayText(value, *attribute));
    text = ToUnicodeString(shown.get());
  } else if (!value.IsNull()) {
    const KestrinCore::DestroyingPtr<KestrinCore::String> shown(value.ToString());
    text = ToUnicodeString(shown.get());
  }
  return text.isEmpty() ? LoadResString(Reconst::NoGroupCaption) : text;
}

// All four pointers are borrowed. A null notebook session is allowed and means that no sorting is
// looked up.
FilteredListBuilder::FilteredListBuilder(View* view, KestrinCore::EntityManager* manager,
                                         NotebookSession* notebookSession, TreeList* tree)
    : view_(view), manager_(manager), notebookSession_(notebookSession), tree_(tree) {}

// Rebuilds the tree from nothing; a null perspective leaves it empty.
void FilteredListBuilder::Build(KestrinCore::Perspective* perspective) {
  ScopedUpdate<TreeList> update(tree_);
  // The editor is closed while its row still exists, before Clear removes the rows.
  HideEditor(*tree_);
  tree_->Clear();
  ClearFocusOfEmptyTreeList(*tree_);
  // Without grouping this stays the root, so notes become top-level rows. Setting it also drops
  // the pointer to a row of the previous build, which Clear has removed.
  groupRow_ = tree_->GetRoot();
  // Without this reset, a first item equal to the last group of the previous build would open no
  // group row and land under the root.
  groupValue_.reset();
  if (!perspective) return;

  KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> order;
  if (notebookSession_) {
    const PerspectiveSession& session = notebookSession_->GetSectionSession(view_->GetSectionId())
                                            .GetPerspectiveSession(perspective->GetId());
    // A sorting kept in the session for this section and perspective is passed to the query as an
    // extra order; otherwise the query runs with the perspective alone.
    if (session.HasSorting()) {
      const KestrinCore::Uuid& attributeId = session.GetSorting().GetAttributeId();
      order.reset(CreateOrderSpec(attributeId, GetAttributeValueType(*manager_, attributeId),
                                  session.GetSorting().IsDescending() ? 1 : 0));
    }
  }
  KestrinCore::NoteRepository& notes = *manager_->GetNoteRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::FilteredItem*>> items(
      order ? notes.GetFilteredItems(view_->GetSectionId(), *perspective, *order)
            : notes.GetFilteredItems(view_->GetSectionId(), *perspective));

  const KestrinCore::OrderSpec* groupSpec = perspective->GetGroupSpec();
  const bool grouping = groupSpec != nullptr;
  // The lookup can fail although the perspective groups. Group rows are still made then, with
  // values compared and shown without an attribute, but the steps after the loop are skipped.
  const KestrinCore::Attribute* attribute =
      grouping ? manager_->GetAttributeRepository()->Find(groupSpec->GetAttributeId()) : nullptr;
  bool empty = true;
  while (items && items->MoveNext()) {
    const KestrinCore::FilteredItem* item = items->GetCurrent();
    if (grouping) {
      const KestrinCore::Value* value = item->GetGroupValue();
      // An item without a group value is grouped under a null text. The pointer owns that value
      // for this one turn of the loop.
      const KestrinCore::DestroyingPtr<KestrinCore::Value> none(
          value ? nullptr : CreateNullValue(KestrinCore::ValueType::Text));
      SwitchGroup(value ? *value : *none, attribute);
    }
    TreeListNode* row = InsertNode(*tree_, groupRow_, NodeInsertPosition::LastChild);
    AttachNoteNodeData(row, item->GetNoteId());
    empty = false;
  }
  // An empty list has no groups to nest or open.
  if (!grouping || !attribute || empty) return;
  if (KnownAttributeFacade(attribute->GetId()).IsSystemAttribute(SystemAttributeIndex::kTags)) {
    NestTagRows(*attribute);
  }
  // Runs after the nesting, so that parent rows added there, which have children only by then, get
  // their state too.
  RestoreGroupExpansion(*perspective);
}

// Compares with the previous item's value only, so the query must deliver the items of a group
// next to each other: values A, A, B, A would give three group rows.
void FilteredListBuilder::SwitchGroup(const KestrinCore::Value& value,
                                      const KestrinCore::Attribute* attribute) {
  if (groupValue_ && SameGroup(*groupValue_, value, attribute)) return;
  // A copy is kept because the value may be the loop's temporary null, which is gone at the next
  // item.
  groupValue_.reset(value.Clone());
  groupRow_ = AddGroupRow(value, attribute);
}

// Appends a top-level row. Its node data holds the relative date group if there is one and the
// value otherwise; this data later identifies the row for expansion and for the tag lookup.
TreeListNode* FilteredListBuilder::AddGroupRow(const KestrinCore::Value& value,
                                               const KestrinCore::Attribute* attribute) {
  TreeListNode* row = tree_->GetRoot()->AddChild();
  row->SetText(GetGroupRowCaption(*manager_, value, attribute));
  const int smartGroup = SmartGroupFor(&value, attribute);
  SetNodeData(row,
              smartGroup != 0 ? CreateSmartGroupNodeData(smartGroup) : CreateValueNodeData(value));
  return row;
}

// Turns the flat tag rows into the tag hierarchy in two passes. Suppose A contains B, B contains
// C, and only C has notes: the first pass adds rows for B and A at the top level, the second moves
// B under A and C under B.
void FilteredListBuilder::NestTagRows(const KestrinCore::Attribute& attribute) {
  KestrinCore::TagRepository& tags = *manager_->GetTagRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Tag*>> all(
      tags.GetAll());
  if (!all) return;
  // One look-up table instead of a scan of every row per tag.
  std::unordered_map<std::string, TreeListNode*> rows;
  KestrinCore::ValueType kind = KestrinCore::ValueType::TextCollection;
  // All group rows are still siblings at the top level here, so their note rows need not be
  // visited.
  for (TreeListNode* row = tree_->GetFirstNode(); row; row = row->GetNextSibling()) {
    const std::string key = GroupRowTagKey(row);
    // A row that stands for no tag, such as the one for notes without tags, is left out and stays
    // at the top level.
    if (key.empty()) continue;
    // emplace keeps the first row should a key occur twice.
    rows.emplace(key, row);
    // Remembered so that added parent rows hold the same type of value as the query's rows.
    kind = GetNodeValue(row)->GetValueType();
  }
  const auto rowOf = [&rows](const KestrinCore::Uuid& id) -> TreeListNode* {
    const auto found = rows.find(UuidToStdString(id));
    return found == rows.end() ? nullptr : found->second;
  };

  // Both passes go over this list. The tags still belong to all, which must live until the end of
  // the method.
  std::vector<KestrinCore::Tag*> list;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Tag*>> each(
        all->GetEnumerator());
    while (each && each->MoveNext()) list.push_back(each->GetCurrent());
  }
  for (KestrinCore::Tag* tag : list) {
    // Only a tag with a row needs its ancestors; a branch without notes gets no rows.
    if (tag->GetParentId().IsNull() || !rowOf(tag->GetId())) continue;
    for (KestrinCore::Tag* up = tags.Find(tag->GetParentId()); up;
         up = up->GetParentId().IsNull() ? nullptr : tags.Find(up->GetParentId())) {
      // The climb goes on past an ancestor that has a row, since one further up may still lack it.
      if (rowOf(up->GetId())) continue;
      const KestrinCore::DestroyingPtr<KestrinCore::Value> value = TagValue(up->GetId(), kind);
      // Entered in the table at once, so that a sibling tag finds this row instead of adding a
      // second one.
      rows.emplace(UuidToStdString(up->GetId()), AddGroupRow(*value, &attribute));
    }
  }
  for (KestrinCore::Tag* tag : list) {
    // A tag whose parent cannot be found keeps its row at the top level.
    if (tag->GetParentId().IsNull() || !tags.Find(tag->GetParentId())) continue;
    TreeListNode* row = rowOf(tag->GetId());
    TreeListNode* parent = rowOf(tag->GetParentId());
    if (row && parent) row->MoveTo(parent, 0);
  }
}

void FilteredListBuilder::RestoreGroupExpansion(const KestrinCore::Perspective& perspective) {
  // May be null when nothing is stored for the perspective; all groups are then collapsed.
  const PerspectiveGroupSession* session = view_->GetPerspectiveGroupSession(perspective.GetId());
  // Steps with GetNext and not GetNextSibling, because tag rows may by now lie under other tag
  // rows.
  for (TreeListNode* node = tree_->GetFirstNode(); node; node = node->GetNext()) {
    if (!node->HasChildren() || !IsGroupNode(node)) continue;
    node->SetExpanded(session && session->IsExpanded(GetNodeData(node)->ToString()));
  }
}

// Builds the list and then restores the view state by note id. An id whose note is no longer in
// the list is skipped, so the caller may pass ids from before the change.
void BuildFilteredList(FrameLists& frame, KestrinCore::Perspective* perspective,
                       const KestrinCore::Uuid& focusedNoteId,
                       const std::vector<AutoUuid>& selectedNoteIds,
                       const KestrinCore::Uuid& topNoteId) {
  TreeList* tree = frame.GetTreeList(NoteListKind::kFlatList);
  View* view = frame.GetView();
  if (!tree || !view) return;
  ScopedAppUpdate appUpdate;
  // Spans the build and the restoring below, so the update begun inside Build is nested in this
  // one and the tree is not released between the two.
  ScopedUpdate<TreeList> update(tree);
  CoreSession* session = view->GetCoreSession();
  FilteredListBuilder builder(view, frame.GetEntityManager(),
                              session ? session->GetNotebookSession() : nullptr, tree);
  builder.Build(perspective);
  if (TreeListNode* top = FindNodeForNote(*tree, topNoteId)) tree->SetTopNode(top);
  if (TreeListNode* focused = FindNodeForNote(*tree, focusedNoteId)) {
    tree->SetFocusedNode(focused);
    // The focused note is selected even when selectedNoteIds does not name it.
    focused->SetSelected(true);
  }
  for (const AutoUuid& id : selectedNoteIds) {
    if (TreeListNode* node = FindNodeForNote(*tree, id.Get())) node->SetSelected(true);
  }
}

// Takes focus and top row from the stored view session and selects nothing but the focused note.
// Without a view session the list stays as it is.
void RebuildFilteredListFromViewSession(FrameLists& frame, KestrinCore::Perspective* perspective) {
  View* view = frame.GetView();
  const ViewSession* session = view ? view->GetViewSession() : nullptr;
  if (!session) return;
  BuildFilteredList(frame, perspective, session->GetActiveNoteId(), {},
                    session->GetTopVisibleNoteId());
}

void RebuildFilteredListKeepingSelection(FrameLists& frame, KestrinCore::Perspective* perspective) {
  View* view = frame.GetView();
  const ViewSession* session = view ? view->GetViewSession() : nullptr;
  NoteList* list = frame.GetFlatNoteList();
  if (!session) return;
  // Selection and top row are read before the build, which clears the rows they come from. The
  // focus still comes from the view session, not from the list.
  const std::vector<AutoUuid> selected =
      list ? list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes) : std::vector<AutoUuid>();
  const AutoUuid top = list ? list->GetTopVisibleNoteId() : AutoUuid();
  BuildFilteredList(frame, perspective, session->GetActiveNoteId(), selected, top.Get());
}

// The counterpart of RestoreGroupExpansion: it writes under the same text key that is read there.
// Note rows and rows without data are ignored, so it can be called for any node.
void StoreGroupExpandedState(PerspectiveGroupSession& session, const TreeListNode* node,
                             bool expanded) {
  const NodeData* data = GetNodeData(node);
  if (!data || !IsGroupNode(node)) return;
  session.SetExpanded(data->ToString(), expanded);
}

}  // namespace Kestrin

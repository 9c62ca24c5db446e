// Fills the flat note list of a view with the notes its perspective selects, in the
// perspective's order or the column order the user chose, under one group row per group value
// when the perspective groups; grouped by Tags the group rows nest like the tags. After the fill
// the expanded groups, the top row, the focused note and the selection are restored.
#pragma once

#include <QString>
#include <vector>

#include "api/attribute.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/value.h"
#include "interop/auto_uuid.h"
#include "platform/tree_list.h"

namespace Kestrin {

class NotebookSession;
class PerspectiveGroupSession;
class View;
class FrameLists;

class FilteredListBuilder {
 public:
  FilteredListBuilder(View* view, KestrinCore::EntityManager* manager,
                      NotebookSession* notebookSession, TreeList* tree);
  // The brackets and the held group value are let go also when the query throws.
  void Build(KestrinCore::Perspective* perspective);

 private:
  void SwitchGroup(const KestrinCore::Value& value, const KestrinCore::Attribute* attribute);
  TreeListNode* AddGroupRow(const KestrinCore::Value& value,
                            const KestrinCore::Attribute* attribute);
  void NestTagRows(const KestrinCore::Attribute& attribute);
  void RestoreGroupExpansion(const KestrinCore::Perspective& perspective);

  View* view_;
  KestrinCore::EntityManager* manager_;
  NotebookSession* notebookSession_;
  TreeList* tree_;
  TreeListNode* groupRow_ = nullptr;
  KestrinCore::DestroyingPtr<KestrinCore::Value> groupValue_;
};

// The caption of a group row: the relative group's caption, the true/false caption of a check
// box (a number counts as true unless it is 0 or null), else the value's display text, "(none)"
// when that is empty. The attribute may be null.
QString GetGroupRowCaption(KestrinCore::EntityManager& manager, const KestrinCore::Value& value,
                           const KestrinCore::Attribute* attribute);

// Rebuilds the frame's flat list and restores the focus (selected too), the selection and the
// top row from the ids given; ids without a row are passed over.
void BuildFilteredList(FrameLists& frame, KestrinCore::Perspective* perspective,
                       const KestrinCore::Uuid& focusedNoteId,
                       const std::vector<AutoUuid>& selectedNoteIds,
                       const KestrinCore::Uuid& topNoteId);
// With the view session's active and top notes and no selection.
void RebuildFilteredListFromViewSession(FrameLists& frame, KestrinCore::Perspective* perspective);
// With the view session's active note, the list's selection and its top row now.
void RebuildFilteredListKeepingSelection(FrameLists& frame, KestrinCore::Perspective* perspective);
// Records a group row as expanded or collapsed under its key text.
void StoreGroupExpandedState(PerspectiveGroupSession& session, const TreeListNode* node,
                             bool expanded);

}  // namespace Kestrin

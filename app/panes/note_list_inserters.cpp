/*
 * Makes a note through an outline builder and gives it a matching row in the shown tree.
 * InsertAndSelect and Insert are the ways in; both wrap a call to the subclass's DoInsert, which
 * makes the note, passes it through PrepareNewNote and adds the row last. InsertAndSelect then
 * stores the editor's text and moves the selection, so it has to cope with a list that was rebuilt
 * in between. A null result means there is no row to work with, and callers must check for it.
 */
#include "panes/note_list_inserters.h"

#include "api/attribute_value_map.h"
#include "api/entity_manager.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "base/scoped_update.h"
#include "base/step_times.h"
#include "interop/core_strings.h"
#include "panes/note_list_columns.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/view.h"
#include "views/view_utilities.h"
#include "widgets/app_update.h"

namespace Kestrin {

namespace {

// The outline moves of the core library.
// The tree the frame shows.
TreeList* ActiveTree(FrameLists& frame) { return frame.GetCurrentNoteTree(); }

// Null when the frame has no entity manager or the manager has no outline for the section; both
// DoInsert methods give up on it before making a note.
KestrinCore::Outline* SectionOutline(FrameLists& frame) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  return manager ? manager->GetOutline(frame.GetSectionId()) : nullptr;
}

}  // namespace

KestrinCore::NoteDestination ToOutlinePosition(NodeInsertPosition position) {
  switch (position) {
    case NodeInsertPosition::Before:
      return KestrinCore::NoteDestination::Before;
    case NodeInsertPosition::After:
      return KestrinCore::NoteDestination::After;
    case NodeInsertPosition::FirstChild:
      return KestrinCore::NoteDestination::FirstChild;
    case NodeInsertPosition::LastSibling:
    case NodeInsertPosition::LastChild:
      return KestrinCore::NoteDestination::LastChild;
  }
  // Reached only by a value that is none of the enumerators above.
  return KestrinCore::NoteDestination::LastChild;
}

KestrinCore::Note* GetNodeNote(FrameLists& frame, const TreeListNode* node) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (!manager) return nullptr;
  // The pointer is used unchecked, so a row without a note must yield a null id here and not a
  // null pointer.
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  if (id->IsNull()) {
    KestrinCore::Outline* outline = manager->GetOutline(frame.GetSectionId());
    return outline ? outline->GetRoot() : nullptr;
  }
  return manager->GetNoteRepository()->Find(*id);
}

// Finds the leftmost place, so the note goes before children equal to it. The children must
// already be in order, and "child comes before the note" must be exactly -1; any other result
// counts as not before. For c among b, d, f: count 3 looks at d (high = 1), then b (low = 1) and
// returns 1. A count of zero or less returns 0 without a comparison.
int FindSortedInsertIndex(int count, const std::function<int(int index)>& compareChildToNote) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (compareChildToNote(middle) == -1) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

TreeListNode* AbstractNoteListInserter::InsertAndSelect(const KestrinCore::Uuid& templateId,
                                                        const QString& title,
                                                        NodeInsertPosition position) {
  TreeList* tree = ActiveTree(*frame_);
  if (!tree) return nullptr;
  HideEditor(*tree);
  frame_->ScheduleShowNoteText(2);
  TreeListNode* node = nullptr;
  {
    // The inner block closes this bracket before SaveAndClearEditor, so the tree is not held in an
    // update while the event loop turns.
    ScopedUpdate<TreeList> update(tree);
    node = DoInsert(templateId, title, position);
  }
  if (!node) return nullptr;
  // The id, not the row pointer, is carried over the save: after a rebuild the old pointer must
  // not be used, and the row is looked up again by this id.
  const AutoUuid noteId(*GetNodeNoteId(node));
  LogStep("new note: the note and row made");
  frame_->SaveAndClearEditor();
  LogStep("new note: the left note's text stored");
  // Saving turns the event loop, where a refresh posted before may have built the list anew.
  // The row is made already unless that happened, so the rows made are looked at first.
  node = FindMadeNodeForNote(*tree, noteId.Get());
  if (!node) node = FindNodeForNote(*tree, noteId.Get());
  // The note exists at this point; null says that the list as rebuilt has no row for it.
  if (!node) return nullptr;
  {
    ScopedAppUpdate appUpdate;
    // Cleared inside the bracket: the listeners hear of one change, to the new row, and never of
    // a list with nothing selected, which has them count the notebook's notes mid-command.
    tree->BeginUpdate();
    tree->ClearSelection();
    node->SetSelected(true);
    tree->SetFocusedNode(node);
    tree->EndUpdate();
  }
  frame_->MakeNodeVisible(node);
  tree->SetFocusedColumn(FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle));
  return node;
}

TreeListNode* AbstractNoteListInserter::Insert(const KestrinCore::Uuid& templateId,
                                               const QString& title, NodeInsertPosition position) {
  TreeList* tree = ActiveTree(*frame_);
  if (!tree) return nullptr;
  ScopedUpdate<TreeList> update(tree);
  return DoInsert(templateId, title, position);
}

void AbstractNoteListInserter::PrepareNewNote(KestrinCore::Note& note,
                                              const KestrinCore::Uuid& templateId,
                                              const QString& title) {
  View* view = frame_->GetView();
  KestrinCore::EntityManager* manager = frame_->GetEntityManager();
  if (view && manager && view->IsTemplatesSection()) {
    note.GetAttributeValueMap().RemoveSystemValue(SystemAttributeIndex::kTemplate);
    // The values come from the model first and its template name is taken away after them, since
    // they may bring that name along. In the reverse order the name could come back.
    manager->GetNoteService()->AddTemplateValues(&note, templateId);
    // The new template is offered under the title it is given, not under its model's name: a
    // template made from Note would otherwise be one more "Note" in every template menu.
    note.GetAttributeValueMap().RemoveSystemValue(SystemAttributeIndex::kTemplateName);
    // A template id that finds no note leaves the primary attribute as the builder set it.
    if (const KestrinCore::Note* source = manager->GetNoteRepository()->Find(templateId)) {
      note.SetPrimaryAttributeId(source->GetPrimaryAttributeId());
    }
  }
  // The facade's rules hold here too: a title given with the new note, such as a selection that
  // runs over two lines, stays one line, and a blank one leaves the note untitled.
  NoteFacade(&note, manager).SetTitle(title);
}

// All checks that can refuse the insertion come before the builder is asked for a note, so a
// missing tree, outline, reference or template leaves the notebook untouched.
TreeListNode* OutlineNoteListInserter::DoInsert(const KestrinCore::Uuid& templateId,
                                                const QString& title, NodeInsertPosition position) {
  TreeList* tree = ActiveTree(*frame_);
  KestrinCore::Outline* outline = SectionOutline(*frame_);
  if (!tree || !outline) return nullptr;
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  if (!builder) return nullptr;

  TreeListNode* referenceNode =
      IsFocusedNodeSelected(*tree) ? tree->GetFocusedNode() : GetLastSelectedNode(*tree);
  KestrinCore::Note* reference = nullptr;
  if (referenceNode) {
    reference = GetNodeNote(*frame_, referenceNode);
  } else {
    referenceNode = tree->GetRoot();
    reference = outline->GetRoot();
    // The caller's position has no row to relate to here, so it is replaced: even Before becomes
    // the end of the top level.
    position = NodeInsertPosition::LastChild;
  }
  if (templateId.IsNull() || !reference) return nullptr;

  // The root row has no siblings: what goes beside it goes under it, as the note does.
  NodeInsertPosition nodePosition = position;
  if (IsRootNode(referenceNode) && nodePosition != NodeInsertPosition::FirstChild) {
    nodePosition = NodeInsertPosition::LastChild;
  }
  // Done while the outline does not yet hold the new note. A branch read after that could already
  // contain a row for it, and InsertNode would add a second one.
  ReadBranchBeforeInsert(referenceNode, nodePosition);
  KestrinCore::Note* note = nullptr;
  // Beside the root there is no place for a note, so Before and After turn into AddLastChild
  // below, in step with nodePosition above.
  const bool onRoot = reference->IsRoot() || IsRootNode(referenceNode);
  switch (ToOutlinePosition(position)) {
    case KestrinCore::NoteDestination::Before:
      note = onRoot ? builder->AddLastChild(reference, templateId)
                    : builder->AddBefore(reference, templateId);
      break;
    case KestrinCore::NoteDestination::After:
      note = onRoot ? builder->AddLastChild(reference, templateId)
                    : builder->AddAfter(reference, templateId);
      break;
    case KestrinCore::NoteDestination::FirstChild:
      note = builder->AddFirstChild(reference, templateId);
      break;
    default: {
      KestrinCore::Note* parent = reference;
      // LastSibling and LastChild both arrive here and differ only in the parent. With A1 under A
      // as the reference, LastSibling adds to A and LastChild adds to A1.
      if (position == NodeInsertPosition::LastSibling && !onRoot) {
        parent = reference->GetParent() ? reference->GetParent() : outline->GetRoot();
      }
      note = builder->AddLastChild(parent, templateId);
      break;
    }
  }
  if (!note) return nullptr;
  PrepareNewNote(*note, templateId, title);
  TreeListNode* node = InsertNode(*tree, referenceNode, nodePosition);
  if (!node) return nullptr;
  AttachNoteNodeData(node, note->GetId());
  return node;
}

TreeListNode* ListNoteListInserter::DoInsert(const KestrinCore::Uuid& templateId,
                                             const QString& title, NodeInsertPosition) {
  TreeList* tree = ActiveTree(*frame_);
  KestrinCore::Outline* outline = SectionOutline(*frame_);
  KestrinCore::EntityManager* manager = frame_->GetEntityManager();
  if (!tree || !outline || !manager) return nullptr;
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  if (!builder) return nullptr;
  KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), templateId);
  if (!note) return nullptr;
  PrepareNewNote(*note, templateId, title);

  TreeListNode* node = InsertNode(*tree, tree->GetRoot(), NodeInsertPosition::LastChild);
  if (!node) return nullptr;
  AttachNoteNodeData(node, note->GetId());

  View* view = frame_->GetView();
  // The new row is last, so a single comparison with its neighbour settles the common case: a note
  // that does not come before the last one, an equal one included, stays where it is.
  TreeListNode* previous = node->GetPrevSibling();
  if (!previous || !IsNoteNode(previous)) return node;
  if (CompareNotesInViewOrder(note->GetId(), *GetNodeNoteId(previous), view, manager) != -1) {
    return node;
  }
  TreeListNode* parent = node->GetParent();
  // The search leaves out two rows: the new one at the end and the one before it, already known to
  // come after the note. With b, d, f and a new c the count is 4, so b and d are searched and the
  // index is 1, before d. If both searched rows come before the note, the index is 2, which is f
  // itself, so the index names an existing row.
  const int index = FindSortedInsertIndex(parent->GetCount() - 2, [&](int i) {
    return CompareNotesInViewOrder(*GetNodeNoteId(parent->GetItem(i)), note->GetId(), view,
                                   manager);
  });
  MoveNode(*tree, node, parent->GetItem(index), NodeInsertPosition::Before);
  return node;
}

// The inserter keeps the bare frame pointer, so the frame must outlive it. The kind is read once,
// here; a frame that switches lists later needs a new inserter.
std::unique_ptr<AbstractNoteListInserter> CreateNoteListInserter(ViewFrameCore* frame) {
  if (frame->GetActiveListKind() == NoteListKind::kOutline) {
    return std::make_unique<OutlineNoteListInserter>(frame);
  }
  return std::make_unique<ListNoteListInserter>(frame);
}

}  // namespace Kestrin

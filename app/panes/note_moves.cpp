/*
 * Moves, copies and deletes notes in the notebook and makes the lists on screen follow. Within one
 * view a note and its row move as a pair, with one transaction around the whole selection. Between
 * views, and for copies, the work goes by note ids: they are read from the source's active list,
 * the notebook is changed in a transaction, and after the commit the lists are refreshed and the
 * new selection is posted to the target frame. Deletion is either a move to Deleted Notes, which
 * listeners hear of like a move between views, or a removal of whole branches.
 */
#include "panes/note_moves.h"

#include <QCoreApplication>
#include <set>

#include "api/core_values.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "api/tree_item.h"
#include "base/ui_texts.h"
#include "commands/window.h"
#include "interop/core_conversions.h"
#include "interop/core_list.h"
#include "logging/logger.h"
#include "panes/note_list_inserters.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// Keeps the order of the ids and clones each one, so the list does not point into the caller's
// vector.
std::unique_ptr<CoreList<KestrinCore::Uuid>> ToCoreIds(const std::vector<AutoUuid>& ids) {
  auto list = std::make_unique<CoreList<KestrinCore::Uuid>>();
  for (const AutoUuid& id : ids) list->Add(CloneUuid(id.Get()));
  return list;
}

NoteList* ActiveList(FrameLists& frame) {
  View* view = frame.GetView();
  return view != nullptr ? view->GetActiveNoteList() : nullptr;
}

// The note of the row, else the section's root note (the position becomes last child).
KestrinCore::Note* TargetNoteOf(FrameLists& frame, TreeListNode* targetNode,
                                KestrinCore::NoteDestination& position) {
  // position is both read and written: it is kept when the row leads to a note and replaced when
  // the root takes over. A drop above a group row, for example, comes in as Before and goes out as
  // LastChild.
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (manager == nullptr) return nullptr;
  if (targetNode != nullptr && IsNoteNode(targetNode))
    if (KestrinCore::Note* note = manager->GetNoteRepository()->Find(*GetNodeNoteId(targetNode)))
      return note;
  // Before or After would place the notes beside the root, outside the section's tree; under the
  // root they become top-level notes.
  position = KestrinCore::NoteDestination::LastChild;
  KestrinCore::Outline* outline = manager->GetOutline(frame.GetSectionId());
  return outline != nullptr ? outline->GetRoot() : nullptr;
}

void MoveRow(TreeList& tree, TreeListNode* node, TreeListNode* target,
             NodeInsertPosition position) {
  // With siblings A, B and C, a row moved after A goes before B, and a row moved after C goes to
  // the end of their parent.
  if (position == NodeInsertPosition::After) {
    // Below the target and everything under it: before its next sibling, else last of its parent.
    if (TreeListNode* next = target->GetNextSibling()) {
      MoveNode(tree, node, next, NodeInsertPosition::Before);
    } else {
      TreeListNode* parent = target->GetParent();
      node->MoveTo(parent, parent->GetCount());
    }
    return;
  }
  MoveNode(tree, node, target, position);
}

}  // namespace

// Section ids are taken from the views, and a null view leaves a default id. When notes go to
// Deleted Notes and the window has no view of it, a listener has the target note id, that
// section's root, to tell where they went.
NotesMovedBetweenViewsEventArgs::NotesMovedBetweenViewsEventArgs(
    View* sourceView, View* targetView, std::vector<AutoUuid> noteIds,
    const KestrinCore::Uuid& targetNoteId, KestrinCore::NoteDestination position)
    : sourceSectionId_(sourceView != nullptr ? AutoUuid(sourceView->GetSectionId()) : AutoUuid()),
      targetSectionId_(targetView != nullptr ? AutoUuid(targetView->GetSectionId()) : AutoUuid()),
      sourceView_(sourceView),
      targetView_(targetView),
      noteIds_(std::move(noteIds)),
      targetNoteId_(targetNoteId),
      position_(position) {}

EventDispatcherImpl<NotesMovedBetweenViewsListener>& GetNotesMovedDispatcher() {
  static EventDispatcherImpl<NotesMovedBetweenViewsListener> dispatcher;
  return dispatcher;
}

void FireNotesMovedBetweenViews(View* sourceView, View* targetView,
                                const std::vector<AutoUuid>& noteIds,
                                const KestrinCore::Uuid& targetNoteId,
                                KestrinCore::NoteDestination position) {
  NotesMovedBetweenViewsEventArgs args(sourceView, targetView, noteIds, targetNoteId, position);
  GetNotesMovedDispatcher().Raise(&NotesMovedBetweenViewsListener::OnNotesMovedBetweenViews, args);
}

void ShowNoteListInformation(FrameLists& frame, const QString& message) {
  // The sink gets the text alone, so it cannot tell information from errors, which take the same
  // way in ShowNoteListError. With neither a sink nor an application object the message is
  // dropped.
  if (const NoteListMessageSink sink = frame.GetNoteListMessages()) return sink(message);
  if (theApp != nullptr) theApp->ShowInformation(message);
}

void ShowNoteListError(FrameLists& frame, const QString& message) {
  if (const NoteListMessageSink sink = frame.GetNoteListMessages()) return sink(message);
  if (theApp != nullptr) theApp->ShowError(message);
}

void MoveNodeNote(FrameLists& frame, TreeListNode* node, TreeListNode* targetNode,
                  NodeInsertPosition position) {
  KestrinCore::Note* note = GetNodeNote(frame, node);
  KestrinCore::Note* target = GetNodeNote(frame, targetNode);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (note == nullptr || target == nullptr || manager == nullptr) return;
  // This has to come before the notebook is changed: read afterwards, the target's branch could
  // already contain the moved note, and MoveRow would then bring in a second row for it.
  ReadBranchBeforeInsert(targetNode, position);
  // The notebook goes first, so when it refuses with an exception the row has not moved yet.
  manager->GetOutlineService()->MoveNote(note, target, ToOutlinePosition(position));
  MoveRow(*node->GetTreeList(), node, targetNode, position);
}

bool MoveNodesToTarget(FrameLists& frame, const std::vector<TreeListNode*>& nodes,
                       TreeListNode* targetNode, bool above, bool asChild) {
  if (targetNode == nullptr || nodes.empty()) return false;
  // A note cannot go below itself. With A over B over C, dropping A on C walks up from C over B to
  // A, finds A among the moved rows and refuses the whole move before anything has changed.
  for (TreeListNode* ancestor = targetNode->GetParent(); ancestor != nullptr;
       ancestor = ancestor->GetParent())
    for (TreeListNode* node : nodes)
      if (node == ancestor) {
        ShowNoteListInformation(frame, LoadResString(Reconst::ErrorCannotPasteToItself));
        return false;
      }
  CoreSession* session = frame.GetView() != nullptr ? frame.GetView()->GetCoreSession() : nullptr;
  if (session == nullptr) return false;
  // Updates are held back on the target's tree alone, so the rows have to come from that same
  // tree.
  TreeList& tree = *targetNode->GetTreeList();
  try {
    // Declared inside the try block so that it is destroyed before the handler runs. An
    // uncommitted move is then already abandoned when the handler's Refresh reads the notebook.
    ScopedTransaction transaction(session);
    tree.BeginUpdate();
    // asChild wins over above. Each row in turn becomes the last child, which keeps their order.
    if (asChild) {
      for (TreeListNode* node : nodes)
        MoveNodeNote(frame, node, targetNode, NodeInsertPosition::LastChild);
    } else if (above) {
      // Each lands directly above the target, so going first to last keeps the order.
      for (TreeListNode* node : nodes)
        MoveNodeNote(frame, node, targetNode, NodeInsertPosition::Before);
    } else {
      // Here the order is reversed: for A and B after T, B lands first (T, B), then A directly
      // behind T (T, A, B). Going first to last would end as T, B, A.
      for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        MoveNodeNote(frame, *node, targetNode, NodeInsertPosition::After);
    }
    tree.EndUpdate();
    transaction.Commit();
    return true;
  } catch (const std::exception& error) {
    // The rows moved so far no longer match the notebook: the list is built anew from it.
    if (tree.IsUpdating()) tree.EndUpdate();
    LogCurrentException("Moving notes failed", __FILE__, __LINE__);
    if (NoteList* list = ActiveList(frame)) list->Refresh();
    ShowNoteListError(frame, QString::fromUtf8(error.what()));
    return false;
  }
}

std::vector<TreeListNode*> GetSelectedBranchNodes(TreeList& tree) {
  std::vector<TreeListNode*> nodes;
  // The rows are gathered before anything is moved, because moving them during the walk would
  // change the tree under the iterator.
  std::unique_ptr<NodeIterator> walk = CreateNodeIterator(&tree, NodeIteratorKind::kSelectedNodes);
  for (TreeListNode* node = walk->First(); node != nullptr; node = walk->Next())
    nodes.push_back(node);
  return nodes;
}

bool MoveSelectedBranchesToTarget(FrameLists& frame, TreeListNode* targetNode, bool above,
                                  bool asChild) {
  TreeList* tree = frame.GetCurrentNoteTree();
  if (tree == nullptr) return false;
  return MoveNodesToTarget(frame, GetSelectedBranchNodes(*tree), targetNode, above, asChild);
}

bool MoveNotesBetweenViews(FrameLists& sourceFrame, FrameLists& targetFrame,
                           const std::vector<AutoUuid>& noteIds, TreeListNode* targetNode,
                           KestrinCore::NoteDestination outlinePosition) {
  View* targetView = targetFrame.GetView();
  CoreSession* session = targetView != nullptr ? targetView->GetCoreSession() : nullptr;
  // The ids are resolved through the target's entity manager, so both frames must show the same
  // notebook.
  KestrinCore::EntityManager* manager = targetFrame.GetEntityManager();
  if (session == nullptr || manager == nullptr || noteIds.empty()) return false;
  // A copy, because TargetNoteOf may turn it into LastChild; the move and the announcement both
  // use the result.
  KestrinCore::NoteDestination position = outlinePosition;
  KestrinCore::Note* target = TargetNoteOf(targetFrame, targetNode, position);
  if (target == nullptr) return false;
  const AutoUuid targetId(target->GetId());
  try {
    ScopedTransaction transaction(session);
    manager->GetOutlineService()->MoveNotes(*ToCoreIds(noteIds), target, position);
    transaction.Commit();
  } catch (const std::exception&) {
    LogCurrentException("Moving notes between views failed", __FILE__, __LINE__);
    // A refusal is logged but not shown, and nothing is announced, refreshed or selected.
    return false;
  }
  // Announced after the commit, so a listener that reads the notebook finds the notes in their new
  // place.
  FireNotesMovedBetweenViews(sourceFrame.GetView(), targetView, noteIds, targetId.Get(), position);
  // Both lists show the notebook as it is now before the moved notes are selected.
  if (NoteList* list = ActiveList(sourceFrame)) list->Refresh();
  if (&sourceFrame != &targetFrame)
    if (NoteList* list = targetView->GetActiveNoteList()) list->Refresh();
  targetFrame.PostRequest(FrameRequest::SelectNotes, noteIds);
  return true;
}

bool CopyNotesToView(FrameLists& sourceFrame, FrameLists& targetFrame,
                     const std::vector<AutoUuid>& noteIds, TreeListNode* targetNode,
                     KestrinCore::NoteDestination outlinePosition, bool notesOnly) {
  View* targetView = targetFrame.GetView();
  CoreSession* session = targetView != nullptr ? targetView->GetCoreSession() : nullptr;
  KestrinCore::EntityManager* manager = targetFrame.GetEntityManager();
  if (session == nullptr || manager == nullptr || noteIds.empty()) return false;
  KestrinCore::NoteDestination position = outlinePosition;
  KestrinCore::Note* target = TargetNoteOf(targetFrame, targetNode, position);
  if (target == nullptr) return false;
  // Stays empty when copying throws or gives an invalid result, and so serves as the success flag
  // further down.
  std::vector<AutoUuid> copies;
  try {
    ScopedTransaction transaction(session);
    KestrinCore::OutlineService* outlines = manager->GetOutlineService();
    const std::unique_ptr<CoreList<KestrinCore::Uuid>> ids = ToCoreIds(noteIds);
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Note>> first(
        notesOnly ? outlines->CopyNotes(*ids, target, position)
                  : outlines->CopyBranches(*ids, target, position));
    if (first && first->IsValid() && first->GetValue() != nullptr) {
      const AutoUuid firstId(first->GetValue()->GetId());
      transaction.Commit();
      // The service hands back the first copy alone. The others are expected as its next siblings,
      // so as many notes as were listed are read from there on.
      copies = CollectNoteRun(*manager->GetNoteRepository(), targetFrame.GetSectionId(),
                              firstId.Get(), static_cast<int>(noteIds.size()));
    } else {
      transaction.Abandon();
    }
  } catch (const std::exception&) {
    LogCurrentException("Copying notes failed", __FILE__, __LINE__);
  }
  if (NoteList* list = targetView->GetActiveNoteList()) list->Refresh();
  if (!copies.empty()) targetFrame.PostRequest(FrameRequest::SelectNotes, copies);
  // A copy changes the source's section only if that is the target section as well. The source
  // frame is therefore asked to reload just when it shows the same section from a different
  // window.
  if (&sourceFrame != &targetFrame &&
      UuidEquals(sourceFrame.GetSectionId(), targetFrame.GetSectionId()) &&
      sourceFrame.GetWindowId() != targetFrame.GetWindowId())
    sourceFrame.PostRequest(FrameRequest::ReloadNoteList);
  return !copies.empty();
}

KestrinCore::NoteDestination DropOutlinePosition(bool above, bool asChild) {
  if (asChild) return KestrinCore::NoteDestination::LastChild;
  return above ? KestrinCore::NoteDestination::Before : KestrinCore::NoteDestination::After;
}

bool CopySelectionWithinView(FrameLists& frame, TreeListNode* targetNode, bool above,
                             bool asChild) {
  NoteList* list = ActiveList(frame);
  if (list == nullptr) return false;
  // The frame is source and target at once, so no extra reload is posted. The final false has the
  // notes copied with their branches.
  return CopyNotesToView(frame, frame, list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes),
                         targetNode, DropOutlinePosition(above, asChild), false);
}

bool MoveSelectionFromView(FrameLists& sourceFrame, FrameLists& targetFrame,
                           TreeListNode* targetNode, bool above, bool asChild) {
  NoteList* list = ActiveList(sourceFrame);
  if (list == nullptr) return false;
  return MoveNotesBetweenViews(sourceFrame, targetFrame,
                               list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes),
                               targetNode, DropOutlinePosition(above, asChild));
}

bool CopySelectionFromView(FrameLists& sourceFrame, FrameLists& targetFrame,
                           TreeListNode* targetNode, bool above, bool asChild) {
  NoteList* list = ActiveList(sourceFrame);
  if (list == nullptr) return false;
  return CopyNotesToView(sourceFrame, targetFrame,
                         list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes), targetNode,
                         DropOutlinePosition(above, asChild), false);
}

std::vector<AutoUuid> CollectNoteRun(KestrinCore::NoteRepository& notes,
                                     const KestrinCore::Uuid& sectionId,
                                     const KestrinCore::Uuid& firstNoteId, int count) {
  std::vector<AutoUuid> run;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      notes.GetTreeItems(sectionId, *GetNullUuid()));
  // -1 means the first note has not been met yet; afterwards this holds its depth. For X/1, A/1,
  // a/2, B/1, C/1 with A as first note and a count of 2, X is skipped, A sets the level to 1, a is
  // passed over as deeper and B completes the run. An unknown first note or a count of 0 gives an
  // empty result.
  int level = -1;
  while (items && items->MoveNext() && static_cast<int>(run.size()) < count) {
    const KestrinCore::TreeItem* item = items->GetCurrent();
    if (level < 0) {
      if (!UuidEquals(item->GetId(), firstNoteId)) continue;
      level = item->GetDepth();
      run.emplace_back(item->GetId());
      continue;
    }
    // A smaller depth means the parent's branch has ended, so the run may come out shorter than
    // count.
    if (item->GetDepth() < level) break;
    if (item->GetDepth() == level) run.emplace_back(item->GetId());
  }
  return run;
}

bool HasUndeletableTemplates(FrameLists& frame) {
  View* view = frame.GetView();
  NoteList* list = ActiveList(frame);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (view == nullptr || list == nullptr || manager == nullptr || !view->IsTemplatesSection())
    return false;
  const AutoUuid templateAttribute = GetSystemAttributeUuid(SystemAttributeIndex::kTemplate);
  for (const AutoUuid& id : list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes)) {
    if (IsProtectedTemplateId(id.Get())) return true;
    // A new list for each id, so that the search asks about this template alone and not about
    // earlier ones too.
    const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
    const KestrinCore::DestroyingPtr<KestrinCore::Criterion> usesIt(
        KestrinCore::CreateNoteCriterion(templateAttribute.Get(), KestrinCore::Condition::Is,
                                         id.Get()));
    criteria->Add(*usesIt);
    if (manager->GetNoteRepository()->ExistNotesMatching(*criteria)) return true;
  }
  return false;
}

void DeleteSelectedNotes(FrameLists& frame) {
  if (HasUndeletableTemplates(frame)) {
    ShowNoteListInformation(frame, LoadResString(Reconst::ErrorUsedTemplates));
    return;
  }
  View* view = frame.GetView();
  NoteList* list = ActiveList(frame);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (view == nullptr || list == nullptr || manager == nullptr) return;
  const std::vector<AutoUuid> ids = list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes);
  if (ids.empty()) return;
  if (!view->IsTemplatesSection() && !view->IsDeletedNotesSection()) {
    KestrinCore::Outline* trash = manager->GetOutline(GetDeletedNotesSectionId());
    if (trash == nullptr) return;
    const AutoUuid trashRoot(trash->GetRoot()->GetId());
    manager->GetOutlineService()->MoveNotes(*ToCoreIds(ids), trash->GetRoot(),
                                            KestrinCore::NoteDestination::LastChild);
    Window* window = view->GetWindow();
    // Null is a valid result here: the move is announced all the same, without a target view.
    View* trashView = window != nullptr ? window->FindSectionView(view->GetCoreSession(),
                                                                  GetDeletedNotesSectionId())
                                        : nullptr;
    // The lists' presenters take the rows out and keep the focus on the note after them.
    FireNotesMovedBetweenViews(view, trashView, ids, trashRoot.Get(),
                               KestrinCore::NoteDestination::LastChild);
    return;
  }
  // Asked before the removal, while the list still has the rows to choose from.
  const AutoUuid focusAfter = list->GetNoteIdAfterRemoval();
  // A note goes with its whole branch, whatever the list shows of it: a removed parent would
  // leave its children behind as top-level notes. Children go before their parents.
  KestrinCore::NoteRepository* notes = manager->GetNoteRepository();
  std::vector<AutoUuid> branch;
  std::set<QString> seen;
  for (const AutoUuid& id : ids) {
    // A selected child also turns up in the branch of its selected parent; the set lets each id in
    // once. For the same reason it does not matter whether a listed branch begins with the note
    // itself.
    auto add = [&](const KestrinCore::Uuid& each) {
      if (seen.insert(UuidToUnicodeString(each)).second) branch.emplace_back(each);
    };
    add(id.Get());
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        notes->GetTreeItems(frame.GetSectionId(), id.Get()));
    while (items && items->MoveNext()) add(items->GetCurrent()->GetId());
  }
  // For P with child C and grandchild G, branch holds P, C, G and is walked back as G, C, P. This
  // order depends on ids naming a parent ahead of its selected children. A note that can no longer
  // be found is skipped.
  for (auto id = branch.rbegin(); id != branch.rend(); ++id)
    if (KestrinCore::Note* note = notes->Find(id->Get())) notes->Remove(note);
  list->Refresh();
  if (!focusAfter.Get().IsNull()) frame.PostRequest(FrameRequest::FocusNote, {focusAfter});
}

}  // namespace Kestrin

#include "views/outline_commands.h"

#include <algorithm>

#include "api/core_values.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/unit_of_work.h"
#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/outline_session.h"
#include "sessions/undo_service.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "views/view_command_services.h"
#include "views/view_utilities.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

bool HasFocusedSelection(const TreeList& tree) {
  const TreeListNode* focused = tree.GetFocusedNode();
  return focused != nullptr && focused->IsSelected();
}

// The notes of the ids, as the outline service takes them; the list owns its copies.
std::unique_ptr<CoreList<KestrinCore::Uuid>> ToCoreIds(const std::vector<AutoUuid>& ids) {
  auto list = std::make_unique<CoreList<KestrinCore::Uuid>>();
  for (const AutoUuid& id : ids) list->Add(CloneUuid(id.Get()));
  return list;
}

}  // namespace

TreeListNode* ExpandCollapseCommand::GetTargetNode() {
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr) return nullptr;
  if (TreeListNode* single = GetSingleSelectedNode(*tree)) return single;
  return tree->GetFocusedNode();
}

// Through the frame, which keeps the rows' new states for the rebuilds to come.
void ExpandCollapseCommand::SetExpanded(TreeListNode* node, bool expanded, bool wholeBranch) {
  TreeList* tree = GetActiveListControl();
  if (tree != nullptr && GetFrame() != nullptr)
    GetFrame()->SetRowsExpanded(*tree, node, expanded, wholeBranch);
}

bool ExpandCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseNode(); }
void ExpandCommand::DoExecute(CommandArgs*) {
  TreeListNode* node = GetTargetNode();
  if (node == nullptr) return;
  SetExpanded(node, true, false);
  GetFrame()->PostScrollBranchIntoView(node);
}

bool ExpandChildrenCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseNode(); }
void ExpandChildrenCommand::DoExecute(CommandArgs*) {
  TreeListNode* node = GetTargetNode();
  if (node == nullptr) return;
  SetExpanded(node, true, true);
  GetFrame()->PostScrollBranchIntoView(node);
}

bool ExpandAllCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseAll(); }
void ExpandAllCommand::DoExecute(CommandArgs*) { SetExpanded(nullptr, true, true); }

bool CollapseCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseNode(); }
void CollapseCommand::DoExecute(CommandArgs*) {
  if (TreeListNode* node = GetTargetNode()) SetExpanded(node, false, false);
}

bool CollapseChildrenCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseNode(); }
void CollapseChildrenCommand::DoExecute(CommandArgs*) {
  if (TreeListNode* node = GetTargetNode()) SetExpanded(node, false, true);
}

bool CollapseAllCommand::IsEnabled(CommandArgs*) { return CanExpandOrCollapseAll(); }
void CollapseAllCommand::DoExecute(CommandArgs*) {
  if (GetActiveListControl() == nullptr || GetFrame() == nullptr) return;
  SetExpanded(nullptr, false, true);
  GetFrame()->ActivateList(GetFrame()->GetActiveListKind());
}

bool MoveNodesCommand::IsMovable() {
  View* view = GetOwnerView();
  if (!view->CanModify() || !IsViewEditable(view)) return false;
  if (ViewSession* session = view->GetViewSession();
      session != nullptr && !session->GetFilterText().isEmpty())
    return false;
  NoteList* list = GetActiveNoteList();
  if (list == nullptr || list->IsFlatList() || list->IsEditing()) return false;
  return !IsEditorModeEnabled() && GetNoteListOperations() != nullptr;
}

void MoveNodesCommand::Move(TreeListNode* node, TreeListNode* reference,
                            NodeInsertPosition position) {
  GetNoteListOperations()->MoveNodeNote(*GetFrame(), node, reference, position);
}

void MoveNodesCommand::Finish(TreeListNode* focused) {
  if (focused != nullptr) {
    focused->SetFocused(true);
    GetFrame()->MakeNodeVisible(focused);
  }
  NoteList* list = GetActiveNoteList();
  CoreSession* session = GetCoreSession();
  if (list != nullptr && session != nullptr && list->IsSingleNoteSelected())
    if (UndoService* undo = session->GetUndoService())
      undo->SetActionName(list->GetSelectedNoteTitle());
}

bool MoveUpCommand::IsEnabled(CommandArgs*) {
  if (!IsMovable()) return false;
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr || !HasFocusedSelection(*tree)) return false;
  TreeListNode* first = tree->GetFirstSelected();
  return first != nullptr && first->GetPrevSibling() != nullptr;
}

void MoveUpCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  TreeListNode* focused = tree->GetFocusedNode();
  for (TreeListNode* node = tree->GetFirstSelected(); node != nullptr;) {
    TreeListNode* next = node->GetNextSibling();
    if (node->IsSelected())
      if (TreeListNode* previous = node->GetPrevSibling())
        Move(node, previous, NodeInsertPosition::Before);
    node = next;
  }
  Finish(focused);
}

bool MoveDownCommand::IsEnabled(CommandArgs*) {
  if (!IsMovable()) return false;
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr || !HasFocusedSelection(*tree)) return false;
  TreeListNode* last = tree->GetLastSelected();
  return last != nullptr && last->GetNextSibling() != nullptr;
}

void MoveDownCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  TreeListNode* focused = tree->GetFocusedNode();
  const bool focusedOnTop = GetFrame()->GetTopVisibleNode(tree) == focused;
  for (TreeListNode* node = tree->GetLastSelected(); node != nullptr;) {
    TreeListNode* previous = node->GetPrevSibling();
    if (node->IsSelected())
      if (TreeListNode* next = node->GetNextSibling()) Move(node, next, NodeInsertPosition::After);
    node = previous;
  }
  if (focusedOnTop && focused != nullptr && focused->GetPrevSibling() != nullptr)
    GetFrame()->MakeNodeVisible(focused->GetPrevSibling());
  Finish(focused);
}

bool MoveLeftCommand::IsEnabled(CommandArgs*) {
  TreeList* tree = GetOutlineTree();
  if (!IsMovable() || tree == nullptr || !HasFocusedSelection(*tree)) return false;
  TreeListNode* first = tree->GetFirstSelected();
  return first != nullptr && first->GetParent() != nullptr && !IsRootNode(first->GetParent());
}

void MoveLeftCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetOutlineTree();
  TreeListNode* focused = tree->GetFocusedNode();
  TreeListNode* first = tree->GetFirstSelected();
  TreeListNode* target = first->GetParent();
  for (TreeListNode* node = first; node != nullptr;) {
    TreeListNode* next = node->GetNextSibling();
    if (node->IsSelected()) {
      Move(node, target, NodeInsertPosition::After);
      target = node;
    }
    node = next;
  }
  Finish(focused);
}

bool MoveRightCommand::IsEnabled(CommandArgs*) {
  TreeList* tree = GetOutlineTree();
  if (!IsMovable() || tree == nullptr || !HasFocusedSelection(*tree)) return false;
  TreeListNode* first = tree->GetFirstSelected();
  return first != nullptr && first->GetPrevSibling() != nullptr &&
         !GetOwnerView()->IsInTemplatesSectionGroup();
}

void MoveRightCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetOutlineTree();
  TreeListNode* focused = tree->GetFocusedNode();
  TreeListNode* first = tree->GetFirstSelected();
  TreeListNode* target = first->GetPrevSibling();
  for (TreeListNode* node = first; node != nullptr;) {
    TreeListNode* next = node->GetNextSibling();
    if (node->IsSelected()) Move(node, target, NodeInsertPosition::LastChild);
    node = next;
  }
  Finish(focused);
}

bool MoveCopyNoteCommand::IsEnabled(CommandArgs*) {
  View* view = GetOwnerView();
  if (GetSectionPickerHost() == nullptr) return false;
  if (!((view->CanModify() && !view->IsInTemplatesSectionGroup()) ||
        view->IsInDeletedItemsSectionGroup()))
    return false;
  TreeList* tree = GetActiveListControl();
  NoteList* list = GetActiveNoteList();
  return tree != nullptr && HasFocusedSelection(*tree) && list != nullptr &&
         list->HasSelectedNotes();
}

bool MoveCopyNoteCommand::IsVisible(CommandArgs*) {
  Options* options = GetOptions();
  return options == nullptr || !options->GetDisableMultiSections();
}

void MoveCopyNoteCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  NoteList* list = GetActiveNoteList();
  if (manager == nullptr || list == nullptr) return;
  View* view = GetOwnerView();
  std::vector<SectionPickerRow> sections;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> all(
      manager->GetSectionRepository()->GetAll());
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Section*>> found(
      all ? all->GetEnumerator() : nullptr);
  while (found && found->MoveNext()) {
    KestrinCore::Section* section = found->GetCurrent();
    // The user's sections only: the templates and the deleted notes have groups of their own.
    if (UuidEquals(section->GetSectionGroupId(), GetTemplatesSectionGroupId()) ||
        UuidEquals(section->GetSectionGroupId(), GetDeletedItemsSectionGroupId()))
      continue;
    sections.push_back({ToUnicodeString(section->GetTitle()), section->GetColorCode(),
                        AutoUuid(section->GetId())});
  }
  MainWindowRole* main = GetMainWindow();
  AutoUuid chosen;
  const int result = GetSectionPickerHost()->Run(main != nullptr ? main->GetForm() : nullptr,
                                                 sections, view->GetSectionId(), chosen);
  if (result != SectionPickerHost::kMove && result != SectionPickerHost::kCopy) return;
  if (chosen.Get().IsNull()) return;
  KestrinCore::Outline* outline = manager->GetOutline(chosen.Get());
  if (outline == nullptr) return;
  KestrinCore::OutlineService* outlines = manager->GetOutlineService();
  const std::vector<AutoUuid> ids = list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes);
  if (ids.empty()) return;
  if (result == SectionPickerHost::kMove) {
    if (UuidEquals(chosen.Get(), view->GetSectionId())) return;
    const AutoUuid hoisted = GetHoistedNoteId();
    if (!hoisted.Get().IsNull() && list->IsNoteSelected(hoisted.Get()))
      view->Execute(CommandIds::View::ToggleHoist, nullptr);
    const AutoUuid keep = list->GetNoteIdAfterRemoval();
    if (!keep.Get().IsNull()) list->SelectNote(keep.Get());
    outlines->MoveNotes(*ToCoreIds(ids), outline->GetRoot(),
                        KestrinCore::NoteDestination::LastChild);
    ScopedAppUpdate redrawLock(main != nullptr ? main->GetForm() : nullptr);
    RefreshSectionView(view->GetSectionId());
    RefreshSectionView(chosen.Get());
    return;
  }
  KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Note>> copied(outlines->CopyNotes(
      *ToCoreIds(ids), outline->GetRoot(), KestrinCore::NoteDestination::LastChild));
  ScopedAppUpdate redrawLock(main != nullptr ? main->GetForm() : nullptr);
  RefreshSectionView(chosen.Get());
}

void MoveCopyNoteCommand::RefreshSectionView(const KestrinCore::Uuid& sectionId) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  Window* window = GetOwnerView()->GetWindow();
  if (manager == nullptr || window == nullptr ||
      manager->GetSectionRepository()->Find(sectionId) == nullptr)
    return;
  auto* view = dynamic_cast<ViewExt*>(window->FindSectionView(GetCoreSession(), sectionId));
  if (view == nullptr || !view->HasFrame()) return;
  if (NoteList* list = view->GetActiveNoteList()) list->Refresh();
}

bool CanSortNotes(View* view) {
  if (view == nullptr || !view->CanModify() || !IsViewEditable(view) ||
      !view->IsOutlinePerspectiveActive())
    return false;
  NoteList* list = view->GetActiveNoteList();
  if (list == nullptr || list->IsEditing()) return false;
  Window* window = view->GetWindow();
  if (window != nullptr && window->GetWindowSession() != nullptr &&
      window->GetWindowSession()->IsEditorModeEnabled())
    return false;
  OutlineSession* outline = view->GetOutlineSession();
  return outline == nullptr || outline->GetNoteId().IsNull() ||
         !UuidEquals(outline->GetNoteId(), list->GetSelectedNoteId());
}

bool SortCommand::IsEnabled(CommandArgs*) { return CanSortNotes(GetOwnerView()); }

void SortCommand::DoExecute(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  KestrinCore::EntityManager* manager = GetEntityManager();
  TreeList* tree = GetOutlineTree();
  if (list == nullptr || manager == nullptr || tree == nullptr) return;
  AutoUuid noteId;
  {
    const KestrinCore::DestroyingPtr<NoteIdEnumerator> ids(
        list->CreateSelectedNoteEnumerator(NoteSelectionScope::kSelectedNodes));
    if (ids && ids->MoveNext()) noteId = AutoUuid(*ids->GetCurrent());
  }
  if (noteId.Get().IsNull() || manager->GetNoteRepository()->Find(noteId.Get()) == nullptr) return;
  // The service sorts a note's siblings; the first child's siblings are the note's children.
  TreeListNode* row = FindNodeForNote(*tree, noteId.Get());
  const KestrinCore::Uuid* childId = row != nullptr ? GetNodeNoteId(row->GetFirstChild()) : nullptr;
  KestrinCore::Note* child =
      childId != nullptr ? manager->GetNoteRepository()->Find(*childId) : nullptr;
  if (child != nullptr) manager->GetOutlineService()->SortSiblings(child);
  if (SharedMainCore* shared = GetSharedMainCore())
    if (WorkspaceEventDispatcher* workspace = shared->GetWorkspaceEventDispatcher()) {
      const ChildNotesSortedEventArgs args(GetCoreSession(), GetOwnerView()->GetSectionId(),
                                           noteId.Get());
      workspace->Raise(&WorkspaceEventListener::OnChildNotesSorted, args);
    }
}

namespace {

// Orders every parent's children by the column's text, equal texts keeping their order.
void SortRowsByColumn(TreeList& tree, const TreeListColumn& column, bool descending,
                      ViewFrameCore& frame, NoteListOperations& operations) {
  std::vector<TreeListNode*> parents = {tree.GetRoot()};
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->HasChildren()) parents.push_back(node);
  for (TreeListNode* parent : parents) {
    std::vector<TreeListNode*> children;
    for (int i = 0; i < parent->GetCount(); ++i) children.push_back(parent->GetItem(i));
    std::vector<QString> texts;
    for (TreeListNode* child : children)
      texts.push_back(operations.GetColumnText(frame, column, *child));
    std::vector<int> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const int compared = QString::localeAwareCompare(texts[a], texts[b]);
      return descending ? compared > 0 : compared < 0;
    });
    for (size_t i = 0; i < order.size(); ++i)
      children[order[i]]->MoveTo(parent, static_cast<int>(i));
  }
}

}  // namespace

bool SortByColumnCommand::IsEnabled(CommandArgs*) { return CanSortNotes(GetOwnerView()); }

void SortByColumnCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  NoteListOperations* operations = GetNoteListOperations();
  ViewSession* session = GetOwnerView()->GetViewSession();
  if (tree == nullptr || operations == nullptr || session == nullptr || GetFrame() == nullptr)
    return;
  TreeListColumn* column = nullptr;
  if (!session->GetColumnAttributeId().IsNull())
    column = operations->FindColumnForAttribute(*tree, session->GetColumnAttributeId());
  if (column == nullptr) column = tree->GetFocusedColumn();
  if (column == nullptr) return;
  SortOptions& rules = session->GetSortOptions();
  rules.GetRule(0).SetAttributeId(operations->GetColumnAttributeId(*column).Get());
  rules.GetRule(0).SetDescending(descending_ ? 1 : 0);
  for (size_t rule = 1; rule < SortOptions::kRuleCount; ++rule) {
    rules.GetRule(rule).SetAttributeId(*GetNullUuid());
    rules.GetRule(rule).SetDescending(0);
  }
  tree->BeginUpdate();
  SortRowsByColumn(*tree, *column, descending_, *GetFrame(), *operations);
  tree->EndUpdate();
  // The header shows no sort mark: the order was made once and is not kept up.
  column->SetSortMarker(kTreeListNoSortMarker);
  if (GetFrame() != nullptr && tree->GetFocusedNode() != nullptr)
    GetFrame()->MakeNodeVisible(tree->GetFocusedNode());
}

bool ToggleHoistCommand::IsEnabled(CommandArgs*) {
  if (GetOwnerView()->IsInSystemSectionGroup()) return false;
  if (!GetHoistedNoteId().Get().IsNull()) return true;
  TreeList* tree = GetOutlineTree();
  return tree != nullptr && tree->GetSelectionCount() == 1 &&
         tree->GetSelection(0) == tree->GetFocusedNode();
}

QString ToggleHoistCommand::GetCaption(CommandArgs*) {
  return LoadResString(GetHoistedNoteId().Get().IsNull() ? Reconst::HoistCaption
                                                         : Reconst::DehoistCaption);
}

QString ToggleHoistCommand::GetHint(CommandArgs*) {
  return LoadResString(GetHoistedNoteId().Get().IsNull() ? Reconst::HoistHint
                                                         : Reconst::DehoistHint);
}

int ToggleHoistCommand::GetImageIndex(CommandArgs*) {
  return GetHoistedNoteId().Get().IsNull() ? kHoistImageIndex : kDehoistImageIndex;
}

void ToggleHoistCommand::DoExecute(CommandArgs*) {
  OutlineSession* outline = GetOutlineSession();
  if (outline == nullptr) return;
  View* view = GetOwnerView();
  if (!outline->GetNoteId().IsNull()) {
    outline->SetNoteId(*GetNullUuid());
  } else {
    const AutoUuid selected = GetSelectedNoteId();
    if (selected.Get().IsNull()) return;
    LeaveEditorMode();
    if (!view->IsDefaultPerspectiveActive() && view->IsDefaultPerspectiveOutline()) {
      CommandArgs none;
      view->Execute(CommandIds::View::FindInDefaultPerspective, &none);
    }
    outline->SetNoteId(selected.Get());
  }
  if (NoteList* list = GetActiveNoteList()) list->Refresh();
  WindowViewHost* main = GetWindowViewHost();
  if (ViewEventDispatcher* events = main != nullptr ? main->GetViewEventDispatcher() : nullptr) {
    ViewEventArgs args(view);
    events->Dispatch(view, &ViewEventListener::OnHoistChanged, args);
  }
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

/*
 * Finds a target row, link or search state for each navigation command and passes it to a service
 * of the frame. The tree movements share one path: TreeMoveCommand asks the subclass's GetTarget
 * both to decide whether the command is enabled and again to perform the move, so GetTarget must
 * stay free of side effects. The find commands share the dialog host, and a repeated search falls
 * back to opening the dialog when it has no text to look for. Missing services or a missing frame
 * generally disable a command or make it do nothing.
 */
#include "views/navigation_commands.h"

#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/editor_adaptor.h"
#include "commands/app_link_navigation.h"
#include "commands/command_routing.h"
#include "commands/main_window_role.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "platform/tree_list.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "settings/options.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

// Shown on screen: visible itself and inside expanded branches only.
bool IsOnScreen(const TreeListNode* node) {
  // A hidden ancestor hides the row too, so the walk climbs to the top and stops before the root,
  // whose own visibility does not count. Visible ancestors are not enough: a row under a collapsed
  // parent passes this loop and fails the expansion test that follows. The node must not be null.
  for (const TreeListNode* row = node; row != nullptr && !row->IsRoot(); row = row->GetParent())
    if (!row->IsVisible()) return false;
  return node->AreAncestorsExpanded();
}

TreeListNode* NextOnScreen(const TreeListNode* node) {
  // The starting row is never returned. If the next row is hidden and the one after it is on
  // screen, the second is the result; null means that no such row is left.
  TreeListNode* next = node->GetNext(true);
  while (next != nullptr && !IsOnScreen(next)) next = next->GetNext(true);
  return next;
}

TreeListNode* PreviousOnScreen(const TreeListNode* node) {
  TreeListNode* previous = node->GetPrev(true);
  while (previous != nullptr && !IsOnScreen(previous)) previous = previous->GetPrev(true);
  return previous;
}

}  // namespace

bool TreeMoveCommand::IsBlocked() {
  NoteList* list = GetActiveNoteList();
  // A missing list counts as blocked, which spares callers a separate test.
  return list == nullptr || list->IsEditing() || list->IsFlatList();
}

bool TreeMoveCommand::IsEnabled(CommandArgs*) {
  // The target is looked up last, so a blocked list is never searched. A null target disables the
  // command, for instance when the selected row has nowhere further to go.
  return !IsBlocked() && GetNoteListOperations() != nullptr && GetTarget() != nullptr;
}

void TreeMoveCommand::DoExecute(CommandArgs*) {
  // The target is worked out again because the selection may have changed since the command was
  // tested.
  TreeListNode* target = GetTarget();
  if (target == nullptr || GetFrame() == nullptr) return;
  if (NoteListOperations* operations = GetNoteListOperations())
    operations->RefreshAndReselectNode(target, *GetFrame());
}

TreeListNode* TreeMoveCommand::GetSelectedNode() {
  // This reads the list now shown, which is the flat list under a filter, while
  // GetOutlineSelectedNode reads the outline whatever is shown.
  TreeList* tree = GetActiveListControl();
  return tree != nullptr ? GetSingleSelectedNode(*tree) : nullptr;
}

TreeListNode* TreeMoveCommand::GetOutlineSelectedNode() {
  TreeList* tree = GetOutlineTree();
  return tree != nullptr ? GetSingleSelectedNode(*tree) : nullptr;
}

TreeListNode* GoDownCommand::GetTarget() {
  TreeListNode* node = GetSelectedNode();
  // Unlike GoDownVisibleCommand, this takes the next row without testing whether it is on screen.
  return node != nullptr ? node->GetNext() : nullptr;
}

TreeListNode* GoDownVisibleCommand::GetTarget() {
  TreeListNode* node = GetSelectedNode();
  return node != nullptr ? NextOnScreen(node) : nullptr;
}

TreeListNode* GoUpCommand::GetTarget() {
  TreeListNode* node = GetSelectedNode();
  // Only the immediately preceding row is considered. If it lies in a collapsed branch the result
  // is null, where GoUpVisibleCommand keeps walking back to a row on screen.
  TreeListNode* previous = node != nullptr ? node->GetPrev() : nullptr;
  // A hidden row before stops the move.
  return previous != nullptr && IsOnScreen(previous) ? previous : nullptr;
}

TreeListNode* GoUpVisibleCommand::GetTarget() {
  TreeListNode* node = GetSelectedNode();
  return node != nullptr ? PreviousOnScreen(node) : nullptr;
}

TreeListNode* GoFirstSiblingCommand::GetTarget() {
  TreeList* outline = GetOutlineTree();
  if (outline == nullptr || outline->GetSelectionCount() != 1) return nullptr;
  TreeListNode* node = GetSelectedNode();
  if (node == nullptr || node->GetParent() == nullptr) return nullptr;
  // A row that is already first is its own target, so the command stays enabled there.
  return node->GetParent()->GetFirstChild();
}

TreeListNode* GoLastSiblingCommand::GetTarget() {
  TreeList* outline = GetOutlineTree();
  if (outline == nullptr || outline->GetSelectionCount() != 1) return nullptr;
  TreeListNode* node = GetOutlineSelectedNode();
  if (node == nullptr || node->GetParent() == nullptr) return nullptr;
  return node->GetParent()->GetLastChild();
}

TreeListNode* GoLeftCommand::GetTarget() {
  TreeListNode* node = GetOutlineSelectedNode();
  // Rows at level 0 have no move to the left; without this test their parent would be offered as a
  // target.
  return node != nullptr && node->GetLevel() > 0 ? node->GetParent() : nullptr;
}

TreeListNode* GoRightCommand::GetTarget() {
  TreeListNode* node = GetOutlineSelectedNode();
  return node != nullptr ? node->GetFirstChild() : nullptr;
}

bool GoEndCommand::IsEnabled(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  // This replaces the base test entirely and does not ask for a target, so the movement can still
  // find none, in which case DoExecute leaves the selection alone. The row count also keeps
  // GoLastCommand's index of count minus one from being negative.
  return GetOwnerView()->IsOutlinePerspectiveActive() && tree != nullptr &&
         tree->GetTopCount() > 0 && GetNoteListOperations() != nullptr;
}

TreeListNode* GoFirstCommand::GetTarget() {
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr) return nullptr;
  const AutoUuid hoisted = GetHoistedNoteId();
  // While a note is hoisted, its own row is the first one, not the first row of the tree.
  if (!hoisted.Get().IsNull()) return FindNodeForNote(*tree, hoisted.Get());
  return tree->GetFirstNode();
}

TreeListNode* GoLastCommand::GetTarget() {
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr) return nullptr;
  const AutoUuid hoisted = GetHoistedNoteId();
  // The walk starts at the last top-level row, index 2 of 3, or at the hoisted note's row, and
  // follows GetNext until it gives null. It therefore ends on the last descendant, not on the last
  // top-level row itself.
  TreeListNode* node = hoisted.Get().IsNull() ? tree->GetTopItem(tree->GetTopCount() - 1)
                                              : FindNodeForNote(*tree, hoisted.Get());
  while (node != nullptr && node->GetNext() != nullptr) node = node->GetNext();
  return node;
}

bool GoAnythingCommand::IsEnabled(CommandArgs*) { return GetGoToAnythingDialogHost() != nullptr; }

void GoAnythingCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  Options* options = GetOptions();
  if (session == nullptr || options == nullptr) return;
  // The five switches take positions 0 to 4 here and are written back by the same positions below,
  // so both lists must change together.
  GoToFilters filters = {options->goToSearchNotebooks, options->goToSearchSections,
                         options->goToSearchNotes, options->goToSearchTags,
                         options->goToSearchPerspectives};
  MainWindowRole* main = GetMainWindow();
  const QString link =
      GetGoToAnythingDialogHost()->Run(main != nullptr ? main->GetForm() : nullptr, *session,
                                       GetOwnerView()->GetSectionId(), filters);
  // The link is remembered and the window raised only after it has actually opened; a cancelled
  // dialog gives an empty link and skips both.
  if (!link.isEmpty() && OpenAppLinkInActiveWindow(link)) {
    options->recentGoToLinks.Add(link);
    if (Window* window = GetOwnerView()->GetWindow()) window->BringToFront();
  }
  // The switches are stored even when no link was chosen or opened, so the user's choice of
  // filters survives a cancelled dialog.
  options->goToSearchNotebooks = filters[0];
  options->goToSearchSections = filters[1];
  options->goToSearchNotes = filters[2];
  options->goToSearchTags = filters[3];
  options->goToSearchPerspectives = filters[4];
}

bool GoAddressCommand::IsEnabled(CommandArgs*) {
  FrameWebAddress* address = GetFrameWebAddress();
  return address != nullptr && GetFrame() != nullptr && address->HasAddress(*GetFrame());
}

void GoAddressCommand::DoExecute(CommandArgs*) {
  if (FrameWebAddress* address = GetFrameWebAddress(); address != nullptr && GetFrame() != nullptr)
    address->Navigate(*GetFrame());
}

bool FindCommand::IsEnabled(CommandArgs*) { return GetFindReplaceDialogHost() != nullptr; }

int FindCommand::GetPage() const { return FindReplaceDialogHost::kFindPage; }

void FindCommand::DoExecute(CommandArgs*) {
  MainWindowRole* main = GetMainWindow();
  // GetPage is virtual, so ReplaceCommand reuses this body and changes only the page. Without a
  // main window the dialog is shown with a null parent.
  if (FindReplaceDialogHost* host = GetFindReplaceDialogHost())
    host->Show(main != nullptr ? main->GetForm() : nullptr, GetPage());
}

bool ReplaceCommand::IsEnabled(CommandArgs* args) {
  return FindCommand::IsEnabled(args) && GetOwnerView()->CanModify();
}

int ReplaceCommand::GetPage() const { return FindReplaceDialogHost::kReplacePage; }

bool FindNextCommand::IsEnabled(CommandArgs*) { return GetFindReplaceDialogHost() != nullptr; }

void FindNextCommand::DoExecute(CommandArgs*) {
  MainWindowRole* main = GetMainWindow();
  FindReplaceDialogHost::FindState state;
  FindReplaceDialogHost* host = GetFindReplaceDialogHost();
  NoteListOperations* operations = GetNoteListOperations();
  // GetState has to run before the text is read, since it fills the state. The search runs
  // directly only when there is text to find; otherwise control falls through to the Find command,
  // which opens the dialog.
  if (host != nullptr && operations != nullptr && GetFrame() != nullptr &&
      host->GetState(main != nullptr ? main->GetForm() : nullptr, state) && !state.text.isEmpty()) {
    operations->FindInNote(*GetFrame(), state.text, state.wholeWords, state.matchCase,
                           state.scopeIndex, true);
    return;
  }
  CommandArgs none;
  ExecuteCommand(CommandIds::View::Find, &none);
}

bool ShowBacklinksCommand::IsEnabled(CommandArgs*) { return GetBacklinksPopupHost() != nullptr; }

void ShowBacklinksCommand::DoExecute(CommandArgs*) {
  WindowSession* session = GetWindowSession();
  // A visible backlinks pane makes the popup redundant, so nothing is opened or closed. With no
  // window session the pane counts as hidden.
  if (session != nullptr && session->IsPaneVisible(WindowPane::Backlinks)) return;
  BacklinksPopupHost* host = GetBacklinksPopupHost();
  MainWindowRole* main = GetMainWindow();
  QWidget* window = main != nullptr ? main->GetForm() : nullptr;
  if (host == nullptr || GetFrame() == nullptr) return;
  // The popup is tracked by window, so a second call in the same window closes it.
  if (host->IsShown(window))
    host->Close(window);
  else
    host->Open(window, *GetFrame());
}

bool ScrollToXPathCommand::IsEnabled(CommandArgs* args) {
  // Null is ruled out before the argument is asked whether it is empty, and an argument that is
  // not a string leaves the command disabled.
  return args != nullptr && !args->IsEmpty() && AsStringCommandArgs(args) != nullptr;
}

void ScrollToXPathCommand::DoExecute(CommandArgs* args) {
  StringCommandArgs* path = AsStringCommandArgs(args);
  if (path == nullptr || GetFrame() == nullptr) return;
  // A frame without an editor adaptor has nothing to scroll, and the path is dropped.
  if (RichEditorAdaptor* editor = GetFrame()->GetNoteEditorAdaptor())
    editor->ScrollToXpath(path->GetValue());
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

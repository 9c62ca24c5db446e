/*
 * Turns each command into a call on the frame, the section or the application options, depending
 * on where the setting lives. Tests and actions read that object afresh, so a toggle flips the
 * value as it stands at that moment, and the write is skipped when the object is missing. The zoom
 * steps write nothing themselves: they work out a percentage and route it to SetZoomCommand, the
 * one place here that stores it.
 */
#include "views/layout_commands.h"

#include "api/section.h"
#include "base/command_ids.h"
#include "commands/command_routing.h"
#include "platform/tree_list.h"
#include "settings/options.h"
#include "views/view_frame_body.h"

namespace Kestrin {
namespace ViewCommandImplementations {

bool ActivateNoteEditorCommand::IsEnabled(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  // The count is tested first, so row 0 is asked for only when exactly one exists. That row must
  // also be the focused one.
  return tree != nullptr && tree->GetSelectionCount() == 1 &&
         tree->GetSelection(0) == tree->GetFocusedNode();
}

void ActivateNoteEditorCommand::DoExecute(CommandArgs*) {
  LeaveEditorMode();
  if (TextEditor* editor = GetOwnerView()->GetTextEditor()) editor->SetFocus();
}

bool ActivateNoteListCommand::IsChecked(CommandArgs*) {
  return GetFrame() != nullptr && GetFrame()->GetActiveListKind() == NoteListKind::kOutline;
}

void ActivateNoteListCommand::DoExecute(CommandArgs*) {
  // Editor mode lets the editor fill the window, so it has to end before the list is activated.
  LeaveEditorMode();
  if (GetFrame() != nullptr) GetFrame()->ActivateList(NoteListKind::kOutline);
}

void ToggleNotePanesCommand::DoExecute(CommandArgs*) {
  ViewFrameCore* frame = GetFrame();
  if (frame == nullptr) return;
  // Focus in either list goes to the editor. Focus anywhere else goes to whichever list is active,
  // so a filtered view returns to its flat list, not to the outline.
  if (frame->IsOutlineTreeFocused() || frame->IsFlatListFocused())
    frame->FocusNoteEditor();
  else
    frame->ActivateList(frame->GetActiveListKind());
}

bool PaneStateCommand::IsEnabled(CommandArgs*) { return !IsEditorModeEnabled(); }

bool PaneStateCommand::IsChecked(CommandArgs*) {
  return GetFrame() != nullptr && GetFrame()->GetPaneState() == state_;
}

void PaneStateCommand::DoExecute(CommandArgs*) {
  if (GetFrame() != nullptr) GetFrame()->SetPaneState(state_);
}

bool ToggleTreeOrientationCommand::IsChecked(CommandArgs*) {
  // A frame that is a ViewFrameBodyView answers with its own layout. The cast gives null for
  // another kind of frame or for none, and the section's stored setting decides then.
  if (auto* body = dynamic_cast<ViewFrameBodyView*>(GetFrame()))
    return body->GetLayout() == kNoteListOnTop;
  KestrinCore::Section* section = GetSection();
  return section != nullptr && section->GetNoteListOrientation() == kNoteListOnTop;
}

void ToggleTreeOrientationCommand::DoExecute(CommandArgs*) {
  KestrinCore::Section* section = GetSection();
  if (section == nullptr) return;
  // Any value but "on top" counts as "on the left", so a stray value becomes "on top".
  section->SetNoteListOrientation(
      section->GetNoteListOrientation() == kNoteListOnTop ? kNoteListOnLeft : kNoteListOnTop);
}

bool ToggleTreeWordWrapCommand::IsChecked(CommandArgs*) {
  KestrinCore::Section* section = GetSection();
  return section != nullptr && section->GetMultilineNoteTitles();
}

void ToggleTreeWordWrapCommand::DoExecute(CommandArgs*) {
  if (KestrinCore::Section* section = GetSection())
    section->SetMultilineNoteTitles(!section->GetMultilineNoteTitles());
}

bool ToggleOptimizeEditorWidthCommand::IsChecked(CommandArgs*) {
  Options* options = GetOptions();
  return options != nullptr && options->GetOptimizeEditorWidth();
}

void ToggleOptimizeEditorWidthCommand::DoExecute(CommandArgs*) {
  if (Options* options = GetOptions())
    options->SetOptimizeEditorWidth(!options->GetOptimizeEditorWidth());
}

bool SetZoomCommand::IsEnabled(CommandArgs* args) {
  IntegerCommandArgs* zoom = AsIntegerCommandArgs(args);
  // Both bounds are included: 10 and 300 pass, 9 and 301 do not. A missing or empty number
  // disables the command.
  return zoom != nullptr && !zoom->IsEmpty() && zoom->GetValue() >= kMinEditorZoom &&
         zoom->GetValue() <= kMaxEditorZoom;
}

void SetZoomCommand::DoExecute(CommandArgs* args) {
  // Repeating the test keeps an out-of-range value from being stored however the command was
  // reached, and guarantees that the converted argument below is not null.
  if (!IsEnabled(args)) return;
  if (Options* options = GetOptions())
    options->SetEditorZoomPercent(AsIntegerCommandArgs(args)->GetValue());
}

int ZoomStepCommand::CurrentZoom() {
  Options* options = GetOptions();
  return options != nullptr ? options->GetEditorZoomPercent() : kDefaultEditorZoom;
}

void ZoomStepCommand::RequestZoom(int percent) {
  // The argument lives on the stack, so the routed command must not keep a pointer to it after the
  // call.
  IntegerCommandArgs zoom(percent);
  ExecuteCommand(CommandIds::View::SetZoom, &zoom);
}

bool ZoomInCommand::IsEnabled(CommandArgs*) { return CurrentZoom() < kMaxEditorZoom; }

// The sum is not clamped here: 290 becomes 300, but 295 asks for 305, which SetZoomCommand turns
// down, so the zoom stays at 295.
void ZoomInCommand::DoExecute(CommandArgs*) { RequestZoom(CurrentZoom() + kEditorZoomStep); }

bool ZoomOutCommand::IsEnabled(CommandArgs*) { return CurrentZoom() > kMinEditorZoom; }

void ZoomOutCommand::DoExecute(CommandArgs*) { RequestZoom(CurrentZoom() - kEditorZoomStep); }

void ResetZoomCommand::DoExecute(CommandArgs*) { RequestZoom(kDefaultEditorZoom); }

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

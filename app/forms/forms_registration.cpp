#include "forms/forms_registration.h"

#include <QObject>

#include "base/command_ids.h"
#include "commands/application_commands.h"
#include "commands/main_window_role.h"
#include "commands/window.h"
#include "commands/window_focus.h"
#include "commands/window_panes.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "forms/frame_messages.h"
#include "forms/program_choosers.h"
#include "forms/view_command_services_impl.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "info/panes/info_panes_registration.h"
#include "info/panes/note_structure_pane.h"
#include "info/panes/revisions_pane.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "mainwindow/debug_menu.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "options/options_choosers.h"
#include "panes/note_list_commands.h"
#include "panes/note_moves.h"
#include "sessions/view.h"

namespace Kestrin {

namespace {

// The editor page's heading reports reach the note structure pane of the frame's main window.
bool HandleHeadingReport(TMain& window, QEvent* event) {
  if (!IsFrameEvent(event)) return false;
  const auto* message = static_cast<FrameEvent*>(event);
  NoteStructurePanePresenter* pane = FindWindowInfoPanes(&window).structure;
  if (message->Message() == kMsgNoteHeadings) {
    const auto* params = message->PayloadAs<HeadingsUpdateParams>();
    if (pane == nullptr || params == nullptr) return true;
    // A report that is no heading list leaves the pane as it was.
    if (const std::optional<NoteHeadings> headings = ParseNoteHeadings(params->headings))
      pane->UpdateHeadings(params->viewId, *headings, params->activePath);
    return true;
  }
  if (message->Message() == kMsgActiveHeading) {
    const auto* path = message->PayloadAs<TextPayload>();
    if (pane != nullptr && path != nullptr) pane->SetActiveHeading(path->text);
    return true;
  }
  return false;
}

// An attribute to edit in the window's attributes pane: the pane is shown, lists the selected
// notes' values again, takes the focus on the attribute's row and opens its editor there, so
// that what the person types at once is the value.
bool HandleEditAttributeInPane(TMain& window, QEvent* event) {
  if (event->type() != PrivateEventType(EditAttributeInPaneEvent)) return false;
  const auto* message = static_cast<UuidEvent*>(event);
  Window* own = window.As<MainWindowRole>().GetWindow();
  if (own == nullptr) return true;
  if (!own->GetState(CommandIds::Window::ToggleAttributesPane, nullptr).IsChecked())
    own->Execute(CommandIds::Window::ToggleAttributesPane, nullptr);
  window.As<WindowPopups>().GetPopupVars()->SetAttributeId(message->id.Get());
  if (NoteAttributesPanePresenter* pane = window.As<WindowPanes>().GetAttributesPanePresenter())
    pane->RebuildAttributes();
  window.As<WindowFocus>().FocusAttributesList();
  NoteAttributesPaneView* view = window.As<WindowPanes>().GetAttributesPaneView();
  if (view != nullptr && view->HasFocusedAttribute() &&
      UuidEquals(view->GetFocusedProperties().attributeId.Get(), message->id.Get()))
    view->ShowEdit();
  return true;
}

// Another connection changed a notebook: the revisions list shows it must be refreshed.
bool HandleRevisionsRefresh(TMain& window, QEvent* event) {
  if (event->type() != PrivateEventType(RefreshRevisionsEvent)) return false;
  if (RevisionsPanePresenter* pane = FindWindowInfoPanes(&window).revisions) pane->Refresh();
  return true;
}

bool HandleWindowMessage(TMain& window, QEvent* event) {
  return HandleEditAttributeInPane(window, event) || HandleHeadingReport(window, event) ||
         HandleRevisionsRefresh(window, event);
}

// The Debug menu's developer tools of the frame's embedded browsers.
DeveloperFrameTools MakeFrameDevTools() {
  return {[](ViewFrameCore& frame) {
            if (auto* own = dynamic_cast<TViewFrame*>(&frame)) own->ShowNoteEditorDevTools();
          },
          [](ViewFrameCore& frame) {
            if (auto* own = dynamic_cast<TViewFrame*>(&frame)) own->ShowWebPreviewDevTools();
          }};
}

}  // namespace

void RegisterForms(ProgramRegistry& registry) {
  registry.Add(MakeProgramViewCommandServices());
  // The program's own font dialog and choosers in place of the desktop's.
  OptionsChoosersParts choosers;
  choosers.choosers = &CreateProgramChoosers;
  registry.Add(std::move(choosers));
  MainWindowParts parts;
  parts.messages = &HandleWindowMessage;
  parts.frameTools = MakeFrameDevTools();
  parts.viewFrames.make = &MakeViewFrame;
  parts.viewFrames.prepare = &PrepareViewFrameFor;
  parts.noteListDialogs.formatting = &RunNoteTitleFormattingDialog;
  registry.Add(std::move(parts));
  ApplicationCommandParts commands;
  commands.shortcutsDialog = &ShowShortcutsDialog;
  registry.Add(std::move(commands));
  registry.AddShutDown([] { DiscardPreparedViewFrame(); });
}

}  // namespace Kestrin

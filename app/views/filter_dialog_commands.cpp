/*
 * Connects a view's commands with its filter bar and with the dialogs for columns, rules, forms,
 * states and styles. The filter commands reach the bar through the frame and do nothing when there
 * is none. The dialog commands take their host from a process-wide service, and IsEnabled must
 * have found that host before DoExecute uses it. The state and style dialogs only return a choice,
 * which a further command then applies to the view.
 */
#include "views/filter_dialog_commands.h"

#include <QWidget>

#include "api/system_attributes.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/font_formatting.h"
#include "base/string_utils.h"
#include "commands/window_toolbars.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/note_list.h"
#include "sessions/notebook_session.h"
#include "settings/options.h"
#include "views/entity_dialog_services.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/view_command_services.h"

namespace Kestrin::ViewCommandImplementations {
namespace {

// Null both without a frame and when the frame's filter is some other kind of object, so one test
// covers both cases for the callers.
FilterNotesBarPresenter* GetFilterBar(FrameLists* frame) {
  return frame != nullptr ? dynamic_cast<FilterNotesBarPresenter*>(frame->GetNoteFilter())
                          : nullptr;
}

QWidget* GetOwnerForm(MainWindowRole* main) { return main != nullptr ? main->GetForm() : nullptr; }

}  // namespace

bool ActivateFilterCommand::IsChecked(CommandArgs*) {
  return GetFrameCore() != nullptr &&
         GetFrameCore()->GetActiveListKind() == NoteListKind::kFlatList;
}

void ActivateFilterCommand::DoExecute(CommandArgs*) {
  // Editor mode is left first; the frame is asked for only afterwards and tested then.
  LeaveEditorMode();
  if (GetFrameCore() == nullptr) return;
  GetFrameCore()->ActivateList(NoteListKind::kFlatList);
  // A change heard while the list was hidden waited for it to show.
  GetFrameCore()->ApplyPendingRebuild();
}

void ClearFilterNotesCommand::DoExecute(CommandArgs*) {
  FilterNotesBarPresenter* bar = GetFilterBar(GetFrameCore());
  // An empty box is left alone, which spares the list a needless rebuild.
  if (bar != nullptr && !bar->IsBoxEmpty()) bar->ClearFilter();
}

// Text selected in the focused editor becomes the new search text; without a selection the box
// keeps what it has. The editor is examined before FocusBox, which takes the focus away from it.
void FilterNotesCommand::DoExecute(CommandArgs*) {
  ViewFrameCore* frame = GetFrameCore();
  FilterNotesBarPresenter* bar = GetFilterBar(frame);
  if (bar == nullptr) return;
  if (frame->IsNoteEditorFocused()) {
    TextEditor* editor = frame->GetTextEditor();
    if (editor != nullptr && editor->HasSelection())
      bar->SetBoxText(QuoteSearchText(editor->GetSelectedText()));
  }
  bar->FocusBox();
}

bool ColumnsCommand::IsEnabled(CommandArgs*) {
  return GetPerspectiveDialogsHost() != nullptr && GetActiveListControl() != nullptr;
}

void ColumnsCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  TreeList* tree = GetActiveListControl();
  if (session == nullptr || tree == nullptr || session->GetNotebookSession() == nullptr) return;
  // The columns belong to the section the view shows, so its session is looked up by the view's
  // section id.
  SectionSession& section =
      session->GetNotebookSession()->GetSectionSession(GetOwnerView()->GetSectionId());
  GetPerspectiveDialogsHost()->RunColumns(GetOwnerForm(GetMainWindow()), *GetOwnerView(), section,
                                          *tree);
}

bool ConditionalFormattingCommand::IsEnabled(CommandArgs*) {
  return GetEntityDialogsHost() != nullptr && GetOwnerView()->IsNotebookEditable();
}

void ConditionalFormattingCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  const AutoUuid sectionId(GetOwnerView()->GetSectionId());
  GetEntityDialogsHost()->RunConditionalFormatting(GetOwnerForm(GetMainWindow()), *manager,
                                                   sectionId.Get());
  // Changed rules show at once: the list lays out and paints again.
  if (TreeList* tree = GetActiveListControl()) tree->LayoutChanged();
}

bool FormsCommand::IsEnabled(CommandArgs*) {
  return GetEntityDialogsHost() != nullptr && GetOwnerView()->IsNotebookEditable();
}

void FormsCommand::DoExecute(CommandArgs*) {
  if (KestrinCore::EntityManager* manager = GetEntityManager())
    GetEntityDialogsHost()->RunForms(GetOwnerForm(GetMainWindow()), *manager);
}

bool StateIconDialogCommand::IsEnabled(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  // Every part must hold: a host, a view that can be modified, and a selection whose notes are
  // fully editable. Any other editability status disables the command.
  return GetEntityDialogsHost() != nullptr && GetOwnerView()->CanModify() && list != nullptr &&
         list->HasSelectedNotes() && list->GetSelectionEditability() == EditabilityStatus::Editable;
}

void StateIconDialogCommand::DoExecute(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  if (list == nullptr) return;
  // Notes that disagree give an unassigned value, which presets 0 as a number would.
  const Variant common = list->GetCommonValue(GetSystemAttributeId(SystemAttributeIndex::kIcon));
  const bool hasPreset = !common.IsNull();
  // The step through uint32_t keeps all 32 bits of a number above the int range: 4294967295
  // becomes -1.
  const int preset = hasPreset ? static_cast<int>(static_cast<uint32_t>(common.AsNumber())) : 0;
  int state = 0;
  // A cancelled dialog ends here, with the notes untouched.
  if (!GetEntityDialogsHost()->ChooseState(GetOwnerForm(GetMainWindow()), hasPreset, preset, state))
    return;
  IntegerCommandArgs args(state);
  GetOwnerView()->Execute(CommandIds::View::SetStateIcon, &args);
}

bool StylesCommand::IsEnabled(CommandArgs*) {
  return GetEntityDialogsHost() != nullptr && GetOwnerView()->CanModify() &&
         GetWindowToolbars() != nullptr && GetWindowToolbars()->GetShortcutManager() != nullptr;
}

// Offers the style at the cursor for selection, then applies the chosen one by running ApplyStyle
// on the view.
void StylesCommand::DoExecute(CommandArgs*) {
  View* view = GetOwnerView();
  // Committed before the style is read and the dialog opens, so that both work on the notebook's
  // current content.
  view->CommitPendingEdits();
  KestrinCore::EntityManager* manager = GetEntityManager();
  WindowToolbars* main = GetWindowToolbars();
  if (manager == nullptr || main == nullptr || main->GetShortcutManager() == nullptr) return;
  FrameEditor* frame = GetFrameCore();
  // Remembered now because the dialog takes the focus. It decides whether a current style is
  // looked up and whether the dialog offers to apply one.
  const bool editorFocused = frame != nullptr && frame->IsNoteEditorFocused();
  QString styleName;
  if (editorFocused && frame->GetTextEditor() != nullptr) {
    if (StyleFormatter* formatter = frame->GetTextEditor()->GetStyleFormatter())
      styleName = formatter->GetStyleName();
  }
  Options* options = GetOptions();
  int category = options != nullptr ? options->styleDialogCategory : 0;
  QString chosen;
  const bool accepted = GetEntityDialogsHost()->RunStyles(GetOwnerForm(main), styleName, *manager,
                                                          *main->GetShortcutManager(),
                                                          editorFocused, category, chosen);
  // The category shown last is kept even after a cancel, so the dialog opens there the next time.
  if (options != nullptr) options->styleDialogCategory = category;
  // Closing with OK but without a selected style applies nothing.
  if (!accepted || chosen.isEmpty()) return;
  StringCommandArgs args(chosen);
  view->Execute(CommandIds::Formatting::ApplyStyle, &args);
}

}  // namespace Kestrin::ViewCommandImplementations

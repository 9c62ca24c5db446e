/*
 * Carries out the attribute pane's commands and adds them to the window's bucket. The two commands
 * that change notes take the same path: get session and manager from the active frame, reset the
 * unit of work, change the notes, record one undo step and report the skipped notes. Copying and
 * editing need only the pane, while undo and redo are passed on to the active note list. Nothing
 * about the focused row or the view is kept between calls.
 */
#include "info/attributes/attribute_pane_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "api/attribute_repository.h"
#include "api/entity_manager.h"
#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "commands/note_attributes_pane.h"
#include "commands/window_focus.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "sessions/attribute_facade.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "views/view_command.h"
#include "views/view_command_services.h"
#include "views/view_utilities.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace AttributePaneCommandImplementations {
namespace {

// In the frame's message sink, as the View commands tell it.
void TellSkipped(const ViewFrameCore* frame, int skipped) {
  // Silent when no note was skipped; otherwise the count also chooses between the singular and the
  // plural text.
  if (skipped > 0)
    ShowViewCommandMessage(frame,
                           FormatCountResString(Reconst::ValueSkippedNoteSingle,
                                                Reconst::ValueSkippedNotesMultiple, skipped));
}

}  // namespace

bool ApplyAttributeToChildrenCommand::IsEnabled(CommandArgs*) {
  return GetViews().GetActiveView() != nullptr && GetFocus().IsAttributesListActive() &&
         GetPane().GetFocusedProperties().editable;
}

void ApplyAttributeToChildrenCommand::DoExecute(CommandArgs*) {
  if (!GetFocus().HasFocusedAttribute()) return;
  ViewFrameCore* frame = GetViews().GetActiveViewFrame();
  // Without a frame both pointers stay null, so the one test below covers a missing frame, session
  // or manager.
  CoreSession* session = frame != nullptr ? frame->GetCoreSession() : nullptr;
  KestrinCore::EntityManager* manager = frame != nullptr ? frame->GetEntityManager() : nullptr;
  if (session == nullptr || manager == nullptr) return;
  // Clearing the unit of work frees the entities it loaded: the attribute is looked up after it.
  ResetUnitOfWorkOutsideTransaction(manager);
  // Taken by value. The attribute is found anew through the id in it, because pointers from before
  // the reset are no longer valid.
  const NoteAttributeProperties properties = GetPane().GetFocusedProperties();
  const KestrinCore::Attribute* attribute =
      manager->GetAttributeRepository()->Find(properties.attributeId.Get());
  if (attribute == nullptr) return;
  const AttributeFacade facade(attribute);
  int skipped = 0;
  {
    // One transaction spans all the notes, so the change is undone in one step that carries the
    // attribute's name. An exception while writing leaves the block before the commit is reached.
    // The message about skipped notes waits until the transaction's scope has ended.
    ScopedTransaction transaction(session);
    // The final true takes in the notes below the selected ones; RemoveValueCommand passes false
    // and stays with the selection.
    skipped = SetValueFromTextOnNotes(frame->GetView(), manager, facade,
                                      GetPane().GetFocusedValue(), true);
    transaction.CommitWithUndo(CommandIds::Misc::ApplyAttributeToChildren, facade.GetDisplayName());
  }
  TellSkipped(frame, skipped);
}

bool CopyValueCommand::IsEnabled(CommandArgs*) { return GetPane().HasFocusedAttribute(); }

void CopyValueCommand::DoExecute(CommandArgs*) {
  // Read once before the attempts, so a retry repeats only the clipboard access and writes the
  // same text.
  const QString text = GetPane().GetFocusedDisplayText();
  RetryClipboardAccess([&] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard is reported as a busy one, so both cases go through the retry helper in
    // the same way.
    if (clipboard == nullptr) throw ClipboardBusyException();
    clipboard->setText(text);
  });
}

bool EditValueCommand::IsEnabled(CommandArgs*) { return GetPane().GetFocusedProperties().editable; }

void EditValueCommand::DoExecute(CommandArgs*) { GetPane().ShowEdit(); }

bool RemoveValueCommand::IsEnabled(CommandArgs*) {
  return GetViews().GetActiveView() != nullptr && GetPane().CanRemoveFocusedValue();
}

void RemoveValueCommand::DoExecute(CommandArgs*) {
  ViewFrameCore* frame = GetViews().GetActiveViewFrame();
  CoreSession* session = frame != nullptr ? frame->GetCoreSession() : nullptr;
  KestrinCore::EntityManager* manager = frame != nullptr ? frame->GetEntityManager() : nullptr;
  // Copied before the reset, since the id and the caption are needed afterwards for the undo step
  // and for the row.
  const NoteAttributeProperties properties = GetPane().GetFocusedProperties();
  if (session == nullptr || manager == nullptr || properties.attributeId.Get().IsNull()) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  int removed = 0;
  // The callback runs for the notes that may be changed, and the result counts the others. With
  // five notes selected and two of them locked, removed ends at 3 and skipped at 2.
  const int skipped =
      ChangeSelectedNotes(frame->GetView(), manager, false, [&](const NoteFacade& note) {
        note.RemoveValue(properties.attributeId.Get());
        ++removed;
      });
  // Every note skipped: nothing changed, so neither a step nor a lost row.
  if (removed > 0) {
    FlushWithUndo(session, CommandIds::Misc::RemoveValue, properties.caption);
    GetPane().RemoveRow(properties.attributeId.Get());
  }
  // Told even when nothing was removed, so the user learns why the value is still there.
  TellSkipped(frame, skipped);
}

// Null without an active view and during an in-place edit, when undo belongs to the editor. The
// callers below test for null, which gives a disabled command, an empty caption or no action.
NoteList* NotebookUndoCommand::List() const {
  View* view = GetViews().GetActiveView();
  return view != nullptr && !GetPane().IsEditing() ? view->GetActiveNoteList() : nullptr;
}

bool NotebookUndoCommand::IsEnabled(CommandArgs* args) {
  NoteList* list = List();
  return list != nullptr && list->GetState(id_, args).GetEnabled();
}

QString NotebookUndoCommand::GetCaption(CommandArgs* args) {
  NoteList* list = List();
  return list != nullptr ? list->GetState(id_, args).GetCaption() : QString();
}

void NotebookUndoCommand::DoExecute(CommandArgs* args) {
  if (NoteList* list = List()) list->Execute(id_, args);
}

}  // namespace AttributePaneCommandImplementations

void RegisterAttributePaneCommands(CommandBucket& bucket, MainCore& mainCore,
                                   NoteAttributesPaneView& pane) {
  using namespace AttributePaneCommandImplementations;
  // The main core must supply both roles, as the results are dereferenced at once. The commands
  // keep these references.
  WindowViewHost& views = *RoleOf<WindowViewHost>(&mainCore);
  WindowFocus& focus = *RoleOf<WindowFocus>(&mainCore);
  bucket.Add(CommandIds::Misc::ApplyAttributeToChildren,
             std::make_unique<ApplyAttributeToChildrenCommand>(views, focus, pane));
  bucket.Add(CommandIds::Misc::CopyValue, std::make_unique<CopyValueCommand>(views, focus, pane));
  bucket.Add(CommandIds::Misc::EditValue, std::make_unique<EditValueCommand>(views, focus, pane));
  bucket.Add(CommandIds::Misc::RemoveValue,
             std::make_unique<RemoveValueCommand>(views, focus, pane));
  // Two objects of one class, told apart by the id. The same id is the key in the bucket and the
  // command asked of the note list.
  for (const std::string& id : {CommandIds::Common::Undo, CommandIds::Common::Redo})
    bucket.Add(id, std::make_unique<NotebookUndoCommand>(views, focus, pane, id));
}

}  // namespace Kestrin

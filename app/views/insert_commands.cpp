/*
 * Carries out the commands that bring content into a notebook: notes from a template or from
 * files, a reminder on the selected notes, the clipboard's content, and clones of copied notes.
 * IsEnabled answers from the state of the view, the list or the clipboard, and DoExecute looks up
 * the objects it works on again. The template inserts differ in position and caption and end in
 * the shared InsertNewNote. The file import and the clone paste open their own ScopedTransaction,
 * end it with CommitWithUndo or Abandon, and reset the unit of work once it is over. The folder
 * last used for an import is shared by the whole process.
 */
#include "views/insert_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include "api/core_values.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section_group.h"
#include "api/unit_of_work.h"
#include "base/command_ids.h"
#include "base/editor_adaptor.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/web_clips.h"
#include "commands/window_commands.h"
#include "commands/window_focus.h"
#include "commands/window_panes.h"
#include "commands/window_session.h"
#include "interop/core_list.h"
#include "interop/uuid_command_args.h"
#include "logging/logger.h"
#include "mainwindow/private_events.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notes_selection.h"
#include "sessions/scoped_transaction.h"
#include "sessions/undo_service.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/attribute_commands.h"
#include "views/view_command_services.h"
#include "views/view_utilities.h"
#include "widgets/app_update.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

// The built-in Reminder attribute.
constexpr int kReminderIndex = 20;
// FocusViewFramePart's note editor.
constexpr int kFocusNoteEditorPart = 1;

// In the texts of Qt menus and buttons a single "&" marks the shortcut letter, so a title such as
// "Q&A" has to be passed as "Q&&A" to show as written.
QString EscapeAmpersands(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

}  // namespace

// The virtual IsSubnote picks the rule: a child needs an outline with a note in it, a sibling does
// not. The list operations are asked for first because InsertNewNote ends without a note when they
// are missing.
bool InsertFromTemplateCommand::IsEnabled(CommandArgs*) {
  if (GetNoteListOperations() == nullptr) return false;
  return IsSubnote() ? CanInsertSubnote() : CanInsertNote();
}

void InsertFromTemplateCommand::DoExecute(CommandArgs* args) {
  // IsEnabled does not look at the editor mode, so the command can be started there; this call
  // shows the reason and ends it.
  if (RefuseInEditorMode()) return;
  TemplateIdCommandArgs* chosen = AsTemplateIdCommandArgs(args);
  // An argument that is present but empty counts like a missing one. The id stays in an AutoUuid
  // for the whole call because InsertNewNote takes it by reference.
  const AutoUuid templateId =
      chosen != nullptr && !chosen->IsEmpty() ? chosen->GetValue() : GetDefaultTemplateId();
  InsertNewNote(templateId.Get(), position_);
}

// With no default template, or one that is not found, the result is an empty string and the
// callers' captions are formatted with that.
QString InsertFromTemplateCommand::GetTemplateCaptionTitle(bool displayTitle) {
  NoteFacade facade = GetDefaultTemplateFacade();
  if (facade.GetNote() == nullptr) return QString();
  return EscapeAmpersands(displayTitle ? facade.GetDisplayTitle() : facade.GetTitle());
}

InsertNoteCommand::InsertNoteCommand(View* view, ViewFrameCore* frame)
    : InsertFromTemplateCommand(view, frame, NodeInsertPosition::After) {}

QString InsertNoteCommand::GetCaption(CommandArgs*) {
  // In the templates section the caption is a fixed text that names no template; the insert itself
  // runs the same way as elsewhere.
  if (GetOwnerView()->IsTemplatesSection()) return LoadResString(Reconst::NoteTemplateCaption);
  return FormatText(LoadResString(Reconst::SiblingItemCaption), {GetTemplateCaptionTitle(true)});
}

InsertNoteBeforeCommand::InsertNoteBeforeCommand(View* view, ViewFrameCore* frame)
    : InsertFromTemplateCommand(view, frame, NodeInsertPosition::Before) {}

QString InsertNoteBeforeCommand::GetCaption(CommandArgs*) {
  return FormatText(LoadResString(Reconst::SiblingItemBeforeCaption),
                    {GetTemplateCaptionTitle(true)});
}

// The LastChild position goes together with the IsSubnote override in the class: one decides where
// the note lands, the other which rule IsEnabled applies. Changing one without the other would
// enable the command in the wrong places.
InsertSubnoteCommand::InsertSubnoteCommand(View* view, ViewFrameCore* frame)
    : InsertFromTemplateCommand(view, frame, NodeInsertPosition::LastChild) {}

QString InsertSubnoteCommand::GetCaption(CommandArgs*) {
  return FormatText(LoadResString(Reconst::ChildItemCaption), {GetTemplateCaptionTitle(true)});
}

InsertSubnoteFirstCommand::InsertSubnoteFirstCommand(View* view, ViewFrameCore* frame)
    : InsertFromTemplateCommand(view, frame, NodeInsertPosition::FirstChild) {}

QString InsertSubnoteFirstCommand::GetCaption(CommandArgs*) {
  return FormatText(LoadResString(Reconst::FirstChildItemCaption),
                    {GetTemplateCaptionTitle(false)});
}

namespace {

// The folder the dialog opens in, kept for the life of the process.
QString& KeptFolder() {
  // Returned by reference, so that DoExecute can both read and replace it. An import started from
  // a second window opens in the folder the first one used.
  static QString folder;
  return folder;
}

// "Name|mask|Name|mask|" as Qt writes filters: "Name (mask mask);;...".
QString ToQtFilter(const QString& filter) {
  // "Text|*.txt;*.md|All|*.*|" becomes "Text (*.txt *.md);;All (*.*)". Skipping empty parts drops
  // the one after the closing bar. Names and masks must all be filled in, since an empty one would
  // shift the pairs after it.
  const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
  QStringList filters;
  // The test on i + 1 leaves out a last name that has no mask, where parts[i + 1] would read past
  // the end.
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

QStringList InsertNoteFromFileCommand::ChooseFiles(QWidget* owner, const QString& caption,
                                                   const QString& folder,
                                                   const QString& filter) const {
  // A chooser given to the constructor gets the filter in its "Name|mask" form; the conversion is
  // for the Qt dialog alone.
  if (chooser_) return chooser_(owner, caption, folder, filter);
  return QFileDialog::getOpenFileNames(owner, caption, folder, ToQtFilter(filter));
}

bool InsertNoteFromFileCommand::IsEnabled(CommandArgs*) {
  // A system section group refuses imported files, on top of the rules for a new sibling note.
  return GetFileNoteInserter() != nullptr && CanInsertNote() &&
         !GetOwnerView()->IsInSystemSectionGroup();
}

void InsertNoteFromFileCommand::DoExecute(CommandArgs*) {
  if (RefuseInEditorMode()) return;
  // The option supplies the folder as long as none is kept. It is stored before the dialog opens,
  // so it stays even when the person cancels.
  if (KeptFolder().isEmpty())
    if (Options* options = GetOptions())
      KeptFolder() = options->GetResolvedFileLocation(kExternalFilesLocation);
  MainWindowRole* main = GetMainWindow();
  QWidget* owner = main != nullptr ? main->GetForm() : nullptr;
  const QStringList chosen =
      ChooseFiles(owner, LoadResString(Reconst::InsertNotesFromFilesDialogCaption), KeptFolder(),
                  LoadResString(Reconst::InsertNotesFromFilesFileFilter));
  // Cancelling ends the command before the filter is cleared, so the view stays as it was.
  if (chosen.isEmpty()) return;
  View* view = GetOwnerView();
  CommandArgs none;
  view->Execute(CommandIds::View::ClearFilterNotes, &none);
  KeptFolder() = QFileInfo(chosen.first()).absolutePath();
  // These lookups come after the dialog on purpose: it runs an event loop of its own, and pointers
  // taken before it could be out of date by now.
  CoreSession* session = GetCoreSession();
  FileNoteInserter* inserter = GetFileNoteInserter();
  TreeList* tree = GetActiveListControl();
  if (session == nullptr || inserter == nullptr || GetFrame() == nullptr || tree == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  const AutoUuid templateId = view->GetNoteTemplateId();
  QStringList notAttached, lowMemory, textNotImported;
  int imagesSkipped = 0;
  TreeListNode* last = nullptr;
  {
    // The block ends the transaction and the redraw lock before the selection and the reports that
    // follow it. Declared first, the lock is destroyed last, after the transaction.
    ScopedAppUpdate redrawLock(owner);
    // Paired with one EndUpdate on the early return in the loop and another at the end of the
    // block; a further way out of the block would need its own.
    tree->BeginUpdate();
    ScopedTransaction transaction(session);
    int processed = 0;
    for (const QString& chosenPath : chosen) {
      // Canonical paths, compared as they are: the file system decides about case.
      const QString canonical = QFileInfo(chosenPath).canonicalFilePath();
      // canonicalFilePath is empty for a file that does not exist; the path then goes to the
      // inserter as it was chosen.
      const QString path = canonical.isEmpty() ? chosenPath : canonical;
      const FileNoteResult result = inserter->InsertFileAsNote(*GetFrame(), path, templateId.Get());
      if (result.status == FileNoteResult::Status::kCannotOpen) {
        // The transaction object is still alive while the message is shown, so it is abandoned
        // first: the refresh and the message then come after the notes of this run are given up.
        transaction.Abandon();
        tree->EndUpdate();
        // If the third of three files cannot be opened, processed is 2 and the list is reloaded
        // without those two notes. If the first one fails it is 0, and the reload is spared.
        if (processed > 0)
          if (NoteList* list = GetActiveNoteList()) list->Refresh();
        ShowViewCommandMessage(
            FormatText(LoadResString(Reconst::ErrorCannotInsertFileInUse), {path}));
        ResetUnitOfWorkOutsideTransaction(manager);
        return;
      }
      ++processed;
      // The chain puts a file into one report at most: one that was too large to attach is not
      // listed again for its text. Skipped images are added up for each file regardless of its
      // status.
      if (result.status == FileNoteResult::Status::kTooLarge ||
          result.status == FileNoteResult::Status::kTooLargeForNotebook)
        notAttached << path;
      else if (result.status == FileNoteResult::Status::kLowMemory)
        lowMemory << path;
      else if (result.textTooLarge)
        textNotImported << path;
      imagesSkipped += result.imagesSkipped;
      // A result may come without a row; last then keeps the row of an earlier file.
      if (result.node != nullptr) last = result.node;
    }
    // When no file gave a row there is nothing to undo, so no undo step is recorded.
    if (last == nullptr)
      transaction.Abandon();
    else
      transaction.CommitWithUndo(CommandIds::View::InsertNoteFromFile, QString());
    tree->EndUpdate();
  }
  // After several files the last one that gave a row is selected. This waits until EndUpdate has
  // run and the transaction is closed.
  if (last != nullptr) SelectNodeAndShowNote(last, *GetFrame());
  ReportLargeImagesSkipped(*manager, imagesSkipped);
  ReportTextNotImported(*manager, textNotImported);
  ReportFilesNotAttached(*manager, notAttached);
  ReportFilesSkippedLowMemory(lowMemory);
  ResetUnitOfWorkOutsideTransaction(manager);
}

bool InsertReminderCommand::IsEnabled(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  // One answer covers the whole selection; any status other than Editable turns the command off.
  return GetOwnerView()->CanModify() && list != nullptr && list->HasSelectedNotes() &&
         list->GetCachedSelectionEditability() == EditabilityStatus::Editable;
}

QString InsertReminderCommand::GetCaption(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  // The edit caption needs a single selected note that already has a reminder. With several
  // selected it stays at the insert caption even if some have one, since DoExecute adds reminders
  // to the others.
  if (list != nullptr && list->IsSingleNoteSelected() &&
      GetSelectedNoteFacade().HasSystemValue(kReminderIndex))
    return LoadResString(Reconst::EditReminderCaption);
  return LoadResString(Reconst::InsertReminderCaption);
}

void InsertReminderCommand::DoExecute(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (tree == nullptr || manager == nullptr) return;
  const AutoUuid reminder = GetSystemAttributeUuid(kReminderIndex);
  // A shown Reminder column takes the date in place.
  if (NoteListOperations* operations = GetNoteListOperations()) {
    // This path ends the command: no empty value is added to the notes and the attributes pane is
    // not opened.
    TreeListColumn* column = operations->FindColumnForAttribute(*tree, reminder.Get());
    if (column != nullptr && column->IsVisible()) {
      tree->SetFocusedColumn(column);
      if (TreeListView* shown = tree->GetView()) shown->ShowEdit();
      return;
    }
  }
  // The command is a toggle, so it is run only if the pane is not shown; on an open pane it would
  // close it.
  if (!GetCommandState(CommandIds::Window::ToggleAttributesPane, nullptr).IsChecked())
    ExecuteCommand(CommandIds::Window::ToggleAttributesPane, nullptr);
  int added = 0;
  // The loop works on its own copy of the selection, so a change of the tree's selection while
  // values are added would not disturb it.
  const std::vector<TreeListNode*> selection = tree->GetSelections();
  for (TreeListNode* node : selection) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    KestrinCore::Note* note = id != nullptr ? manager->GetNoteRepository()->Find(*id) : nullptr;
    // Rows without a note id and notes that are not found are passed over.
    if (note == nullptr) continue;
    NoteFacade facade(note, manager);
    // Notes that have a reminder keep it as it is. Running the command again on the same notes
    // therefore leaves added at 0.
    if (facade.HasSystemValue(kReminderIndex)) continue;
    facade.AddEmptySystemValue(kReminderIndex);
    ++added;
  }
  NoteList* list = GetActiveNoteList();
  WindowPanes* main = GetWindowPanes();
  if (added > 0) {
    // Of five selected notes, four may have a reminder already, and added is 1 then too. The
    // second test keeps that one title from naming a step made on a larger selection.
    if (added == 1 && list != nullptr && list->IsSingleNoteSelected())
      if (UndoService* undo = GetCoreSession()->GetUndoService())
        undo->SetActionName(list->GetSelectedNoteTitle());
    // The pane is rebuilt before the focus event is queued, so that the new row is there when the
    // event is handled. The event is made with new because postEvent takes it over and the event
    // queue deletes it.
    if (main != nullptr && GetAttributeDialogsHost() != nullptr)
      GetAttributeDialogsHost()->RebuildAttributesPane(*main);
  }
  // The window's attributes pane then takes the focus on the Reminder row.
  if (main != nullptr && main->GetForm() != nullptr)
    QCoreApplication::postEvent(main->GetForm(),
                                new UuidEvent(EditAttributeInPaneEvent, reminder.Get()));
}

bool QuickPasteInternalCommand::IsEnabled(CommandArgs*) {
  View* view = GetOwnerView();
  // The list branch of DoExecute calls the note list operations without testing them, so it relies
  // on this check.
  return GetNoteListOperations() != nullptr && view->CanModify() && IsViewEditable(view) &&
         !ClipboardHasNothingToPaste();
}

void QuickPasteInternalCommand::DoExecute(CommandArgs*) {
  const Options* options = GetOptions();
  // Without options the destination is 0, which follows the focus.
  const int destination = options != nullptr ? options->autoPasteDestination : 0;
  ViewFrameCore* frame = GetFrame();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (frame == nullptr) return;
  NoteList* list = GetActiveNoteList();
  // A title being edited in the list counts as the list having the focus, so the clip goes to the
  // list then too.
  const bool listFocused = frame->IsOutlineTreeFocused() || frame->IsFlatListFocused() ||
                           (list != nullptr && list->IsEditing());
  // Values 1 and 2 choose the target whatever has the focus. With 0 and the focus in neither the
  // list nor the editor, no branch runs and nothing is pasted.
  if (destination == 1 || (destination == 0 && listFocused)) {
    bool pasted = false;
    // Another program can hold the clipboard for a moment, hence the retry. The lambda may run
    // more than once; pasted keeps the answer of its last run and stays false if it never gets
    // that far.
    RetryClipboardAccess([&] { pasted = GetNoteListOperations()->PasteClipboardAsDrop(*frame); });
    if (pasted) NotifyClipReceived();
  } else if (destination == 2 || (destination == 0 && frame->IsNoteEditorFocused())) {
    // From the note lists' side the editor takes the focus first.
    auto* frameWidget = dynamic_cast<QWidget*>(frame);
    // The pane is found by its Qt object name, so this string must stay the same as the name set
    // on the widget.
    QWidget* leftPane = frameWidget != nullptr
                            ? frameWidget->findChild<QWidget*>(QStringLiteral("LeftPane"))
                            : nullptr;
    if (WindowFocus* focus = GetWindowFocus(); focus != nullptr && leftPane != nullptr &&
                                               leftPane->isAncestorOf(QApplication::focusWidget()))
      FocusViewFramePart(frame, kFocusNoteEditorPart, *focus);
    // The separator goes in ahead of the clip, so the first clip pasted into an empty note has it
    // in front as well.
    if (RichEditorAdaptor* adaptor = frame->GetNoteEditorAdaptor())
      adaptor->InsertText(options != nullptr ? options->autoPasteSeparator : QString());
    if (TextEditor* editor = GetOwnerView()->GetTextEditor()) {
      CommandArgs none;
      editor->Execute(CommandIds::Common::Paste, &none);
    }
    NotifyClipReceived();
  }
  ResetUnitOfWorkOutsideTransaction(manager);
}

PasteCloneCommand::PasteCloneCommand(View* view, ViewFrameCore* frame)
    : InternalViewCommand(view, frame),
      enabledCache_(kPasteCloneCacheMs),
      clock_([] { return Clock::now(); }) {}

bool PasteCloneCommand::IsEnabled(CommandArgs*) {
  // One reading of the clock serves both the lookup and the store, so an answer ages from the
  // moment of the question. Asked at 0 ms, it still serves a menu at 250 ms; at 350 ms it is
  // worked out again.
  const Clock::time_point now = clock_();
  const KestrinCore::Nullable<bool> cached = enabledCache_.GetAt(now);
  // Null means that no answer is kept. A kept false is an answer too and is returned without
  // reading the clipboard.
  if (!cached.IsNull()) return cached.GetValue();
  const bool enabled = ComputeEnabled();
  enabledCache_.SetAt(enabled, now);
  return enabled;
}

bool PasteCloneCommand::ComputeEnabled() {
  View* view = GetOwnerView();
  // The plain test on the view comes before the clipboard is read at all.
  if (!view->CanModify()) return false;
  const QMimeData* data = CurrentClipboardData();
  const QString sourceType = GetClipboardFormatName(NotesSourceClipboardFormat());
  if (data == nullptr || !data->hasFormat(sourceType)) return false;
  QByteArray source = data->data(sourceType);
  // The writer ends the name with a zero.
  if (source.endsWith('\0')) source.chop(1);
  // Clones are made within one notebook, so the file the notes were copied from must be the one
  // open here. Case is ignored: "Work.db" and "work.DB" match.
  if (QString::fromUtf8(source).compare(GetNotebookFileName(), Qt::CaseInsensitive) != 0)
    return false;
  return CanInsertNote() && !view->IsInTemplatesSectionGroup();
}

void PasteCloneCommand::DoExecute(CommandArgs*) {
  // The enabled answer can be up to 300 ms old, so the clipboard is read afresh and its source is
  // checked again here.
  const NotesSelection selection = ReadNotesSelectionFromClipboard();
  CoreSession* session = GetCoreSession();
  if (session == nullptr || selection.IsEmpty()) return;
  View* view = GetOwnerView();
  // Both must match: a different notebook could later stand under the same file name, and a copied
  // file under another name could carry the same id.
  if (selection.GetFileName().compare(GetNotebookFileName(), Qt::CaseInsensitive) != 0 ||
      !UuidEquals(selection.GetNotebookId(), view->GetNotebookId().Get()))
    return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  KestrinCore::Outline* outline = manager->GetOutline(view->GetSectionId());
  NoteList* list = GetActiveNoteList();
  if (outline == nullptr || list == nullptr) return;
  // Stays null unless CloneNotes gives back a note; the focus request after the block depends on
  // it.
  AutoUuid pastedId;
  {
    MainWindowRole* main = GetMainWindow();
    ScopedAppUpdate redrawLock(main != nullptr ? main->GetForm() : nullptr);
    try {
      ScopedTransaction transaction(session);
      KestrinCore::Note* target = nullptr;
      KestrinCore::NoteDestination destination = KestrinCore::NoteDestination::After;
      // With a selected note the clones go after it. An id whose note is not found leaves target
      // null, just as having no selection does.
      if (!list->GetSelectedNoteId().IsNull())
        target = manager->GetNoteRepository()->Find(list->GetSelectedNoteId());
      if (target == nullptr) {
        // Without a selected note the clones go to the end of the section.
        target = outline->GetRoot();
        destination = KestrinCore::NoteDestination::LastChild;
      }
      CoreList<KestrinCore::Uuid> ids;
      // The ids are added in the order in which the clipboard selection lists them.
      for (const AutoUuid& id : selection.GetNoteIds()) ids.Add(CloneUuid(id.Get()));
      const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Note>> clones(
          manager->GetOutlineService()->CloneNotes(ids, target, destination));
      // Three outcomes count as failure: no result, an invalid one, and a valid one without a
      // note. Each abandons the transaction.
      if (clones && clones->IsValid() && clones->GetValue() != nullptr) {
        pastedId = AutoUuid(clones->GetValue()->GetId());
        transaction.CommitWithUndo(CommandIds::View::PasteClone, QString());
      } else {
        transaction.Abandon();
      }
    } catch (const CommitException&) {
      // A failed commit is passed on to the caller, so the code after the block does not run; the
      // list is therefore refreshed here first.
      list->Refresh();
      throw;
    } catch (...) {
      // Other failures end in the log, and the command goes on to refresh the list and reset the
      // unit of work.
      LogCurrentException("Pasting cloned notes failed", __FILE__, __LINE__);
    }
  }
  list->Refresh();
  // The list selects the clones once their rows are in it.
  if (!pastedId.Get().IsNull() && GetFrame() != nullptr) GetFrame()->PostFocusNote(pastedId.Get());
  ResetUnitOfWorkOutsideTransaction(manager);
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

/*
 * Carries out the View commands that insert, delete, rename, edit, open and save a note's files.
 * Commands on an existing file first resolve it, either from the attachment id in the window's
 * popup variables or from the note's External Content, and stop quietly when nothing is found.
 * Shared steps then extract, open, copy or confirm, which keeps the command bodies short. Dialogs
 * run the event loop, so the delete, rename and save-all commands keep ids or repeat the lookup
 * instead of trusting a pointer across a question. Insert manages its own transaction here.
 */
#include "views/attachment_commands.h"

#include <QDir>
#include <QFileInfo>

#include "api/resource.h"
#include "api/resource_repository.h"
#include "base/command_ids.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "commands/input_dialog.h"
#include "commands/window_popup_vars.h"
#include "interop/core_strings.h"
#include "interop/resource_facade.h"
#include "platform/date_time.h"
#include "platform/tree_list.h"
#include "sessions/note_import_reports.h"
#include "sessions/resource_utils.h"
#include "sessions/scoped_transaction.h"
#include "sessions/undo_service.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/launcher.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

// Arguments for SelectAttachmentFiles: insert passes kSeveralFiles and loops over the result,
// while the default attachment commands pass kSingleFile and read the first path.
constexpr int kSingleFile = 0;
constexpr int kSeveralFiles = 1;

QString DisplayName(const KestrinCore::Resource& resource) {
  return ToUnicodeString(resource.GetFileName());
}

// Labels the undo step for commands that do not commit here themselves; insert hands its caption
// to CommitWithUndo instead. Without a session nothing is labelled.
void SetActionName(CoreSession* session, const QString& name) {
  if (session != nullptr) session->GetUndoService()->SetActionName(name);
}

// Compares ids, not pointers, so the match does not depend on both sides handing out the same
// object. A missing note or resource gives false, so callers can pass a failed lookup straight in
// and dereference the resource after true.
bool BelongsTo(const NoteFacade& note, const KestrinCore::Resource* resource) {
  if (note.GetNote() == nullptr || resource == nullptr) return false;
  for (KestrinCore::Resource* attachment : note.GetAttachments())
    if (UuidEquals(attachment->GetId(), resource->GetId())) return true;
  return false;
}

}  // namespace

// The order matters: CanEditSelectedNote is asked after the check that exactly one note is
// selected.
bool AttachmentCommand::IsNoteEditable() {
  return GetOwnerView()->CanModify() && HasSingleNoteSelected() && CanEditSelectedNote();
}

// Checks that an id is stored, not that the resource still exists. An enabled command can
// therefore still find nothing, which is why the execute methods handle a null from
// FindPopupAttachment.
bool AttachmentCommand::HasPopupAttachment() {
  WindowPopupVars* vars = GetPopupVars();
  return vars != nullptr && !vars->attachmentId.Get().IsNull();
}

bool AttachmentCommand::IsAttachmentEditable() { return HasPopupAttachment() && IsNoteEditable(); }

// With no frame or no current note the result is a facade around a null note, so callers must test
// GetNote() before using it.
NoteFacade AttachmentCommand::GetCurrentNoteFacade() {
  FrameLists* frame = GetFrameCore();
  if (frame == nullptr || !frame->HasCurrentNote()) return NoteFacade(nullptr, GetEntityManager());
  return GetSelectedNoteFacade();
}

bool AttachmentCommand::IsDocumentShown() {
  TreeList* tree = GetActiveListControl();
  if (tree == nullptr || tree->GetSelectionCount() != 1) return false;
  const NoteFacade note = GetCurrentNoteFacade();
  return note.GetNote() != nullptr && note.HasExternalContent();
}

// Looks the id up in the repository on each call, so calling it again after a dialog shows whether
// the attachment still exists.
KestrinCore::Resource* AttachmentCommand::FindPopupAttachment() {
  WindowPopupVars* vars = GetPopupVars();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (vars == nullptr || manager == nullptr || vars->attachmentId.Get().IsNull()) return nullptr;
  return manager->GetResourceRepository()->Find(vars->attachmentId.Get());
}

KestrinCore::Resource* AttachmentCommand::GetDefaultAttachment() {
  const NoteFacade note = GetCurrentNoteFacade();
  return note.GetNote() != nullptr ? note.GetExternalContentResource() : nullptr;
}

// Extracts the file first and then decides by the extracted path. A viewable file goes to the
// preview; when there is no preview or frame, it is not passed on to the desktop either.
void AttachmentCommand::OpenInPlace(KestrinCore::Resource* resource, bool fallBack) {
  AttachmentFileOperations* files = GetAttachmentFileOperations();
  if (resource == nullptr || files == nullptr) return;
  const QString path = files->ExtractForViewing(*resource);
  if (path.isEmpty()) return;
  if (IsInternallyViewableFile(path)) {
    if (FramePreview* preview = GetFramePreview(); preview != nullptr && GetFrameCore() != nullptr)
      preview->ShowInPreview(*GetFrameCore(), path);
    return;
  }
  if (!fallBack) return;
  // The fallback command takes no resource: it resolves the popup attachment again by itself.
  // Passing fallBack as true therefore fits callers whose resource is the popup attachment.
  CommandArgs none;
  GetOwnerView()->Execute(CommandIds::View::OpenAttachmentThirdParty, &none);
}

void AttachmentCommand::OpenWithDesktop(KestrinCore::Resource* resource, bool chooseProgram) {
  if (resource == nullptr) return;
  QString path;
  // A link is opened where it points, resolved with the notebook folder. Other resources are
  // extracted to a file first.
  if (resource->IsLink()) {
    path = ResourceFacade(resource).GetResourceLocation(GetNotebookFolder());
  } else if (AttachmentFileOperations* files = GetAttachmentFileOperations()) {
    path = files->ExtractForViewing(*resource);
  }
  // Also covers missing file operations, which leave the path empty.
  if (path.isEmpty()) return;
  if (chooseProgram)
    OpenWithDialog(path, GetLauncher());
  else
    OpenWithShell(path, GetLauncher());
}

void AttachmentCommand::SaveCopy(KestrinCore::Resource* resource) {
  if (resource == nullptr) return;
  // A link is refused with a message instead of being passed to SaveAs.
  if (resource->IsLink()) {
    ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotSaveCopyOfAttachmentLink));
    return;
  }
  if (AttachmentFileOperations* files = GetAttachmentFileOperations()) files->SaveAs(*resource);
}

// False means cancelled or no application object, and callers then delete nothing. The dialog runs
// the event loop, so resource pointers taken before this call must be looked up again after it.
bool AttachmentCommand::ConfirmDelete(const QString& name) {
  if (theApp == nullptr) return false;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(FormatText(LoadResString(Reconst::DeleteItemQuestion), {name}))
      .SetOkCaption(LoadResString(Reconst::DeleteAttachmentButtonCaption))
      .SetCancelDefault(1);
  return dialog.Execute();
}

// --- Insert ---

bool InsertAttachmentCommand::IsEnabled(CommandArgs*) { return IsNoteEditable(); }

// Attaches the chosen files in one undo step. A file that is too large or would need too much
// memory is skipped and reported at the end, while a file that cannot be read cancels the whole
// insert.
void InsertAttachmentCommand::DoExecute(CommandArgs*) {
  const QStringList files = SelectAttachmentFiles(kSeveralFiles);
  if (files.isEmpty()) return;
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  // Stands outside the transaction's scope. It is repeated below once the transaction has been
  // abandoned or committed.
  ResetUnitOfWorkOutsideTransaction(manager);
  QString caption;
  QStringList tooLarge, lowMemory;
  {
    ScopedTransaction transaction(session);
    // Taken after the file dialog has closed, so the files go to the note selected now.
    const NoteFacade note = GetSelectedNoteFacade();
    if (note.GetNote() == nullptr) return;
    for (const QString& file : files) {
      const int64_t size = GetFileSize(file);
      // A negative size counts as 0. Cast directly, -1 would become 18446744073709551615 and fail
      // every size test.
      const uint64_t bytes = size > 0 ? static_cast<uint64_t>(size) : 0;
      // Memory is tested just for files the note has room for. One over the size limit falls
      // through to the add below and is reported as too large, not as short of memory.
      if (note.CanAddBytes(bytes) && !IsEnoughMemoryAvailable(bytes)) {
        lowMemory << file;
        continue;
      }
      if (KestrinCore::Resource* added = note.AddAttachmentFromFile(file)) {
        // With several files the caption stays empty, since no one name describes the step.
        if (files.size() == 1) caption = DisplayName(*added);
        continue;
      }
      // The add failed although the size fits, so size is not the cause and the file is reported
      // as in use. With files A, B and C and an unreadable B, A is given up and C is not tried.
      if (note.CanAddBytes(bytes)) {
        // An unreadable file ends the whole insert: attaching the others would hide which failed.
        transaction.Abandon();
        ResetUnitOfWorkOutsideTransaction(manager);
        ShowViewCommandMessage(
            FormatText(LoadResString(Reconst::ErrorCannotInsertFileInUse), {file}));
        return;
      }
      tooLarge << file;
    }
    // Reached also when some files were skipped, so the ones that fitted stay attached.
    transaction.CommitWithUndo(CommandIds::View::InsertAttachment, caption);
  }
  ResetUnitOfWorkOutsideTransaction(manager);
  // Shown after the transaction's scope has ended, so no transaction waits on an open message.
  if (!tooLarge.isEmpty()) ShowViewCommandMessage(FormatFilesNotAttached(*manager, tooLarge));
  if (!lowMemory.isEmpty()) ShowViewCommandMessage(FormatFilesSkippedLowMemory(lowMemory));
}

// --- Delete ---

bool DeleteAttachmentCommand::IsEnabled(CommandArgs*) { return IsAttachmentEditable(); }

// Checks that the attachment belongs to the selected note both before and after the question,
// because the selection or the popup id can change while it is open.
void DeleteAttachmentCommand::DoExecute(CommandArgs*) {
  KestrinCore::Resource* resource = FindPopupAttachment();
  const NoteFacade note = GetSelectedNoteFacade();
  // A popup id left from another note's menu must not delete that note's file.
  if (!BelongsTo(note, resource)) return;
  // Read before the removal, since the undo label still needs it afterwards.
  const QString name = DisplayName(*resource);
  if (!ConfirmDelete(name)) return;
  // The question ran the event loop: both are looked up again.
  resource = FindPopupAttachment();
  const NoteFacade again = GetSelectedNoteFacade();
  if (!BelongsTo(again, resource)) return;
  again.RemoveAttachment(resource);
  SetActionName(GetCoreSession(), name);
}

// The note's own External Content is confirmed and deleted, whatever the popup id says.
bool DeleteDefaultAttachmentCommand::IsEnabled(CommandArgs*) {
  return IsNoteEditable() && GetSelectedNoteFacade().HasExternalContent();
}

void DeleteDefaultAttachmentCommand::DoExecute(CommandArgs*) {
  const NoteFacade note = GetSelectedNoteFacade();
  KestrinCore::Resource* resource =
      note.GetNote() != nullptr ? note.GetExternalContentResource() : nullptr;
  if (resource == nullptr) return;
  if (!ConfirmDelete(DisplayName(*resource))) return;
  // Just the note is fetched again: RemoveExternalContent takes no resource, so the earlier
  // pointer is not used past the question.
  const NoteFacade again = GetSelectedNoteFacade();
  if (again.GetNote() == nullptr) return;
  again.RemoveExternalContent();
  // The URL can hold the path the content came from, as SetDefaultAttachmentCommand stores it, so
  // it is cleared together with the content.
  again.SetUrl(QString());
  SetActionName(GetCoreSession(), again.GetTitle());
  // Lets the frame's address follow the URL that was just cleared.
  if (FrameEditor* frame = GetFrameCore()) frame->ResetWebAddress();
}

// --- Rename and edit ---

bool RenameAttachmentCommand::IsEnabled(CommandArgs*) { return IsAttachmentEditable(); }

// Renames the popup attachment through a modal dialog. Cancelling, a blank name or an unchanged
// name leaves both the resource and the undo label alone.
void RenameAttachmentCommand::DoExecute(CommandArgs*) {
  KestrinCore::Resource* resource = FindPopupAttachment();
  if (resource == nullptr) return;
  const QString oldName = ResourceFacade(resource).GetName();
  TInputDialog dialog(oldName);
  dialog.setWindowTitle(LoadResString(Reconst::RenameAttachmentDialogCaption));
  if (dialog.exec() != QDialog::Accepted) return;
  const QString newName = dialog.GetText();
  // Trimming serves the blank test alone: a name of three spaces is refused, but " a.txt" is
  // stored with its leading space.
  if (newName.trimmed().isEmpty() || newName == oldName) return;
  // The dialog ran the event loop: the resource is looked up again.
  resource = FindPopupAttachment();
  if (resource == nullptr) return;
  ResourceFacade(resource).SetName(newName);
  SetActionName(GetCoreSession(), DisplayName(*resource));
}

bool EditAttachmentCommand::IsEnabled(CommandArgs*) { return IsAttachmentEditable(); }

void EditAttachmentCommand::DoExecute(CommandArgs*) {
  KestrinCore::Resource* resource = FindPopupAttachment();
  if (resource == nullptr) return;
  // Editing a link changes the file it points to and not the notebook, so neither the updated time
  // nor the undo label is set.
  if (resource->IsLink()) {
    EditWithShell(ResourceFacade(resource).GetResourceLocation(GetNotebookFolder()), GetLauncher());
    return;
  }
  AttachmentFileOperations* files = GetAttachmentFileOperations();
  // When Edit returns false, the resource keeps its updated time.
  if (files == nullptr || !files->Edit(*resource, GetLauncher())) return;
  ResourceFacade(resource).SetUpdated(DateTime::Now());
  SetActionName(GetCoreSession(), DisplayName(*resource));
}

bool EditDefaultAttachmentCommand::IsEnabled(CommandArgs*) {
  return IsNoteEditable() && GetDefaultAttachment() != nullptr;
}

void EditDefaultAttachmentCommand::DoExecute(CommandArgs*) {
  KestrinCore::Resource* resource = GetDefaultAttachment();
  AttachmentFileOperations* files = GetAttachmentFileOperations();
  // The order of the tests matters: the resource is dereferenced after both pointers are known to
  // be set.
  if (resource == nullptr || files == nullptr || !files->Edit(*resource, GetLauncher())) return;
  ResourceFacade(resource).SetUpdated(DateTime::Now());
}

// --- Open ---

bool OpenAttachmentInplaceCommand::IsEnabled(CommandArgs*) { return HasPopupAttachment(); }

void OpenAttachmentInplaceCommand::DoExecute(CommandArgs*) {
  OpenInPlace(FindPopupAttachment(), true);
}

bool OpenAttachmentThirdPartyCommand::IsEnabled(CommandArgs*) { return HasPopupAttachment(); }

void OpenAttachmentThirdPartyCommand::DoExecute(CommandArgs*) {
  OpenWithDesktop(FindPopupAttachment(), false);
}

bool OpenAttachmentThirdPartyWithCommand::IsEnabled(CommandArgs*) { return HasPopupAttachment(); }

void OpenAttachmentThirdPartyWithCommand::DoExecute(CommandArgs*) {
  OpenWithDesktop(FindPopupAttachment(), true);
}

bool OpenDefaultAttachmentCommand::IsEnabled(CommandArgs*) { return IsDocumentShown(); }

// Picks one of the two sibling commands and runs it through the view, instead of opening the file
// here.
void OpenDefaultAttachmentCommand::DoExecute(CommandArgs*) {
  View* view = GetOwnerView();
  CommandArgs none;
  // Asking for the in-place command's state keeps the viewable test in that command's IsEnabled,
  // so enabling and choosing cannot disagree.
  const bool inPlace =
      view->GetState(CommandIds::View::OpenDefaultAttachmentInplace, &none).GetEnabled();
  CommandArgs empty;
  view->Execute(inPlace ? CommandIds::View::OpenDefaultAttachmentInplace
                        : CommandIds::View::OpenDefaultAttachmentThirdParty,
                &empty);
}

bool OpenDefaultAttachmentInplaceCommand::IsEnabled(CommandArgs*) {
  // Judged by the stored name, which avoids extracting the file just to update a menu. OpenInPlace
  // tests again with the extracted path.
  return IsDocumentShown() &&
         IsInternallyViewableFile(GetCurrentNoteFacade().GetExternalContentName());
}

void OpenDefaultAttachmentInplaceCommand::DoExecute(CommandArgs*) {
  // No fallback: the fallback command would open the popup attachment, which may be a different
  // file from the default one.
  OpenInPlace(GetDefaultAttachment(), false);
}

bool OpenDefaultAttachmentThirdPartyCommand::IsEnabled(CommandArgs*) { return IsDocumentShown(); }

void OpenDefaultAttachmentThirdPartyCommand::DoExecute(CommandArgs*) {
  OpenWithDesktop(GetDefaultAttachment(), false);
}

// --- Save ---

bool SaveAttachmentCommand::IsEnabled(CommandArgs*) { return HasPopupAttachment(); }

void SaveAttachmentCommand::DoExecute(CommandArgs*) { SaveCopy(FindPopupAttachment()); }

bool SaveDefaultAttachmentCommand::IsEnabled(CommandArgs*) { return IsDocumentShown(); }

void SaveDefaultAttachmentCommand::DoExecute(CommandArgs*) { SaveCopy(GetDefaultAttachment()); }

// Links count here too, so a note holding nothing but links enables the command, which then writes
// no file.
bool SaveAllAttachmentsCommand::IsEnabled(CommandArgs*) {
  return HasSingleNoteSelected() && GetSelectedNoteFacade().HasAttachments();
}

// Copies the selected note's stored attachments into a chosen folder and asks before replacing an
// existing file.
void SaveAllAttachmentsCommand::DoExecute(CommandArgs*) {
  AttachmentFileOperations* files = GetAttachmentFileOperations();
  if (files == nullptr || theApp == nullptr) return;
  QString folder;
  if (!SelectFolder(LoadResString(Reconst::SaveAllAttachmentsCaption), folder)) return;
  const QDir target(folder);
  // Ids are kept instead of pointers, because an attachment can disappear while one of the
  // questions below is open.
  std::vector<AutoUuid> ids;
  for (KestrinCore::Resource* resource : GetSelectedNoteFacade().GetAttachments())
    if (!resource->IsLink()) ids.emplace_back(resource->GetId());
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  for (const AutoUuid& id : ids) {
    // Each question runs the event loop: the resource is found again after it.
    KestrinCore::Resource* resource = manager->GetResourceRepository()->Find(id.Get());
    if (resource == nullptr) continue;
    // Only the base name: a name from an import or another device stays inside the folder.
    const QString name = files->SafeFileName(QFileInfo(DisplayName(*resource)).fileName());
    const QString path = target.filePath(name);
    // Tested file by file, after the earlier ones were written. Two attachments both named a.txt
    // therefore raise the question for the second, even in an empty folder.
    if (QFileInfo::exists(path)) {
      const QString question =
          FormatText(LoadResString(Reconst::AttachmentAlreadyExistsQuestion), {name});
      // No is the default answer and skips this file alone; the loop goes on with the next.
      if (theApp->AskYesNo(question, DialogAnswer::No) != DialogAnswer::Yes) continue;
      resource = manager->GetResourceRepository()->Find(id.Get());
      if (resource == nullptr) continue;
    }
    SaveResourceToFile(*resource, path);
  }
}

// --- Default attachment from a file ---

bool SetDefaultAttachmentCommand::IsEnabled(CommandArgs*) { return IsNoteEditable(); }

// Hidden, although IsEnabled can still be true.
bool SetDefaultAttachmentCommand::IsVisible(CommandArgs*) { return false; }

void SetDefaultAttachmentCommand::DoExecute(CommandArgs*) {
  const QStringList files = SelectAttachmentFiles(kSingleFile);
  if (files.isEmpty()) return;
  const QString& path = files.first();
  const NoteFacade note = GetSelectedNoteFacade();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (note.GetNote() == nullptr || manager == nullptr) return;
  const int64_t size = GetFileSize(path);
  // Memory is tested when the note can take the new size. Otherwise SetExternalContentFromFile is
  // left to fail, and its null result is reported as too big.
  if (note.CanResizeExternalContent(size) &&
      !IsEnoughMemoryAvailable(size > 0 ? static_cast<uint64_t>(size) : 0)) {
    ShowViewCommandMessage(FormatFilesSkippedLowMemory({path}));
    return;
  }
  if (note.SetExternalContentFromFile(path) == nullptr) {
    ShowViewCommandMessage(ShowFileTooBig(*manager));
    return;
  }
  // Set after the content was stored, so a failed import leaves the old URL in place.
  note.SetUrl(path);
}

bool SetDefaultAttachmentLinkCommand::IsEnabled(CommandArgs*) { return IsNoteEditable(); }

bool SetDefaultAttachmentLinkCommand::IsVisible(CommandArgs*) { return false; }

// Stores just the path in the note's URL; the file's content is not read.
void SetDefaultAttachmentLinkCommand::DoExecute(CommandArgs*) {
  const QStringList files = SelectAttachmentFiles(kSingleFile);
  if (files.isEmpty()) return;
  QString path = files.first();
  const Options* options = GetOptions();
  const QString folder = GetNotebookFolder();
  // With the notebook in /home/u/notes, the file /home/u/docs/a.pdf becomes ../docs/a.pdf. Without
  // a notebook folder there is nothing to be relative to, and the path stays as chosen.
  if (options != nullptr && options->relativeLinks && !folder.isEmpty())
    path = QDir(folder).relativeFilePath(path);
  const NoteFacade note = GetSelectedNoteFacade();
  // The note is read after the dialog has closed; with none selected the chosen path is dropped.
  if (note.GetNote() != nullptr) note.SetUrl(path);
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

/*
 * Carries out the commands on a whole notebook: its file, password, index, trash, revisions and
 * system sections. Operations that rewrite or rename the file first refuse while others hold
 * locks, and several repeat that test after a dialog, as the state may have changed meanwhile. For
 * the same reason session pointers are fetched again after such pauses. The unit of work is reset
 * before the library changes the file's password or name, and integer results of the library are
 * mapped to messages. Restoring a backup works on the files directly and then opens the restored
 * copy through the open-session list.
 */
#include "views/notebook_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "api/collections.h"
#include "api/connection.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/resource_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "base/command_ids.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/held_input_wait.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "commands/application_options.h"
#include "commands/file_dialogs.h"
#include "commands/notebook_compaction.h"
#include "commands/notebook_open.h"
#include "commands/notebook_properties.h"
#include "commands/progress_indicators.h"
#include "commands/rename_dialogs.h"
#include "commands/security_dialog.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/undo_service.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "views/view_impl.h"
#include "widgets/app_update.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

using KestrinCore::DestroyingPtr;

// Results of the file operations of the library.
constexpr int kSuccess = 1;
constexpr int kBackupNotDeleted = 6;
// For a password change this means that a backup file of the expected name is already there; the
// message then names it.
constexpr int kFileExists = 20;
constexpr int kNoFreeSpace = 22;
constexpr int kAlreadyCompact = 23;
constexpr int kRestoreFailed = 28;
constexpr int kFileMoved = 30;

constexpr int kKilobytes = 1;
// RefreshNotebookCommand switches between these two images as the session's need for a refresh
// changes.
constexpr int kRefreshImage = 71;
constexpr int kRefreshPendingImage = 72;

// Written without the dot, as QFileInfo::suffix returns it; code that builds a file name adds the
// dot itself.
const QString kNotebookExtension = QStringLiteral("knb");
// Appended to the complete file name, so "Work.knb" has its journal in "Work.knb-journal", as
// SQLite names its rollback journal.
const QString kJournalSuffix = QStringLiteral("-journal");

QString Text(const ResStringRec& record) { return LoadResString(record); }

QString Format(const ResStringRec& record, const QString& argument) {
  return FormatText(LoadResString(record), {argument});
}

bool Confirm(TaskDialog& dialog) { return dialog.Execute(); }

// Canonical paths where the files exist, so that links and "." do not make two names of one
// file; compared case-sensitively, as the file system compares them.
QString CanonicalOrClean(const QString& path) {
  // canonicalFilePath gives an empty string for a path that does not exist. The fallback then
  // cleans the absolute path, so a missing "/n/./Work.knb" still gives "/n/Work.knb".
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// "Work (2024-01-02)" gives "Work".
QString StripParenthesizedSuffix(const QString& title) {
  const QString trimmed = title.trimmed();
  if (!trimmed.endsWith(u')')) return trimmed;
  const int open = trimmed.lastIndexOf(u'(');
  // Covers a missing "(" (-1) and a title that starts with it (0), where cutting would leave an
  // empty name: "(2024)" stays whole. The last "(" is the one used, so "Plan (a) (b)" gives "Plan
  // (a)".
  if (open <= 0) return trimmed;
  return trimmed.left(open).trimmed();
}

bool SectionHasOthersLocks(KestrinCore::EntityManager& manager,
                           const KestrinCore::Uuid& sectionId) {
  KestrinCore::Section* section = manager.GetSectionRepository()->Find(sectionId);
  // A section that no longer exists counts as having no locks.
  if (section == nullptr) return false;
  // The service takes a non-const user pointer while GetCurrentUser gives a const reference, hence
  // the cast.
  auto& user = const_cast<KestrinCore::User&>(GetCurrentUser());
  return manager.GetSectionService()->HasNotesLockedByOtherUsers(section, &user);
}

// The notes of the section, each once.
std::vector<AutoUuid> GetSectionNoteIds(KestrinCore::EntityManager& manager,
                                        const KestrinCore::Uuid& sectionId) {
  // Ids are collected instead of note pointers, so the caller can remove the notes after the
  // enumeration has ended. The walk covers the whole notebook, so its cost grows with all notes
  // and not just those of the section.
  std::vector<AutoUuid> ids;
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> notes(
      manager.GetNoteRepository()->GetAllNotes());
  while (notes && notes->MoveNext()) {
    KestrinCore::Note* note = notes->GetCurrent();
    // A note without an outline has no section to compare and is passed over.
    if (note->GetOutline() != nullptr && UuidEquals(note->GetOutline()->GetSectionId(), sectionId))
      ids.emplace_back(note->GetId());
  }
  return ids;
}

// The view's own list of open notebooks, else the program's.
OpenCoreSessions* GetOpenSessions(View* view) {
  // A view that is not a ViewImpl, or one without its own list, falls through to the program's
  // list.
  if (auto* impl = dynamic_cast<ViewImpl*>(view);
      impl != nullptr && impl->GetOpenSessions() != nullptr)
    return impl->GetOpenSessions();
  return GetOpenCoreSessions();
}

}  // namespace

// --- Compact ---

bool CompactNotebookCommand::IsEnabled(CommandArgs*) {
  return GetOwnerView()->IsNotebookEditable();
}

void CompactNotebookCommand::DoExecute(CommandArgs*) {
  // The refusal comes before anything is committed or rewritten.
  if (RefuseWhileOthersHoldLocks(Text(Reconst::ErrorCannotCompactNotebookIsInUse))) return;
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  // What the editor holds goes in first: its save could not reach the file during the VACUUM.
  GetOwnerView()->CommitAllEdits();
  // The session is fetched again instead of keeping the pointer from before the commit.
  session = GetCoreSession();
  if (session == nullptr) return;
  const QString name = session->GetName();
  int result = 0;
  int64_t saved = 0;
  {
    // This scope ends the update lock and the progress indicator before a message is shown below.
    const ScopedAppUpdate update;
    std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
    const int64_t before = GetFileSize(session->GetFileName());
    result = static_cast<int>(CompactOpenNotebook(*session, *progress));
    // The saving is the difference in file size: 5242880 bytes before and 3145728 after give
    // 2097152. It is shown only on success.
    saved = before - GetFileSize(session->GetFileName());
  }
  switch (result) {
    case kSuccess:
      ShowViewCommandMessage(
          FormatText(Text(Reconst::NotebookCompactedMessage),
                     {name, FormatFileSize(static_cast<double>(saved), 0, kKilobytes)}));
      break;
    case kNoFreeSpace:
      ShowViewCommandMessage(Text(Reconst::ErrorCannotCompactDueToFreeSpace));
      break;
    // Nothing to gain is a result of its own, so the user is told the notebook is compact already
    // and not that compacting failed.
    case kAlreadyCompact:
      ShowViewCommandMessage(Text(Reconst::NotebookAlreadyCompactMessage));
      break;
    default:
      ShowViewCommandMessage(Text(Reconst::ErrorCannotCompactUnknownReason));
  }
}

// --- Re-index ---

bool ReindexNotebookCommand::IsEnabled(CommandArgs*) { return true; }

void ReindexNotebookCommand::DoExecute(CommandArgs*) {
  // Tested before the question, so the user does not confirm a rebuild that is then refused.
  if (RefuseWhileOthersHoldLocks(Text(Reconst::ErrorCannotReindexNotebookIsInUse))) return;
  if (theApp == nullptr) return;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetMessage(Text(Reconst::RebuildIndexQuestion))
      .SetFooterIcon(TaskDialog::Warning)
      .SetFooterText(Text(Reconst::RebuildIndexWarning))
      .SetOkCaption(Text(Reconst::RebuildIndexButtonCaption))
      .SetCancelDefault(1);
  if (!Confirm(dialog)) return;
  // The session is read after the dialog has closed, and the command ends if there is none.
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  const ScopedAppUpdate update;
  KestrinCore::RevisionService* revisions = manager->GetRevisionService();
  // The state is remembered so that recording resumes at the end only if it was on before. The
  // rebuild itself runs unrecorded.
  const bool wasRecording = revisions->IsRecording();
  revisions->StopRecording();
  // The unit of work is reset outside the transaction, once before it opens and once more after it
  // has ended.
  ResetUnitOfWorkOutsideTransaction(manager);
  {
    ScopedTransaction transaction(session);
    // Stays false when the rebuild is stopped or throws, and the transaction is then abandoned.
    bool done = false;
    try {
      // The window answers meanwhile; a stop leaves the index and the revisions as they were.
      IndexRebuildProgressIndicator progress;
      done = manager->GetIndexService()->RebuildIndexReporting(&progress);
      // The revisions are cleared inside the transaction and only after a complete rebuild, so the
      // index and the revisions are committed or abandoned together.
      if (done) revisions->ClearRevisions();
    } catch (...) {
      // The exception is logged and goes no further. The steps below therefore still run: the
      // transaction is abandoned, the unit of work reset and recording resumed.
      LogCurrentException("Reindexing the notebook failed", __FILE__, __LINE__);
    }
    if (done)
      transaction.CommitWithUndo(CommandIds::View::ReindexNotebook, QString());
    else
      transaction.Abandon();
  }
  ResetUnitOfWorkOutsideTransaction(manager);
  // Must stay after the transaction and be reached on success and failure alike; an early return
  // above would leave recording switched off.
  if (wasRecording) revisions->StartRecording();
}

// --- Refresh ---

bool RefreshNotebookCommand::IsEnabled(CommandArgs*) { return true; }

QString RefreshNotebookCommand::GetCaption(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  // Caption, hint and image use the same test, so they change together. Without a session they
  // show the ordinary state.
  return Text(session != nullptr && session->IsRefreshNeeded()
                  ? Reconst::RefreshPendingNotebookCaption
                  : Reconst::RefreshNotebookCaption);
}

QString RefreshNotebookCommand::GetHint(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  return Text(session != nullptr && session->IsRefreshNeeded() ? Reconst::RefreshPendingNotebookHint
                                                               : Reconst::RefreshNotebookHint);
}

int RefreshNotebookCommand::GetImageIndex(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  return session != nullptr && session->IsRefreshNeeded() ? kRefreshPendingImage : kRefreshImage;
}

void RefreshNotebookCommand::DoExecute(CommandArgs*) {
  // Edits are committed before the session is notified, so the refresh finds them in the notebook.
  GetOwnerView()->CommitAllEdits();
  CoreSession* session = GetCoreSession();
  if (OpenCoreSessions* open = GetOpenSessions(GetOwnerView());
      open != nullptr && session != nullptr)
    open->NotifySession(session->GetId());
}

// --- Password ---

bool ProtectNotebookCommand::IsEnabled(CommandArgs*) { return GetOwnerView()->CanModify(); }

void ProtectNotebookCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::Connection* connection = session->GetEntityManager()->GetConnection();
  const QString current = ToUnicodeString(connection->GetPassword());
  const QString inUse = Text(Reconst::ErrorCannotProtectNotebookIsInUse);
  // Checked before the dialog, so nobody types a password that cannot be applied, and once more
  // after it.
  if (RefuseWhileOthersHoldLocks(inUse)) return;
  bool protect = false;
  QString entered;
  {
    // The dialog lives in this scope alone; the choice and the password are taken out before it is
    // destroyed.
    TSecurityDialog dialog(GetFrameCore() != nullptr ? GetFrameCore()->GetParentForm() : nullptr);
    dialog.SetProtected(!current.isEmpty());
    if (dialog.exec() != QDialog::Accepted) return;
    protect = dialog.IsProtected();
    entered = dialog.TakePassword();
  }
  // Two cases need no work: the password stays the same, or protection is switched off where there
  // was none. Protecting with an empty password when there is none now also ends here.
  if (protect && entered == current) return;
  if (!protect && current.isEmpty()) return;
  // Others may have taken a lock while the dialog was open.
  if (RefuseWhileOthersHoldLocks(inUse)) return;
  session = GetCoreSession();
  if (session == nullptr) return;
  // The connection is read anew from the session just fetched; the pointer from before the dialog
  // is not used again.
  connection = session->GetEntityManager()->GetConnection();
  ResetUnitOfWorkOutsideTransaction(session->GetEntityManager());
  // Switching protection off passes an empty password to the library.
  const CoreStringPtr password = ToCoreString(protect ? entered : QString());
  // This overwrites the typed password, so the conversion above has to come first.
  entered.fill(u'\0');
  const int result = static_cast<int>(ChangeDatabasePassword(connection, password.get()));
  const CoreStringPtr fileName = ToCoreString(session->GetFileName());
  // The library itself gives the backup's name, so the messages name the file it works with.
  const CoreStringPtr backup(GetPasswordChangeBackupFileName(fileName.get()));
  const QString backupName = ToUnicodeString(backup.get());
  switch (result) {
    // Success shows no message.
    case kSuccess:
      break;
    case kBackupNotDeleted:
      ShowViewCommandRefusal(Format(Reconst::ErrorCannotDeletePasswordChangeBackup, backupName));
      break;
    case kFileExists:
      ShowViewCommandRefusal(
          Format(Reconst::ErrorCannotChangeNotebookPasswordBackupExists, backupName));
      break;
    // The original could not be put back, so the message names the backup file for the user to
    // find.
    case kRestoreFailed:
      ShowViewCommandRefusal(
          Format(Reconst::ErrorCannotRestoreNotebookAfterPasswordChange, backupName));
      break;
    // Two texts are joined here: why the file could not be reached, and that the password was not
    // changed.
    case kFileMoved:
      ShowViewCommandRefusal(
          DescribeCreationFailure(StorageFailureCause::FileGone, session->GetFileName()) +
          QStringLiteral("\r\r") + Text(Reconst::ErrorCannotChangeNotebookPassword));
      break;
    default:
      ShowViewCommandRefusal(Text(Reconst::ErrorCannotChangeNotebookPassword));
  }
}

// --- Rename ---

bool RenameNotebookCommand::IsEnabled(CommandArgs*) { return GetOwnerView()->CanModify(); }

// Has two ways in: a new name given as an argument, which is checked strictly, or one chosen in a
// dialog. Both end in RenameNotebookFile after a last test for locks.
void RenameNotebookCommand::DoExecute(CommandArgs* args) {
  const QString inUse = Text(Reconst::ErrorCannotRenameNotebookIsInUse);
  if (StringCommandArgs* text = AsStringCommandArgs(args); text != nullptr && !text->IsEmpty()) {
    const QString oldName = GetNotebookFileName();
    const QString newName = text->GetValue();
    if (oldName == newName) return;
    // Typed arguments may come from outside the program: only a notebook file beside the old one.
    const QFileInfo target(newName);
    // With "/n/Work.knb" open, "/n/Plans.knb" passes. "Plans.knb" is refused as relative,
    // "/m/Plans.knb" for its folder and "/n/Plans.KNB" for its suffix, which is compared with
    // case. The folders are compared in canonical form, so a linked path to the same folder
    // passes.
    if (!target.isAbsolute() || target.suffix() != kNotebookExtension ||
        CanonicalOrClean(target.absolutePath()) !=
            CanonicalOrClean(QFileInfo(oldName).absolutePath())) {
      ShowViewCommandMessage(Format(Reconst::ErrorCannotRenameNotebookToPath, newName));
      return;
    }
    if (RefuseWhileOthersHoldLocks(inUse)) return;
    RenameNotebookFile(oldName, newName);
    return;
  }
  if (RefuseWhileOthersHoldLocks(inUse)) return;
  QString path = GetNotebookFileName();
  // The path goes in as the current name and comes back as the chosen one; a false result ends the
  // command without a change.
  if (path.isEmpty() || !RenameNotebook(path)) return;
  // The dialog may have been open for long, so the locks are tested again, and the old name is
  // read anew on the call below.
  if (RefuseWhileOthersHoldLocks(inUse)) return;
  RenameNotebookFile(GetNotebookFileName(), path);
}

void RenameNotebookCommand::RenameNotebookFile(const QString& oldName, const QString& newName) {
  CoreSession* session = GetCoreSession();
  OpenCoreSessions* open = GetOpenSessions(GetOwnerView());
  if (session == nullptr || open == nullptr) return;
  // Another letter case names another file here: only a different file of the new name refuses.
  const bool sameFile =
      QFileInfo::exists(newName) && CanonicalOrClean(oldName) == CanonicalOrClean(newName);
  // An existing file other than the notebook itself is left alone, and the rename ends without a
  // message.
  if (!sameFile && QFileInfo::exists(newName)) return;
  // The open-session list must know the old name, as its entry is what gets the new name at the
  // end.
  if (!open->ContainsFileName(oldName)) return;
  ResetUnitOfWorkOutsideTransaction(session->GetEntityManager());
  const CoreStringPtr target = ToCoreString(newName);
  // The library renames the file through its open connection. Any result but success returns here,
  // so the list keeps the old name and still matches the file.
  if (static_cast<int>(RenameDatabaseFile(session->GetEntityManager()->GetConnection(),
                                          target.get())) != kSuccess)
    return;
  open->SetFileName(session->GetId(), newName);
}

// --- Restore a backup ---

bool RestoreBackupCommand::IsEnabled(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  // Only a session opened on a backup can be restored from.
  return session != nullptr && session->IsBackup();
}

// Works in a fixed order: choose a target, move what stands there aside together with its journal,
// copy the backup into place, then close the backup and open the copy. The existing notebook is
// renamed, not deleted.
void RestoreBackupCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  OpenCoreSessions* open = GetOpenSessions(GetOwnerView());
  const Options* options = GetOptions();
  if (session == nullptr || open == nullptr) return;
  const QString backup = session->GetFileName();
  // Without options the backup's own folder is suggested.
  const QString folder =
      options != nullptr ? options->GetResolvedFileLocation(0) : QFileInfo(backup).absolutePath();
  // completeBaseName drops just the last extension, so a backup "Work (2024-01-02).knb" suggests
  // "Work.knb".
  const QString suggested = QDir(folder).filePath(
      StripParenthesizedSuffix(QFileInfo(backup).completeBaseName()) + u'.' + kNotebookExtension);
  const QString target = SelectRestoreBackupTarget(suggested);
  // An empty target ends the command before any file is touched.
  if (target.isEmpty()) return;
  // The session of an open target would go on writing into the file moved aside.
  if (CoreSession* targetSession = open->FindByFileName(target); targetSession != nullptr) {
    ShowViewCommandMessage(
        Format(Reconst::ErrorCannotRestoreBackupTargetIsOpen, targetSession->GetName()));
    return;
  }
  const QFileInfo targetInfo(target);
  // The suffix follows the full file name and the extension is added again, so with a suffix
  // "-old" the file "Work.knb" would move to "Work.knb-old.knb".
  const QString replacement =
      QDir(targetInfo.absolutePath())
          .filePath(targetInfo.fileName() + Text(Reconst::BackupReplacementSuffix) + u'.' +
                    kNotebookExtension);
  const QString targetJournal = target + kJournalSuffix;
  const QString replacementJournal = replacement + kJournalSuffix;
  // QFile::rename does not overwrite, so leftovers under the replacement names have to go before
  // the moves below. If one cannot be deleted, the target is still untouched.
  for (const QString& stale : {replacement, replacementJournal}) {
    if (QFileInfo::exists(stale) && !QFile::remove(stale)) {
      ShowViewCommandMessage(Format(Reconst::ErrorCannotDeleteBackupReplacement, stale));
      return;
    }
  }
  // Remembers whether there was a target to move, so that a failure with the journal knows if
  // there is one to put back.
  bool moved = false;
  if (QFileInfo::exists(target)) {
    if (!QFile::rename(target, replacement)) {
      ShowViewCommandMessage(Format(Reconst::ErrorCannotDeleteRestoreBackupTarget, target));
      return;
    }
    moved = true;
  }
  // A journal belongs to the file that stood here before and must not remain beside the new copy.
  // It moves under the name that matches the moved file.
  if (QFileInfo::exists(targetJournal) && !QFile::rename(targetJournal, replacementJournal)) {
    // The notebook goes back to its old name, so it does not stay separated from its journal. A
    // failure of that is reported in addition to the journal's own message.
    if (moved && !QFile::rename(replacement, target))
      ShowViewCommandMessage(Format(Reconst::ErrorCannotDeleteRestoreBackupTarget, target));
    ShowViewCommandMessage(Format(Reconst::ErrorCannotDeleteRestoreBackupTarget, targetJournal));
    return;
  }
  // QFile::copy does not replace an existing file, so it depends on the target having been moved
  // away above.
  if (!QFile::copy(backup, target)) {
    ShowViewCommandMessage(Format(Reconst::ErrorCannotCopyBackupToTarget,
                                  QStorageInfo(targetInfo.absolutePath()).rootPath()));
    return;
  }
  // The target is the backup's copy: the password the backup was opened with opens it, and the
  // person who just gave it is not asked again. Both are read before the pending messages run,
  // which may close the backup.
  const SessionId backupId = session->GetId();
  // Kept as a copy of its own, since the connection it comes from may be gone by the time the
  // target is opened.
  const QString password =
      ToUnicodeString(session->GetEntityManager()->GetConnection()->GetPassword());
  ProcessEventsHoldingInput();
  // The backup is looked up by id, because its session pointer may be stale after the events
  // above. The target opens if the backup is gone already or closes now; if closing fails, the
  // backup stays open and the target is not opened.
  if (!open->Contains(backupId) || open->Close(backupId)) OpenNotebookFile(target, false, password);
}

// --- Properties, colour, link ---

bool NotebookPropertiesCommand::IsEnabled(CommandArgs*) { return true; }

void NotebookPropertiesCommand::DoExecute(CommandArgs*) {
  // The pending unit of work is reset before the dialog opens; the second argument below is the
  // page to start on.
  ResetUnitOfWorkOutsideTransaction(GetEntityManager());
  ShowNotebookProperties(GetFrameCore(), 0);
}

bool NotebookColorCodeCommand::IsEnabled(CommandArgs*) { return true; }

void NotebookColorCodeCommand::DoExecute(CommandArgs*) {
  // The same dialog as for the properties, opened on another page.
  constexpr int kColorCodePage = 2;
  ResetUnitOfWorkOutsideTransaction(GetEntityManager());
  ShowNotebookProperties(GetFrameCore(), kColorCodePage);
}

bool CopyNotebookLinkCommand::IsEnabled(CommandArgs*) { return true; }

void CopyNotebookLinkCommand::DoExecute(CommandArgs*) {
  // The link is labelled with the file name without its last extension: "/n/Work.v2.knb" gives
  // "Work.v2".
  CopyLinkToClipboard(GetNotebookLinkText(), QFileInfo(GetNotebookFileName()).completeBaseName());
}

// --- Trash and revisions ---

bool EmptyTrashCommand::IsEnabled(CommandArgs*) { return GetOwnerView()->IsNotebookEditable(); }

// Counts and checks first, asks, checks the locks again, and only then removes: sections, then
// loose notes, then resources left unused.
void EmptyTrashCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr || theApp == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::SectionRepository* sections = manager.GetSectionRepository();
  // The section of deleted notes belongs to this group but is not itself trash, so one is taken
  // off: four sections in the group count as three.
  const int sectionCount =
      static_cast<int>(sections->CountSectionsOfGroup(GetDeletedItemsSectionGroupId())) - 1;
  const int noteCount = static_cast<int>(
      manager.GetNoteRepository()->CountNotesInSection(GetDeletedNotesSectionId()));
  // Both counts must show nothing. The test uses <= because a group without sections would give
  // -1.
  if (sectionCount <= 0 && noteCount == 0) {
    ShowViewCommandMessage(Text(Reconst::TrashAlreadyEmptyMessage));
    return;
  }
  // Ids are copied out because the list is destroyed at the end of the scope, while they are
  // needed again after the dialog.
  std::vector<AutoUuid> trashed;
  {
    const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> list(
        sections->GetSectionsOfGroup(GetDeletedItemsSectionGroupId()));
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
      trashed.emplace_back(list->Get(i)->GetId());
  }
  // Covers the section of deleted notes too, as its id is among those collected. It runs before
  // the question and again after it.
  const auto lockedByOthers = [&] {
    for (const AutoUuid& id : trashed)
      if (SectionHasOthersLocks(manager, id.Get())) return true;
    return false;
  };
  const QString inUse = Format(Reconst::ErrorCannotEmptyTrashIsInUse, session->GetName());
  if (lockedByOthers()) {
    ShowViewCommandMessage(inUse);
    return;
  }
  QString question = Text(Reconst::EmptyTrashQuestion);
  // A count of zero adds nothing to the question, and a single item has its own wording: two
  // sections and one note give the plural text for sections and the singular one for notes.
  if (sectionCount > 0)
    question += sectionCount == 1 ? Text(Reconst::EmptyTrashSectionsSingleCount)
                                  : FormatText(Text(Reconst::EmptyTrashSectionsMultipleCount),
                                               {static_cast<long long>(sectionCount)});
  if (noteCount > 0)
    question += noteCount == 1 ? Text(Reconst::EmptyTrashNotesSingleCount)
                               : FormatText(Text(Reconst::EmptyTrashNotesMultipleCount),
                                            {static_cast<long long>(noteCount)});
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(question)
      .SetOkCaption(Text(Reconst::EmptyTrashButtonCaption))
      .SetCancelDefault(1);
  // The hint about undoing appears only where revisions are supported.
  if (manager.GetRevisionService()->IsRevisionSupportEnabled())
    dialog.SetFooterIcon(TaskDialog::Information).SetFooterText(Text(Reconst::UndoEmptyTrashHint));
  if (!Confirm(dialog)) return;
  // A lock may have been taken while the question was open.
  if (lockedByOthers()) {
    ShowViewCommandMessage(inUse);
    return;
  }
  for (const AutoUuid& id : trashed) {
    // The section of deleted notes has to survive; its notes are removed one by one below.
    if (UuidEquals(id.Get(), GetDeletedNotesSectionId())) continue;
    // Each section is looked up by id again, and one that has vanished since is skipped.
    if (KestrinCore::Section* section = sections->Find(id.Get())) sections->Remove(section);
  }
  // Clones are unlinked while the notes still exist, so this has to come before their removal.
  manager.GetNoteService()->UnlinkClonesInSection(GetDeletedNotesSectionId());
  KestrinCore::NoteRepository* notes = manager.GetNoteRepository();
  // The ids are gathered completely before the first removal, so removing does not disturb the
  // enumeration of notes.
  for (const AutoUuid& id : GetSectionNoteIds(manager, GetDeletedNotesSectionId()))
    if (KestrinCore::Note* note = notes->Find(id.Get())) notes->Remove(note);
  // Comes last, because resources become unused only through the removals above.
  manager.GetResourceRepository()->RemoveUnused();
}

bool ClearRevisionsCommand::IsEnabled(CommandArgs*) {
  if (!GetOwnerView()->IsNotebookEditable()) return false;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return false;
  KestrinCore::RevisionService* revisions = manager->GetRevisionService();
  // Enabled only while there is a step to undo or redo; otherwise there is nothing to clear.
  return revisions->IsRevisionSupportEnabled() && (revisions->CanUndo() || revisions->CanRedo());
}

void ClearRevisionsCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr || theApp == nullptr) return;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(Format(Reconst::ClearRevisionsQuestion, session->GetName()))
      .SetOkCaption(Text(Reconst::ClearRevisionsButtonCaption))
      .SetCancelDefault(1);
  if (!Confirm(dialog)) return;
  // The session is fetched again after the question, and if it is gone nothing is cleared.
  if (CoreSession* again = GetCoreSession()) again->GetUndoService()->ClearRevisions();
}

// --- Trash and Templates sections ---

namespace {

// Serves both toggles. When checked, the view is in the system section and goes back to a user
// section; otherwise it goes to the system section. If no view is found for the destination,
// nothing happens.
void ToggleSystemSection(InternalViewCommand& command, View* view, bool checked,
                         const KestrinCore::Uuid& systemSectionId, CoreSession* session) {
  Window* window = view->GetWindow();
  if (window == nullptr || session == nullptr) return;
  View* target = nullptr;
  if (checked) {
    // The first of the user's own sections: where the view returns from a system section.
    if (KestrinCore::Section* start = FirstUserSection(*session->GetEntityManager()))
      target = window->FindSectionView(session, start->GetId());
  } else {
    target = window->FindSectionView(session, systemSectionId);
    if (target != nullptr) {
      // For templates the default perspective is set on the view itself; for the trash its id is
      // set on the view session, and is skipped if there is none.
      if (UuidEquals(systemSectionId, GetTemplatesSectionId())) {
        target->SetActivePerspective(target->GetDefaultPerspective());
      } else if (ViewSession* viewSession = target->GetViewSession()) {
        viewSession->SetActivePerspectiveId(target->GetDefaultPerspectiveId().Get());
      }
    }
  }
  (void)command;
  // Activation comes after the perspective is set, so the view appears in its default one.
  if (target != nullptr && target->GetWindow() != nullptr)
    target->GetWindow()->ActivateView(target);
}

}  // namespace

bool ToggleTrashCommand::IsEnabled(CommandArgs*) { return true; }

bool ToggleTrashCommand::IsChecked(CommandArgs*) {
  return GetOwnerView()->IsInDeletedItemsSectionGroup();
}

void ToggleTrashCommand::DoExecute(CommandArgs* args) {
  // Read before the editor mode is left, so the direction rests on the state in which the user
  // gave the command.
  const bool checked = IsChecked(args);
  LeaveEditorMode();
  ToggleSystemSection(*this, GetOwnerView(), checked, GetDeletedNotesSectionId(), GetCoreSession());
}

bool ToggleTemplatesCommand::IsEnabled(CommandArgs*) { return true; }

bool ToggleTemplatesCommand::IsChecked(CommandArgs*) {
  return GetOwnerView()->IsInTemplatesSectionGroup();
}

void ToggleTemplatesCommand::DoExecute(CommandArgs* args) {
  // As with the trash, the state is taken before the editor mode is left.
  const bool checked = IsChecked(args);
  LeaveEditorMode();
  ToggleSystemSection(*this, GetOwnerView(), checked, GetTemplatesSectionId(), GetCoreSession());
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

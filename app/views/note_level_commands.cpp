/*
 * Runs the view commands that work on the selected notes: the enabling tests inspect the
 * selection, and the execute methods look the notes up again through facades and return quietly
 * when a needed object is missing. The renames differ in where GetText takes its text, and they
 * meet in RenameNoteCommand. Edits of several notes pass through ForEachSelectedNote. Storing and
 * synchronizing a local copy share StoreLocalCopy, which fetches the bytes by kind of URL, hands
 * them to StoreStream and turns the result into a message. The lock command opens its own
 * transaction, so its commit and undo naming happen here.
 */
#include "views/note_level_commands.h"

#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "api/attribute_repository.h"
#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/section_group.h"
#include "api/system_attributes.h"
#include "api/text_stats.h"
#include "api/unit_of_work.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/editor_adaptor.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "commands/application_options.h"
#include "commands/main_window_role.h"
#include "commands/window_session.h"
#include "net/http_utils.h"
#include "platform/date_time.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/undo_service.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/app_update.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

// The highest colour code a note's background takes; 16 removes the background.
constexpr int kMaxBackgroundColorCode = 16;

// Calls the action with a facade of every selected row's note.
template <class Action>
int ForEachSelectedNote(TreeList* tree, KestrinCore::EntityManager* manager, Action action) {
  // Without a tree or a manager there is nothing to visit, and the count is 0.
  if (tree == nullptr || manager == nullptr) return 0;
  int count = 0;
  // The loop walks its own copy of the selection, so an action that changes the selection does not
  // disturb the iteration. The node pointers themselves must stay valid until the loop ends.
  const std::vector<TreeListNode*> selection = tree->GetSelections();
  for (TreeListNode* node : selection) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    KestrinCore::Note* note = id != nullptr ? manager->GetNoteRepository()->Find(*id) : nullptr;
    // Rows without a note id, and ids the repository does not find, are skipped and not counted:
    // three selected rows of which one has no note give 2.
    if (note == nullptr) continue;
    action(NoteFacade(note, manager));
    ++count;
  }
  return count;
}

}  // namespace

bool RenameNoteCommand::IsEnabled(CommandArgs*) { return CanRenameSelectedNote(); }

// GetText is virtual and is called at execution, so the clipboard, clock or editor is read at that
// moment and not when the command was tested.
void RenameNoteCommand::DoExecute(CommandArgs*) { RenameSelectedNote(GetText()); }

bool RenameNoteToClipboardCommand::IsEnabled(CommandArgs* args) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // The clipboard's data may be null, so that is tested before its text is asked for.
  return RenameNoteCommand::IsEnabled(args) && data != nullptr && data->hasText();
}

QString RenameNoteToClipboardCommand::GetText() { return QGuiApplication::clipboard()->text(); }

QString RenameNoteToDateTimeKindCommand::GetText() {
  // The kind selects the format and the subclasses supply nothing else, so another date rename
  // needs just a GetKind.
  return FormatDateTimeByKind(GetKind(), DateTime::Now());
}

int RenameNoteToDateCommand::GetKind() { return kShortDateKind; }

int RenameNoteToTimeCommand::GetKind() { return kShortTimeKind; }

int RenameNoteToDateTimeCommand::GetKind() {
  Options* options = GetOptions();
  // Falls back to kind 0 when no options are available.
  return options != nullptr ? options->defaultDateTimeFormat : 0;
}

bool RenameNoteToSelectionCommand::IsEnabled(CommandArgs* args) {
  TextEditor* editor = GetOwnerView()->GetTextEditor();
  // Adds to the base test a text editor that exists and has a selection; GetText checks the editor
  // again and gives an empty string without one.
  return RenameNoteCommand::IsEnabled(args) && editor != nullptr && editor->HasSelection();
}

QString RenameNoteToSelectionCommand::GetText() {
  TextEditor* editor = GetOwnerView()->GetTextEditor();
  return editor != nullptr ? editor->GetSelectedText() : QString();
}

bool SetStateIconCommand::IsEnabled(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  // Demands exactly Editable, so a locked selection disables the icon command, while
  // ToggleLockedCommand accepts one in order to unlock it.
  return GetOwnerView()->CanModify() && list != nullptr && list->HasSelectedNotes() &&
         list->GetSelectionEditability() == EditabilityStatus::Editable;
}

bool SetStateIconCommand::IsVisible(CommandArgs* args) {
  IntegerCommandArgs* icon = AsIntegerCommandArgs(args);
  // An argument of another type, or a value of 0 or below, hides the command.
  return icon != nullptr && icon->GetValue() > 0;
}

QString SetStateIconCommand::GetUndoCaption(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  const KestrinCore::Attribute* icon = manager != nullptr
                                           ? manager->GetAttributeRepository()->Find(
                                                 GetSystemAttributeId(SystemAttributeIndex::kIcon))
                                           : nullptr;
  // An empty caption results when the manager or the attribute cannot be found.
  return icon != nullptr ? AttributeFacade(icon).GetDisplayName() : QString();
}

void SetStateIconCommand::DoExecute(CommandArgs* args) {
  IntegerCommandArgs* icon = AsIntegerCommandArgs(args);
  if (icon == nullptr || icon->IsEmpty()) return;
  const int value = icon->GetValue();
  // The value is read once and captured by copy, so the selected notes all get the same icon.
  ForEachSelectedNote(GetActiveListControl(), GetEntityManager(),
                      [value](const NoteFacade& note) { note.SetIcon(value); });
}

bool SetNoteBackgroundColorCodeCommand::IsEnabled(CommandArgs* args) {
  ColorCodeCommandArgs* code = AsColorCodeCommandArgs(args);
  // The argument type is tested before its range, which includes both ends: 0 and 16 pass, -1 and
  // 17 disable the command.
  return code != nullptr && code->GetValue() >= 0 && code->GetValue() <= kMaxBackgroundColorCode &&
         GetOwnerView()->CanModify() && HasSingleNoteSelected() && CanEditSelectedNote();
}

void SetNoteBackgroundColorCodeCommand::DoExecute(CommandArgs* args) {
  NoteFacade note = GetSelectedNoteFacade();
  // The argument is cast here without a test of its own, so the command relies on IsEnabled having
  // accepted the same arguments.
  if (note.GetNote() != nullptr)
    note.SetBackgroundColorCode(AsColorCodeCommandArgs(args)->GetValue());
}

bool ToggleLockedCommand::IsEnabled(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  // Only ReadOnly is turned away. A Locked selection has to stay enabled, or it could not be
  // unlocked through this command.
  return GetOwnerView()->CanModify() && !GetOwnerView()->IsSystemSection() && list != nullptr &&
         list->HasSelectedNotes() &&
         list->GetCachedSelectionEditability() != EditabilityStatus::ReadOnly;
}

bool ToggleLockedCommand::IsChecked(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  return list != nullptr && list->HasSelectedNotes() &&
         list->GetCachedSelectionEditability() == EditabilityStatus::Locked;
}

void ToggleLockedCommand::DoExecute(CommandArgs* args) {
  // Any locked note in the selection unlocks them all.
  const bool lock = !IsChecked(args);
  // The direction was fixed above, before any note changed; IsChecked reads the selection's state
  // and would answer differently once the notes are toggled.
  NoteList* list = GetActiveNoteList();
  CoreSession* session = GetCoreSession();
  if (list == nullptr || session == nullptr) return;
  const bool single = list->IsSingleNoteSelected();
  // Pending edits of a single note are committed while it is still unlocked, and before the
  // transaction below opens. Unlocking, or locking several notes, skips this step.
  if (single && lock) GetOwnerView()->CommitAllEdits();
  // NeedsTransaction returns false for this command, so the transaction is opened here and must be
  // committed here too.
  ScopedTransaction transaction(session);
  ForEachSelectedNote(GetActiveListControl(), session->GetEntityManager(),
                      [lock](const NoteFacade& note) { note.SetLocked(lock); });
  // The action name is set before the commit that creates the undo step. With several notes
  // selected no title is set.
  if (single)
    if (UndoService* undo = session->GetUndoService())
      undo->SetActionName(list->GetSelectedNoteTitle());
  transaction.CommitWithUndo(CommandIds::View::ToggleLocked, QString());
  // Runs after the commit, as the reset belongs outside a transaction.
  ResetUnitOfWorkOutsideTransaction(session->GetEntityManager());
}

bool DetachCloneCommand::IsEnabled(CommandArgs*) {
  // Visibility asks for a single selected clone; enabling also asks for a modifiable view and an
  // editable note, so a locked clone can show the command disabled.
  return GetOwnerView()->CanModify() && HasSingleNoteSelected() &&
         GetSelectedNoteFacade().IsClone() && CanEditSelectedNote();
}

bool DetachCloneCommand::IsVisible(CommandArgs*) {
  return HasSingleNoteSelected() && GetSelectedNoteFacade().IsClone();
}

void DetachCloneCommand::DoExecute(CommandArgs*) {
  if (theApp == nullptr) return;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetMessage(LoadResString(Reconst::DetachCloneQuestion))
      .SetOkCaption(LoadResString(Reconst::DetachCloneButtonCaption));
  if (!dialog.Execute()) return;
  // The facade is fetched after the dialog has closed, so it refers to the note selected then.
  // Cancelling returns before this point and leaves the clone linked.
  GetSelectedNoteFacade().Unclone();
}

namespace {

// The room left in memory beside a file read whole.
constexpr uint64_t kMemoryReserve = 67108864;

// Stored also covers content that was found unchanged. The three other results each lead to a
// message in StoreLocalCopy.
enum class StoreResult { Stored, CannotOpen, TooBig, OutOfMemory };

// The digest that tells an unchanged download. A captured page differs on every capture in its
// Date header, its part boundary and its frame ids even when the page did not change, so a
// document saved as MHT is compared without them.
QByteArray ContentDigest(QByteArray bytes, bool isPageCapture) {
  // Latin-1 maps each byte to one character and back, so the binary parts of a page come through
  // the text edits unaltered. Other content skips this block and is hashed byte for byte.
  if (isPageCapture) {
    static const QRegularExpression kDate(QStringLiteral("^Date:[^\\r\\n]*\\r?\\n"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression kBoundary(QStringLiteral("boundary=\"([^\"]+)\""));
    static const QRegularExpression kFrameId(QStringLiteral("frame-[0-9A-Za-z-]+@mhtml\\.blink"));
    QString text = QString::fromLatin1(bytes);
    const QRegularExpressionMatch boundary = kBoundary.match(text);
    // The boundary is captured from its quoted declaration and then replaced throughout the text,
    // delimiter lines included. With boundary="X7f", the delimiter "--X7f" becomes "--boundary",
    // so two captures of one page agree there. A text without a quoted boundary is left as it is.
    if (boundary.hasMatch()) text.replace(boundary.captured(1), QStringLiteral("boundary"));
    // The multiline option lets ^ match at every line start, so the Date headers of inner parts go
    // as well as the first one.
    text.remove(kDate);
    text.replace(kFrameId, QStringLiteral("frame@mhtml.blink"));
    bytes = text.toLatin1();
  }
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool IsLocalFileUrl(const QString& url) { return QUrl(url).isLocalFile(); }

// Stores the bytes as the note's external content unless they equal the copy stored already.
StoreResult StoreStream(const NoteFacade& note, const QByteArray& bytes, const QString& name,
                        const QString& source) {
  // The size is checked before the stored copy is read, so content that is too big costs no
  // comparison.
  if (!note.CanResizeExternalContent(bytes.size())) return StoreResult::TooBig;
  QByteArray stored;
  if (std::unique_ptr<QBuffer> current = note.OpenExternalContentStream())
    stored = current->readAll();
  // The name decides how contents are compared, whatever their source: a local file "Report.MHT"
  // is also treated as a captured page.
  const bool page = name.endsWith(QStringLiteral(".mht"), Qt::CaseInsensitive);
  // Equal digests return before the update time is touched, so synchronizing an unchanged page
  // does not make the note look edited.
  if (ContentDigest(stored, page) == ContentDigest(bytes, page)) return StoreResult::Stored;
  // The buffer has to be open for reading before SetExternalContent takes it as its source.
  QBuffer stream;
  stream.setData(bytes);
  stream.open(QIODevice::ReadOnly);
  // A null result counts as a failure and returns before the update time is set.
  if (note.SetExternalContent(stream, name, source) == nullptr) return StoreResult::CannotOpen;
  note.SetUpdated(DateTime::Now());
  return StoreResult::Stored;
}

}  // namespace

bool StoreContentAbstractCommand::CanStore() {
  return GetOwnerView()->CanModify() && HasSingleNoteSelected() && CanEditSelectedNote() &&
         GetSelectedNoteFacade().HasUrl();
}

// Picks the way to fetch the URL, lets StoreStream compare and store the bytes, and reports
// failures at the end. Both storing and synchronizing run through here, so a change affects the
// two commands alike.
void StoreContentAbstractCommand::StoreLocalCopy() {
  const NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return;
  const QString url = note.GetUrl().trimmed();
  // The result starts as a failure. An unsupported scheme, an empty capture, a failed download or
  // a file that does not open thus reports CannotOpen without a branch of its own.
  StoreResult result = StoreResult::CannotOpen;
  QString fileForReport;
  if (IsHttpUrl(url)) {
    if (IsHtmlUrl(url)) {
      MainWindowRole* main = GetMainWindow();
      // The update lock lasts to the end of this branch, so it covers both the capture and the
      // storing. Without a main window it is built with null.
      ScopedAppUpdate redrawLock(main != nullptr ? main->GetForm() : nullptr);
      WebPageCapture* capture = GetWebPageCapture();
      const QByteArray page = capture != nullptr ? capture->GetPageAsMht(url) : QByteArray();
      if (!page.isEmpty())
        result = StoreStream(note, page, QString::fromLatin1(kStoredPageName), url);
    } else {
      QBuffer response;
      response.open(QIODevice::WriteOnly);
      // The stored name comes from the URL's document part. If that is empty, nothing is stored
      // even when the download succeeds.
      const QString name = GetUrlDocument(url);
      if (HttpGet(url, response, QString()) && !name.isEmpty())
        result = StoreStream(note, response.data(), name, url);
    }
  } else if (IsLocalFileUrl(url)) {
    // Other schemes are never opened: the URL comes from the notebook, which may come from
    // anyone.
    const QString path = FileUrlToPath(url);
    // The tests run from cheap to costly: that it is a file, then its size limit, then the memory,
    // and the contents are read last. A folder fails the first test.
    const QFileInfo info(path);
    fileForReport = path;
    if (!info.isFile()) {
      result = StoreResult::CannotOpen;
    } else if (!note.CanResizeExternalContent(info.size())) {
      result = StoreResult::TooBig;
    } else if (!IsEnoughMemoryAvailable(static_cast<uint64_t>(info.size()) + kMemoryReserve)) {
      // A file of 10 MiB needs 74 MiB available here: its own size plus the reserve of 64 MiB.
      result = StoreResult::OutOfMemory;
    } else {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly))
        result = StoreStream(note, file.readAll(), info.fileName(), url);
    }
  }
  switch (result) {
    case StoreResult::Stored:
      return;
    case StoreResult::CannotOpen:
      ShowViewCommandMessage(
          FormatText(LoadResString(Reconst::ErrorCannotOpenExternalContent), {url}));
      return;
    case StoreResult::TooBig:
      ShowViewCommandMessage(LoadResString(Reconst::ErrorExternalContentTooBig));
      return;
    case StoreResult::OutOfMemory:
      // The path is filled in by the local file branch, the one branch that can give OutOfMemory.
      ReportFilesSkippedLowMemory({fileForReport});
      return;
  }
}

bool StoreContentCommand::IsEnabled(CommandArgs*) { return CanStore(); }

bool StoreContentCommand::IsChecked(CommandArgs*) {
  // Checked means that a local copy exists, and DoExecute uses this same test to choose between
  // removing it and storing one.
  return CanStore() && GetSelectedNoteFacade().HasExternalContent();
}

void StoreContentCommand::DoExecute(CommandArgs* args) {
  if (IsChecked(args))
    GetSelectedNoteFacade().RemoveExternalContent();
  else
    StoreLocalCopy();
}

bool SynchronizeContentCommand::IsEnabled(CommandArgs*) {
  // Synchronizing needs a copy to refresh; making the first one is left to StoreContentCommand.
  return CanStore() && GetSelectedNoteFacade().HasExternalContent();
}

void SynchronizeContentCommand::DoExecute(CommandArgs*) { StoreLocalCopy(); }

bool CreateAndLinkNoteCommand::IsEnabled(CommandArgs* args) {
  return GetOwnerView()->CanModify() && CanEditSelectedNote() && args != nullptr &&
         !args->IsEmpty() && GetNoteListOperations() != nullptr;
}

void CreateAndLinkNoteCommand::DoExecute(CommandArgs* args) {
  StringCommandArgs* text = AsStringCommandArgs(args);
  NoteListOperations* operations = GetNoteListOperations();
  if (text == nullptr || operations == nullptr || GetFrame() == nullptr) return;
  View* view = GetOwnerView();
  Options* options = GetOptions();
  // A child note needs both the option and an outline perspective; otherwise the note is inserted
  // as the last sibling.
  const bool asChild = options != nullptr && options->GetEditorCreateChildNotes() &&
                       view->IsDefaultPerspectiveOutline();
  TreeListNode* node = operations->InsertNote(
      *GetFrame(), view->GetNoteTemplateId().Get(), text->GetValue(),
      asChild ? NodeInsertPosition::LastChild : NodeInsertPosition::LastSibling, false);
  // The insertion may give no node, or a node without a note id. No link is written then, as there
  // is no id to point it at.
  const KestrinCore::Uuid* noteId = node != nullptr ? GetNodeNoteId(node) : nullptr;
  if (noteId == nullptr) return;
  // The same text goes to the insertion and to the link. Without an editor adaptor the new note
  // stays and just the link is left out.
  if (RichEditorAdaptor* editor = GetFrame()->GetNoteEditorAdaptor())
    editor->InsertLink(text->GetValue(), CreateInternalAppLinkText(*noteId, QString(), QString()));
}

bool CopyNoteLinkCommand::IsEnabled(CommandArgs*) {
  return HasSingleNoteSelected() && !GetOwnerView()->IsInDeletedItemsSectionGroup();
}

void CopyNoteLinkCommand::DoExecute(CommandArgs*) {
  NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return;
  // The note's title accompanies the link text to the clipboard.
  CopyLinkToClipboard(GetSelectedNoteLinkText(), note.GetTitle());
}

bool WordCountCommand::IsEnabled(CommandArgs*) {
  return HasSingleNoteSelected() && GetWordCountDialogHost() != nullptr;
}

void WordCountCommand::DoExecute(CommandArgs*) {
  KestrinCore::Note* note = GetSelectedNote();
  KestrinCore::EntityManager* manager = GetEntityManager();
  WordCountDialogHost* host = GetWordCountDialogHost();
  if (note == nullptr || manager == nullptr || host == nullptr) return;
  // Text still in the editor is committed first, so the service counts what the user sees.
  GetOwnerView()->CommitAllEdits();
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::TextStats>> stats(
      manager->GetNoteService()->GetTextStats(note));
  WordCountFigures figures;
  // The figures are read only when the result exists, is valid and has a value. Otherwise the
  // dialog still runs and receives null instead of figures.
  const bool valid = stats && stats->IsValid() && stats->GetValue() != nullptr;
  if (valid) {
    const KestrinCore::TextStats& counts = *stats->GetValue();
    figures.words = counts.GetWordCount();
    figures.characters = counts.GetNonSpaceCharacterCount();
    figures.charactersWithSpaces = counts.GetCharacterCount();
    figures.paragraphs = counts.GetParagraphCount();
  }
  MainWindowRole* main = GetMainWindow();
  host->Run(main != nullptr ? main->GetForm() : nullptr, valid ? &figures : nullptr);
}

void RefreshHeadingsCommand::DoExecute(CommandArgs*) {
  if (GetFrame() == nullptr) return;
  // Without a frame or an editor adaptor there are no headings to collect, and the command does
  // nothing.
  if (RichEditorAdaptor* editor = GetFrame()->GetNoteEditorAdaptor())
    editor->CollectAndSendHeadings();
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

/*
 * Runs an import as one step that is kept whole or dropped whole. Run checks the notebook, then
 * RunInTransaction asks the derived class for its source through Prepare, opens the transaction,
 * lets DoImport make the notes and repairs the section before committing with one undo entry. A
 * failure or cancel ahead of the commit abandons the notes, while the work after it just shows
 * them and cannot change the result. Two flags link the steps: sectionHadSingleNote is recorded
 * before notes are made, and cancelledByUser is read once the transaction has closed.
 */
#include "import/importers/transacted_import.h"

#include <QCursor>
#include <exception>

#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/domain_event_batch.h"
#include "sessions/note_tree_rows.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/task_dialog.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

// Stands in when the frame offers no indicator, so callers of Progress need no null check. It
// never reports a cancel, so an import that runs with it cannot be stopped through it.
class SilentProgress : public CancelableProgressIndicator {
 public:
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString&) override {}
  void Hide() override {}
  bool IsCancelled() override { return false; }
};

}  // namespace

CancelableProgressIndicator& TransactedImport::Progress() {
  if (!progress_) {
    progress_ = frame->NewImportProgress();
    if (!progress_) progress_ = std::make_unique<SilentProgress>();
  }
  return *progress_;
}

bool TransactedImport::ShowCountAndPollCancel(int count, int percent) {
  // The default of -1 shows the text alone; 0 is already a known position and shows the bar.
  if (percent >= 0) {
    Progress().ShowProgress(FormatCancelableImportProgressText(count), percent);
  } else {
    Progress().ShowText(FormatCancelableImportProgressText(count));
  }
  return Progress().IsCancelled();
}

TransactedImport::TransactedImport(ViewFrameCore& context)
    : view(context.GetView()),
      frame(&context),
      coreSession(view->GetCoreSession()),
      entityManager(context.GetEntityManager()),
      viewFrame_(&context) {}

const KestrinCore::Uuid& TransactedImport::GetSectionId() const { return view->GetSectionId(); }

bool TransactedImport::IsFlatList() {
  return frame->GetActiveListKind() == NoteListKind::kFlatList;
}

// False without a default perspective too, which is why ConvertListSectionToTree may read that
// perspective's id after this test.
bool TransactedImport::IsDefaultPerspectiveFlat() {
  KestrinCore::Perspective* perspective = view->GetDefaultPerspective();
  return perspective && perspective->GetType() == KestrinCore::PerspectiveType::List;
}

// Asks the notebook as it stands at the call, so after DoImport the imported notes count as well.
bool TransactedImport::IsSectionFlat() {
  return !entityManager->GetNoteRepository()->HasNestedNotes(GetSectionId());
}

KestrinCore::Note* TransactedImport::GetImportParentNote() {
  KestrinCore::Note* root = entityManager->GetOutline(GetSectionId())->GetRoot();
  if (IsFlatList()) return root;
  const KestrinCore::Uuid& current = view->GetShownNoteId();
  if (!current.IsNull()) {
    // An id the repository does not find falls through to the root instead of giving a null
    // parent.
    if (KestrinCore::Note* note = entityManager->GetNoteRepository()->Find(current)) return note;
  }
  return root;
}

int TransactedImport::GetImportParentLevel() {
  if (IsFlatList()) return 0;
  TreeList* tree = frame->GetCurrentNoteTree();
  if (!tree) return 0;
  const TreeListNode* node = GetSingleSelectedNode(*tree);
  return node ? node->GetLevel() : 0;
}

ImportResult TransactedImport::Run() {
  // True ends the run here, before Prepare could ask for a source.
  if (frame->CheckNotebookConnection()) return ImportResult::kFailed;
  cancelledByUser = false;
  const ImportResult result = RunInTransaction();
  // RunInTransaction has returned, so the transaction is closed and the indicator hidden before
  // the list is read again and the message appears.
  if (cancelledByUser) {
    // The list may still hold rows of the abandoned notes, and the counts with them.
    RefreshAfterCancel();
    ReportCancelled();
  }
  return result;
}

// A failure to redraw is just logged, so the message about the cancel still follows and the result
// of the run stands.
void TransactedImport::RefreshAfterCancel() {
  try {
    RebuildList();
  } catch (...) {
    LogCurrentException("Showing the notes after a cancelled import", __FILE__, __LINE__);
  }
}

void TransactedImport::ReportCancelled() {
  if (theApp) theApp->ShowInformation(LoadResString(Reconst::ImportCancelledMessage));
}

ImportResult TransactedImport::RunInTransaction() {
  // Declared outside the try blocks, so its destructor hides the indicator at each return,
  // including the early one after Prepare.
  struct HideProgress {
    TransactedImport* import;
    ~HideProgress() {
      if (import->progress_) import->progress_->Hide();
    }
  } hideProgress{this};
  try {
    // Has to come before DoImport, whose notes would otherwise be in the count.
    RecordSingleNoteSection();
    const ImportResult prepared = Prepare();
    if (prepared != ImportResult::kCommitted) return prepared;
    // Closed last, once the window draws again: the panes refresh once for the whole import.
    const DomainEventBatch batch;
    const ScreenCursorChanger hourglass{QCursor(Qt::WaitCursor)};
    // Views hold their refreshes while the depth is raised, but the window keeps drawing: the
    // progress shows and the window repaints whenever the indicator lets the event loop run.
    const ScopedAppUpdate update;
    // Locals close in reverse order: the transaction ends first, then the held refreshes and the
    // cursor are released, and the event batch comes last.
    ScopedTransaction transaction(coreSession);
    const ImportResult imported = DoImport();
    // The question is asked only after DoImport succeeded, because nesting shows in the notebook
    // only once the notes exist.
    if (imported != ImportResult::kCommitted || !ConfirmListSectionConversion()) {
      transaction.Abandon();
      // A declined conversion leaves imported at kCommitted, so it returns kCancelled without
      // setting the flag, and no message about Esc follows.
      if (imported == ImportResult::kCancelled && progress_ && progress_->IsCancelled())
        cancelledByUser = true;
      return imported != ImportResult::kCommitted ? imported : ImportResult::kCancelled;
    }
    // The conversion and the removal come before the commit, so a single undo takes them back
    // together with the notes.
    ConvertListSectionToTree();
    RemovePlaceholderNote();
    AfterImport();
    transaction.CommitWithUndo(CommandIds::Application::Import, QString());
  } catch (...) {
    // The transaction is abandoned when its scope ends; nothing of the import stays, and no
    // count of notes ready shows beside the message that says so.
    if (progress_) progress_->Hide();
    // DescribeImportFailure is passed no exception, so it has to be called inside this handler,
    // while the exception is still the current one.
    ShowFailure(DescribeImportFailure(entityManager));
    return ImportResult::kFailed;
  }
  try {
    ShowImported();
  } catch (...) {
    // The notes are committed: the import succeeded even though the list could not show them.
    LogCurrentException("Showing imported notes", __FILE__, __LINE__);
  }
  return ImportResult::kCommitted;
}

void TransactedImport::RecordSingleNoteSection() {
  sectionHadSingleNote =
      entityManager->GetNoteRepository()->CountNotesInSection(GetSectionId()) == 1;
}

// Asks only when the default perspective is a list and some note is now nested: A and B side by
// side pass silently, A with A1 below it asks.
bool TransactedImport::ConfirmListSectionConversion() {
  if (!IsDefaultPerspectiveFlat() || IsSectionFlat()) return true;
  QString title;
  if (KestrinCore::Section* section = entityManager->GetSectionRepository()->Find(GetSectionId())) {
    title = ToUnicodeString(section->GetTitle());
  }
  return AskToConvertListSection(FormatText(
      LoadResString(Reconst::ImportTreeIntoListSectionQuestion), {TruncateText(title, 64)}));
}

bool TransactedImport::AskToConvertListSection(const QString& message) {
  TaskDialog dialog = theApp ? theApp->CreateOkCancelDialog() : TaskDialog();
  return dialog.SetMessage(message)
      .SetIcon(TaskDialog::Warning)
      .SetOkCaption(LoadResString(Reconst::ConvertToTreeImportCaption))
      .SetCancelDefault(1)
      .Execute();
}

void TransactedImport::ShowFailure(const QString& message) {
  if (theApp) theApp->ShowError(message);
}

// Repeats the test of ConfirmListSectionConversion, so the command runs just in the case the user
// was asked about and agreed to.
void TransactedImport::ConvertListSectionToTree() {
  if (!IsDefaultPerspectiveFlat() || IsSectionFlat()) return;
  UuidCommandArgs args(view->GetDefaultPerspective()->GetId());
  view->Execute(CommandIds::View::ConvertDefaultPerspective, &args);
}

// Takes the first top-level note for the one that was there before, so it relies on imported notes
// being placed after it. The count must have reached 2, so an import that made nothing leaves the
// section its note.
void TransactedImport::RemovePlaceholderNote() {
  if (!sectionHadSingleNote) return;
  KestrinCore::NoteRepository* notes = entityManager->GetNoteRepository();
  KestrinCore::Note* first = notes->GetFirstTopLevelNote(GetSectionId());
  if (!first) return;
  if (notes->CountNotesInSection(GetSectionId()) < 2) return;
  if (IsPlaceholderNote(NoteFacade(first, entityManager))) notes->Remove(first);
}

bool TransactedImport::IsPlaceholderNote(const NoteFacade& note) {
  const QString title = note.GetTitle();
  if (!title.isEmpty() && !IsDefaultNoteTitle(title)) return false;
  KestrinCore::Note* raw = note.GetNote();
  // Differing times mean the note was changed after it was made, even if it is blank again.
  if (raw->GetCreated() != raw->GetUpdated()) return false;
  if (note.HasSystemValue(SystemAttributeIndex::kNoteContent)) return false;
  return entityManager->GetNoteRepository()->CountChildNotes(raw->GetId()) == 0;
}

// A flat list needs a perspective: the active one, else the default; with neither, nothing is
// rebuilt.
void TransactedImport::RebuildList() {
  if (IsFlatList()) {
    KestrinCore::Perspective* perspective = view->GetActivePerspective();
    if (!perspective) perspective = view->GetDefaultPerspective();
    if (perspective) frame->RebuildNoteList(*perspective, false);
  } else {
    frame->RebuildOutlineTree();
  }
}

// The rebuild comes first because the node is looked up in the rebuilt tree. A null id, no tree or
// a note without a row leaves the selection alone.
void TransactedImport::ShowImported() {
  RebuildList();
  const AutoUuid first = GetFirstImportedNoteId();
  if (first.Get().IsNull()) return;
  TreeList* tree = frame->GetCurrentNoteTree();
  if (!tree) return;
  if (TreeListNode* node = FindNodeForNote(*tree, first.Get()))
    SelectNodeAndShowNote(node, *viewFrame_);
}

QString FormatImportProgressText(int count) {
  return FormatCountResString(Reconst::ImportNotesSingleCountStatus,
                              Reconst::ImportNotesMultipleCountStatus, count);
}

QString FormatCancelableImportProgressText(int count) {
  return FormatCountResString(Reconst::CancelableImportNotesSingleCountStatus,
                              Reconst::CancelableImportNotesMultipleCountStatus, count);
}

}  // namespace Kestrin

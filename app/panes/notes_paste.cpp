/*
 * Puts the clipboard's content into the section a frame shows. PasteNotesFromClipboard picks the
 * path by format: foreign content goes to PasteMimeData, a selection with the cut marker to
 * PasteCut and any other selection to PasteCopy. Within one notebook notes are copied or moved
 * directly; from another one they are imported, and a cut then moves the originals to that
 * notebook's Trash. Changes run inside a ScopedTransaction that is committed with an undo entry or
 * abandoned, and a PasteResult tells the caller whether to show an error.
 */
#include "panes/notes_paste.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "api/core_values.h"
#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/import_service.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "api/unit_of_work.h"
#include "base/command_ids.h"
#include "base/file_names.h"
#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "interop/core_conversions.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "panes/drop_data_source.h"
#include "panes/note_moves.h"
#include "panes/notes_clipboard.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/data_source_paster.h"
#include "sessions/node_data.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "views/view_command.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

// Restores the arrow when the paste ends, on every path.
class WaitCursor {
 public:
  WaitCursor() {
    // The override cursor belongs to a widget application; under another application object, or
    // none, the cast gives null and nothing is set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      set_ = true;
    }
  }
  ~WaitCursor() {
    // Override cursors form a stack, so restoring without having set one would remove somebody
    // else's cursor.
    if (set_) QApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool set_ = false;
};

CoreSession* SessionOf(FrameLists& frame) {
  View* view = frame.GetView();
  return view != nullptr ? view->GetCoreSession() : nullptr;
}

NoteList* ActiveList(FrameLists& frame) {
  View* view = frame.GetView();
  return view != nullptr ? view->GetActiveNoteList() : nullptr;
}

// The row the paste goes after: the single focused selected row; none in an empty list.
TreeListNode* FocusedNode(FrameLists& frame) {
  TreeList* tree = frame.GetCurrentNoteTree();
  if (tree == nullptr) return nullptr;
  // Several selected rows, or a row that is not a note, give null as an empty list does; an import
  // then goes to the end of the section instead of after a row.
  TreeListNode* node = GetSingleSelectedNode(*tree);
  return node != nullptr && IsNoteNode(node) ? node : nullptr;
}

// Both file name and notebook id must agree. The id alone would match a copy of the file under
// another name, and the name alone a different notebook put in its place. Case is ignored in the
// name.
bool IsSameNotebook(FrameLists& frame, const NotesSelection& selection) {
  CoreSession* session = SessionOf(frame);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  const KestrinCore::Uuid* notebookId = manager != nullptr ? manager->GetNotebookId() : nullptr;
  return session != nullptr && notebookId != nullptr &&
         session->GetFileName().compare(selection.GetFileName(), Qt::CaseInsensitive) == 0 &&
         UuidEquals(*notebookId, selection.GetNotebookId());
}

std::unique_ptr<CoreList<KestrinCore::Uuid>> ToCoreIds(const std::vector<AutoUuid>& ids) {
  auto list = std::make_unique<CoreList<KestrinCore::Uuid>>();
  // The ids are cloned, so the list does not point into the caller's vector.
  for (const AutoUuid& id : ids) list->Add(CloneUuid(id.Get()));
  return list;
}

// The library's answer as a paste's: a prompt for the password the user cancelled is no error.
PasteResult PasteResultOfCode(KestrinCore::ErrorCode code) {
  switch (code) {
    case KestrinCore::Success:
      return PasteResult::kDone;
    case KestrinCore::PasswordPromptCancelled:
      return PasteResult::kCancelled;
    case KestrinCore::InvalidDatabase:
      return PasteResult::kNotANotebook;
    default:
      return PasteResult::kFailed;
  }
}

// The notebook the selection names, borrowed from its open session or opened here read-only.
class SourceNotebook {
 public:
  // An open session is preferred, as its entity manager is already there to borrow. Otherwise the
  // file is checked for existence, name and type before a connection is tried. Whichever way the
  // notebook was reached, its id must match the selection, because the file under that name may
  // have been replaced since the copy.
  PasteResult Open(const QString& fileName, const KestrinCore::Uuid& notebookId) {
    if (OpenCoreSessions* open = GetOpenCoreSessions())
      if (CoreSession* session = open->FindByFileName(fileName)) {
        session_ = session;
        manager_ = session->GetEntityManager();
        return Matches(notebookId) ? PasteResult::kDone : PasteResult::kNotANotebook;
      }
    if (!QFileInfo::exists(fileName)) return PasteResult::kSourceMissing;
    // Any program can name a file here: only a notebook file is opened at all.
    const KestrinCore::SqliteFileType type = GetSqliteFileType(ToCoreString(fileName).get());
    if (!IsNotebookFileName(fileName) || type == KestrinCore::NoDatabase)
      return PasteResult::kNotANotebook;
    FallibleConnectionPtr connection = OpenDatabaseConnection(fileName);
    // A null answer carries no error code and counts as not a notebook; an invalid one is
    // translated, so that a cancelled password prompt stays a cancel.
    if (!connection || !connection->IsValid())
      return connection ? PasteResultOfCode(connection->GetErrorCode())
                        : PasteResult::kNotANotebook;
    FallibleEntityManagerPtr opened = OpenEntityManager(ConnectionPtr(connection->GetValue()));
    if (!opened || !opened->IsValid())
      return opened ? PasteResultOfCode(opened->GetErrorCode()) : PasteResult::kNotANotebook;
    // owned_ keeps the manager alive as long as this object; manager_ is a plain pointer used for
    // both the borrowed and the opened case.
    owned_.reset(opened->GetValue());
    manager_ = owned_.get();
    return Matches(notebookId) ? PasteResult::kDone : PasteResult::kNotANotebook;
  }

  KestrinCore::EntityManager* GetEntityManager() const { return manager_; }
  // Null when the notebook was opened here.
  CoreSession* GetSession() const { return session_; }

 private:
  // A notebook without an id matches nothing.
  bool Matches(const KestrinCore::Uuid& notebookId) const {
    const KestrinCore::Uuid* id = manager_ != nullptr ? manager_->GetNotebookId() : nullptr;
    return id != nullptr && UuidEquals(*id, notebookId);
  }

  // Set for a borrowed notebook, in which case owned_ stays empty and nothing is destroyed here.
  CoreSession* session_ = nullptr;
  KestrinCore::EntityManager* manager_ = nullptr;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> owned_;
};

// Imports the selection after the focused note, or as the last children of the section's root when
// there is none. The caller keeps source alive until this returns, since the notes are read
// through its manager.
PasteResult ImportFromOtherNotebook(FrameLists& frame, const NotesSelection& selection,
                                    SourceNotebook& source, const std::string& undoKey) {
  CoreSession* session = SessionOf(frame);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (session == nullptr || manager == nullptr) return PasteResult::kCancelled;
  TreeListNode* focused = FocusedNode(frame);
  KestrinCore::Note* target = nullptr;
  auto destination = KestrinCore::NoteDestination::After;
  if (focused != nullptr) target = manager->GetNoteRepository()->Find(*GetNodeNoteId(focused));
  // Also covers a focused row whose note the repository no longer finds.
  if (target == nullptr) {
    target = manager->GetOutline(frame.GetSectionId())->GetRoot();
    destination = KestrinCore::NoteDestination::LastChild;
  }
  std::vector<AutoUuid> copies;
  {
    // The transaction has its own block so that it has ended before the list is refreshed and the
    // selection requested.
    ScopedTransaction transaction(session);
    KestrinCore::ErrorCode error = KestrinCore::Success;
    copies = ImportNotesInOrder(*manager, *source.GetEntityManager(), selection.GetSectionId(),
                                selection.GetNoteIds(), target, destination,
                                selection.IsFromFlatList(), error);
    // ImportNotesInOrder gives back nothing after a failure, even if some notes were already
    // copied; abandoning drops those as well, so a paste brings in the whole selection or none of
    // it.
    if (copies.empty()) {
      transaction.Abandon();
      return PasteResultOfCode(error);
    }
    transaction.CommitWithUndo(undoKey, QString());
  }
  // Refreshed first, so that the copies have rows when the request to select them is handled.
  if (NoteList* list = ActiveList(frame)) list->Refresh();
  if (!copies.empty()) frame.PostRequest(FrameRequest::SelectNotes, copies);
  return PasteResult::kDone;
}

}  // namespace

// Imports one note at a time and hangs each copy after the one before. With notes A, B, C and
// After target T the result is T, A, B, C; placing each directly after T would give T, C, B, A.
// The given destination applies to the first copy alone. On a failure error is set and the result
// is empty, while copies made so far remain for the caller's transaction to undo; on success error
// is left as it was.
std::vector<AutoUuid> ImportNotesInOrder(KestrinCore::EntityManager& target,
                                         KestrinCore::EntityManager& source,
                                         const KestrinCore::Uuid& sectionId,
                                         const std::vector<AutoUuid>& noteIds,
                                         KestrinCore::Note* targetNote,
                                         KestrinCore::NoteDestination destination, bool notesOnly,
                                         KestrinCore::ErrorCode& error) {
  KestrinCore::ImportService* imports = target.GetImportService();
  std::vector<AutoUuid> copies;
  KestrinCore::Note* anchor = targetNote;
  auto where = destination;
  for (const AutoUuid& id : noteIds) {
    CoreList<KestrinCore::Uuid> one;
    one.Add(CloneUuid(id.Get()));
    // A flat selection imports the named notes alone, an outline selection their branches.
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Note>> copy(
        notesOnly ? imports->ImportNotes(&source, sectionId, one, anchor, where, nullptr)
                  : imports->ImportBranches(&source, sectionId, one, anchor, where, nullptr));
    if (!copy || !copy->IsValid() || copy->GetValue() == nullptr) {
      // Without an answer object there is no code to read, so a null answer is reported as an
      // invalid database.
      error = copy ? copy->GetErrorCode() : KestrinCore::InvalidDatabase;
      return {};
    }
    // The next note follows this copy, also when the first one went in as a last child of the
    // root.
    anchor = copy->GetValue();
    where = KestrinCore::NoteDestination::After;
    copies.emplace_back(anchor->GetId());
  }
  return copies;
}

namespace {

// The cut notes of another notebook go to its Trash once their copies are in.
void FinishCutFromOtherNotebook(FrameLists& frame, const NotesSelection& selection,
                                CoreSession& source, const std::string& undoKey) {
  KestrinCore::EntityManager* manager = source.GetEntityManager();
  KestrinCore::Outline* trash = manager->GetOutline(GetDeletedNotesSectionId());
  if (trash == nullptr) return;
  // Copied now because the id is needed again after the unit of work has been reset.
  const AutoUuid trashRoot(trash->GetRoot()->GetId());
  {
    // This transaction runs on the source session, so the removal is committed and undone in that
    // notebook, apart from the import into the target.
    ScopedTransaction transaction(&source);
    manager->GetOutlineService()->MoveNotes(*ToCoreIds(selection.GetNoteIds()), trash->GetRoot(),
                                            KestrinCore::NoteDestination::LastChild);
    transaction.CommitWithUndo(undoKey, QString());
  }
  // Must come after the block above, when the transaction has ended.
  ResetUnitOfWorkOutsideTransaction(manager);
  // The source section or the Trash may not be shown in this window, so either view can be null;
  // the notes have been moved regardless, and the views are merely told about it.
  Window* window = frame.GetView() != nullptr ? frame.GetView()->GetWindow() : nullptr;
  View* sourceView =
      window != nullptr ? window->FindSectionView(&source, selection.GetSectionId()) : nullptr;
  View* trashView =
      window != nullptr ? window->FindSectionView(&source, GetDeletedNotesSectionId()) : nullptr;
  FireNotesMovedBetweenViews(sourceView, trashView, selection.GetNoteIds(), trashRoot.Get(),
                             KestrinCore::NoteDestination::LastChild);
  if (sourceView != nullptr)
    if (NoteList* list = sourceView->GetActiveNoteList()) list->Refresh();
}

// Both are cleared together: the clipboard so that a finished move cannot be pasted again, the
// pending cut so that the record does not outlive it.
void ClearClipboard() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
  ClearCutNotes();
}

}  // namespace

// Copies within the notebook in one transaction, or opens the notebook the selection names and
// imports from it. undoKey labels the import alone, which lets PasteCut record it as a move
// between notebooks; a copy inside the notebook is filed under Paste.
PasteResult PasteCopy(FrameLists& frame, const NotesSelection& selection,
                      const std::string& undoKey) {
  // Declared first so that it also covers opening the source notebook, which can take a while.
  const WaitCursor cursor;
  if (selection.IsEmpty()) return PasteResult::kCancelled;
  CoreSession* session = SessionOf(frame);
  if (session == nullptr) return PasteResult::kCancelled;
  if (IsSameNotebook(frame, selection)) {
    bool copied = false;
    {
      ScopedTransaction transaction(session);
      // The frame is source and target at once, since the notes stay in the same notebook.
      copied = CopyNotesToView(frame, frame, selection.GetNoteIds(), FocusedNode(frame),
                               KestrinCore::NoteDestination::After, selection.IsFromFlatList());
      if (copied) {
        transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
      } else {
        transaction.Abandon();
      }
    }
    return copied ? PasteResult::kDone : PasteResult::kNotANotebook;
  }
  // Lives on the stack until the import has returned; a notebook opened here is given up with it.
  SourceNotebook source;
  const PasteResult opened = source.Open(selection.GetFileName(), selection.GetNotebookId());
  if (opened != PasteResult::kDone) return opened;
  return ImportFromOtherNotebook(frame, selection, source, undoKey);
}

// Handles three cases. Inside one section the rows are moved in the tree, between sections of one
// notebook the notes are moved from view to view, and from another notebook they are copied first
// and the originals go to the Trash afterwards. The clipboard is cleared after a completed move;
// after a failure it keeps the cut, so the user can paste it elsewhere.
PasteResult PasteCut(FrameLists& frame, const NotesSelection& selection) {
  if (selection.IsEmpty()) return PasteResult::kCancelled;
  CoreSession* session = SessionOf(frame);
  View* view = frame.GetView();
  if (session == nullptr || view == nullptr) return PasteResult::kCancelled;
  if (IsSameNotebook(frame, selection)) {
    bool moved = false;
    if (UuidEquals(selection.GetSectionId(), frame.GetSectionId())) {
      TreeList* tree = frame.GetCurrentNoteTree();
      std::vector<TreeListNode*> nodes;
      // Notes without a row in the current tree are left out; if none has one, the move counts as
      // failed.
      for (const AutoUuid& id : selection.GetNoteIds())
        if (TreeListNode* node = tree != nullptr ? FindNodeForNote(*tree, id.Get()) : nullptr)
          nodes.push_back(node);
      TreeListNode* target = FocusedNode(frame);
      ScopedTransaction transaction(session);
      // The order of the tests matters: the move is tried with at least one row and an existing
      // target. The target must not be one of the cut rows, as a note cannot be put after itself:
      // with A and B cut and B focused nothing is moved.
      moved = !nodes.empty() && target != nullptr &&
              std::find(nodes.begin(), nodes.end(), target) == nodes.end() &&
              MoveNodesToTarget(frame, nodes, target, false, false);
      if (moved) {
        transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
        frame.PostRequest(FrameRequest::SelectNotes, selection.GetNoteIds());
      } else {
        transaction.Abandon();
      }
    } else {
      // The source section need not be shown in this window: the notebook moves the notes.
      Window* window = view->GetWindow();
      View* sourceView =
          window != nullptr ? window->FindSectionView(session, selection.GetSectionId()) : nullptr;
      // Null when the source section has no view in this window; the target frame then stands in
      // as the source.
      FrameLists* sourceFrame = sourceView != nullptr ? sourceView->GetFrameCore() : nullptr;
      ScopedTransaction transaction(session);
      moved = MoveNotesBetweenViews(sourceFrame != nullptr ? *sourceFrame : frame, frame,
                                    selection.GetNoteIds(), FocusedNode(frame),
                                    KestrinCore::NoteDestination::After);
      if (moved) {
        transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
      } else {
        transaction.Abandon();
      }
    }
    // Returns before the clipboard is cleared. The result leads to the error message, as it is
    // neither done nor cancelled.
    if (!moved) return PasteResult::kNotANotebook;
    ClearClipboard();
    return PasteResult::kDone;
  }
  // The copies go in before the originals are touched, so a failed import leaves the source
  // notebook unchanged.
  const PasteResult result =
      PasteCopy(frame, selection, CommandIds::Pseudo::MoveNotesBetweenNotebooks);
  if (result != PasteResult::kDone) return result;
  OpenCoreSessions* open = GetOpenCoreSessions();
  // Looked up again because PasteCopy may have opened the file just for its own duration. The
  // originals can be moved when the notebook has an open session that is not read-only.
  CoreSession* source = open != nullptr ? open->FindByFileName(selection.GetFileName()) : nullptr;
  if (source == nullptr || source->IsReadOnly()) {
    // The originals cannot be taken away: the notes stay copies and the clipboard keeps the cut.
    ShowNoteListInformation(frame, LoadResString(Reconst::CutNotesCopiedOriginalsKept)
                                       .replace(QStringLiteral("%s"), selection.GetFileName()));
    return PasteResult::kDone;
  }
  FinishCutFromOtherNotebook(frame, selection, *source,
                             CommandIds::Pseudo::MoveNotesBetweenNotebooks);
  ClearClipboard();
  return PasteResult::kDone;
}

// Pastes content that carries no notes selection, such as text from another program, by giving it
// to a DataSourcePaster. Returns false without a session, a manager or an outline for the section,
// and when the paster takes nothing.
bool PasteMimeData(FrameLists& frame, const QMimeData& data) {
  CoreSession* session = SessionOf(frame);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  if (session == nullptr || manager == nullptr) return false;
  KestrinCore::Outline* outline = manager->GetOutline(frame.GetSectionId());
  if (outline == nullptr) return false;
  TreeListNode* focused = FocusedNode(frame);
  // Without a focused note the paster receives the null id as its target.
  const AutoUuid target(focused != nullptr ? *GetNodeNoteId(focused) : *GetNullUuid());
  PasteOptions options;
  // Without program settings the options keep the values they are constructed with.
  if (const Options* settings = GetOptions()) {
    options.Set(PasteOptions::SaveOriginal, settings->saveOriginal)
        .Set(PasteOptions::AutoAssignState, settings->autoAssignState)
        .Set(PasteOptions::IncludeLinkToSource, settings->includeLinkToSource)
        .Set(PasteOptions::RelativeLinks, settings->relativeLinks);
  }
  DropComboTargetDataSource source(data);
  bool pasted = false;
  {
    ScopedTransaction transaction(session);
    DataSourcePaster paster(*outline, session->GetFileName(), source, target.Get(), options,
                            session->GetNoteImportServices());
    pasted = paster.Paste();
    if (pasted) {
      transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
    } else {
      transaction.Abandon();
    }
    // Inside the block because the paster, which knows the last note's id, ends with it; the
    // commit has been made by then. A null id means there is no note to select, and the list is
    // left alone.
    if (pasted && !paster.GetLastNoteId().IsNull()) {
      if (NoteList* list = ActiveList(frame)) list->Refresh();
      frame.PostRequest(FrameRequest::SelectNotes, {AutoUuid(paster.GetLastNoteId())});
    }
  }
  return pasted;
}

// Entry point of the command. The selection format is tested first, so the cut marker matters just
// for data that also carries a selection. Exceptions end here: they are logged and become a result
// that shows the error message.
void PasteNotesFromClipboard(FrameLists& frame) {
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  // Done before and after the paste, so that it does not start from entities read earlier and
  // leaves none behind for later commands.
  ResetUnitOfWorkOutsideTransaction(manager);
  const QMimeData* data = CurrentClipboardData();
  PasteResult result = PasteResult::kCancelled;
  try {
    if (data == nullptr) {
      result = PasteResult::kCancelled;
    } else if (!data->hasFormat(NotesSelectionMimeType())) {
      // The answer is dropped and result stays kCancelled, so content nothing could be made of is
      // passed over without a message; an exception still shows one.
      PasteMimeData(frame, *data);
    } else if (data->hasFormat(NotesCutClipboardFormatName.toString())) {
      result = PasteCut(frame, ReadNotesSelectionFromMimeData(data));
    } else {
      result = PasteCopy(frame, ReadNotesSelectionFromMimeData(data));
    }
  } catch (const std::exception&) {
    LogCurrentException("Pasting notes failed", __FILE__, __LINE__);
    result = PasteResult::kNotANotebook;
  }
  // A cancel, such as a dismissed password prompt or an empty clipboard, is not reported; the
  // other failures share one message.
  if (result != PasteResult::kDone && result != PasteResult::kCancelled)
    ShowNoteListError(frame, LoadResString(Reconst::ErrorImportCouldNotBeCompleted));
  ResetUnitOfWorkOutsideTransaction(manager);
}

}  // namespace Kestrin

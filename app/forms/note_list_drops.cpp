/*
 * Decides what a drag over a note list may do and carries out the drop. Dragged notes are
 * described by NoteDropTerms, which both the drag-over and the drop work out afresh and pass
 * through the same acceptance test, so the feedback and the result follow one set of rules. Other
 * content is pasted as notes or, if it consists of notebook files, opened. Changes to notes run in
 * a ScopedTransaction that is either committed as an undo step or abandoned. The remembered drag
 * selection and the auto-expand timer are the state kept between events.
 */
#include "forms/note_list_drops.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_names.h"
#include "base/ui_texts.h"
#include "commands/application_windows.h"
#include "commands/command_routing.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "forms/view_frame.h"
#include "interop/core_conversions.h"
#include "interop/core_list.h"
#include "interop/unique_names.h"
#include "panes/drop_data_source.h"
#include "panes/note_drag_feedback.h"
#include "panes/note_list_columns.h"
#include "panes/note_moves.h"
#include "panes/notes_paste.h"
#include "platform/res_string.h"
#include "sessions/core_session.h"
#include "sessions/data_source_paster.h"
#include "sessions/node_data.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "views/drag_objects.h"
#include "views/view_utilities.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

// A hit on the icons, the expand button or the indent means "into this row"; a hit elsewhere on
// the row, such as its text, means "beside it".
bool IsChildZone(TreeListHitCode code) {
  return code == TreeListHitCode::Image || code == TreeListHitCode::StateImage ||
         code == TreeListHitCode::ExpandButton || code == TreeListHitCode::Indent;
}

// The ids are cloned in their order, so the list does not depend on the vector it was made from.
std::unique_ptr<CoreList<KestrinCore::Uuid>> CoreIds(const std::vector<AutoUuid>& ids) {
  auto list = std::make_unique<CoreList<KestrinCore::Uuid>>();
  for (const AutoUuid& id : ids) list->Add(CloneUuid(id.Get()));
  return list;
}

bool SameId(const KestrinCore::Uuid* a, const KestrinCore::Uuid& b) {
  return a != nullptr && UuidEquals(*a, b);
}

// The local files of a drop, in their order.
QStringList DroppedFiles(const QMimeData& data) {
  // A dropped web address is no local file and leaves the list empty; callers then treat the drop
  // as content, not as files.
  QStringList files;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

bool HasDroppableContent(const QMimeData& data) {
  return data.hasUrls() || data.hasText() || data.hasHtml() || data.hasImage();
}

// Flags 0 to 4, 7 and 9 from the options.
PasteOptions GetDefaultPasteOptions() {
  PasteOptions options;
  // Without options the paste runs with the flags a new PasteOptions starts with.
  if (const Options* settings = GetOptions()) {
    options.Set(PasteOptions::SaveOriginal, settings->saveOriginal)
        .Set(PasteOptions::AutoAssignState, settings->autoAssignState)
        .Set(PasteOptions::ImportFileExtension, settings->importFileExtension)
        .Set(PasteOptions::ImportHtmlTitle, settings->importHtmlTitle)
        .Set(PasteOptions::ImportWordFiles, settings->importWordFiles)
        .Set(PasteOptions::IncludeLinkToSource, settings->includeLinkToSource)
        .Set(PasteOptions::RelativeLinks, settings->relativeLinks);
  }
  return options;
}

// What the paste left out, whether it made a note or not; each report shows only when it has
// something to say.
void ReportDroppedContent(const KestrinCore::EntityManager& manager,
                          const DataSourcePaster& paster) {
  // Content that was too big gets this one message; the reports on single images and files are
  // then left out.
  if (paster.IsContentTooBig()) {
    ShowNoteContentTooBig(manager);
    return;
  }
  ReportLargeImagesSkipped(manager, paster.GetImagesSkipped());
  ReportTextNotImported(manager, paster.GetFilesTextNotImported());
  ReportFilesNotAttached(manager, paster.GetFilesNotAttached());
  ReportFilesSkippedLowMemory(paster.GetFilesLowMemory());
  ReportFilesSkipped(paster.GetFilesUnreadable());
}

}  // namespace

// Keeps ids, not row pointers, so that RestoreDragSelection can look the notes up again after the
// rows have changed. It replaces whatever was remembered before, even when there is no tree.
void NoteListDrops::RememberDragSelection() {
  draggedNoteIds_.clear();
  dragFocusedNoteId_ = AutoUuid();
  TreeList* tree = frame_.GetActiveTreeList();
  if (tree == nullptr) return;
  for (TreeListNode* node : tree->GetSelections()) {
    // A note below another selected row is left out, because it belongs to that row's branch. With
    // A, its child B and a separate C selected, A and C are remembered.
    bool parentSelected = false;
    for (TreeListNode* up = node->GetParent(); up != nullptr && !up->IsRoot(); up = up->GetParent())
      if (up->IsSelected()) parentSelected = true;
    if (!parentSelected && IsNoteNode(node)) draggedNoteIds_.emplace_back(*GetNodeNoteId(node));
  }
  // A focus is remembered just for a single selected note; with several selected the id stays null
  // and the restore sets no focused row.
  if (tree->GetSelectionCount() == 1 && IsNoteNode(tree->GetSelection(0)))
    dragFocusedNoteId_ = AutoUuid(*GetNodeNoteId(tree->GetSelection(0)));
}

// Selects the remembered notes that still have a row and tells whether there was one. The memory
// is used up by the call, so a second call returns false and leaves the selection as it is.
bool NoteListDrops::RestoreDragSelection() {
  TreeList* tree = frame_.GetActiveTreeList();
  std::vector<TreeListNode*> remaining;
  if (tree != nullptr)
    for (const AutoUuid& id : draggedNoteIds_)
      if (TreeListNode* node = FindNodeForNote(*tree, id.Get())) remaining.push_back(node);
  // If none of the notes is left the current selection is not touched. Rows are found only when
  // there is a tree, so tree is not null in here.
  if (!remaining.empty()) {
    tree->BeginUpdate();
    tree->ClearSelection();
    TreeListNode* focus = dragFocusedNoteId_.Get().IsNull()
                              ? nullptr
                              : FindNodeForNote(*tree, dragFocusedNoteId_.Get());
    for (TreeListNode* node : remaining) node->SetSelected(true);
    tree->SetFocusedNode(
        std::find(remaining.begin(), remaining.end(), focus) != remaining.end() ? focus : nullptr);
    tree->EndUpdate();
  }
  draggedNoteIds_.clear();
  dragFocusedNoteId_ = AutoUuid();
  return !remaining.empty();
}

// Gives no terms when the data holds no readable notes record, when the source can no longer be
// found among the open windows and sessions, or when this frame has no session.
std::optional<NoteDropTerms> NoteListDrops::GetNoteDropTerms(NoteListKind kind,
                                                             const QMimeData* data,
                                                             const QPoint& viewportPoint,
                                                             Qt::KeyboardModifiers modifiers) {
  const std::optional<NotesDragRecord> record = ReadNotesDrag(data);
  if (!record) return std::nullopt;
  OpenCoreSessions* open = GetOpenCoreSessions();
  if (open == nullptr) return std::nullopt;
  const std::optional<NotesDragSource> source =
      FindNotesDragSource(*record, &FindWindowById, *open);
  if (!source) return std::nullopt;
  CoreSession* session = frame_.GetCoreSession();
  if (session == nullptr) return std::nullopt;
  TreeListView* list = frame_.GetTreeList(kind)->GetView();
  // The point comes in viewport coordinates but HitTest takes those of the whole list view, hence
  // the mapping. Without it a hit would be off by the viewport's offset.
  const TreeListHitInfo hit = list->HitTest(list->viewport()->mapTo(list, viewportPoint));
  NoteDropTerms terms;
  terms.source = *source;
  terms.node = hit.node != nullptr && IsNoteNode(hit.node) ? hit.node : nullptr;
  terms.sameView = source->view == frame_.GetView();
  // Both the id and the file name must match; the id alone would take two files that hold the same
  // notebook id for one notebook.
  terms.sameNotebook =
      SameId(session->GetEntityManager()->GetNotebookId(), record->notebookId.Get()) &&
      record->notebookFileName.compare(session->GetFileName(), Qt::CaseInsensitive) == 0;
  terms.copy = IsCopyDrop(terms.sameNotebook, modifiers);
  // Becoming a child is possible just in the outline and outside the templates section group;
  // elsewhere a hit on the icon counts as a drop beside the row.
  terms.asChild = terms.node != nullptr && kind == NoteListKind::kOutline &&
                  IsChildZone(hit.code) && !frame_.GetView()->IsInTemplatesSectionGroup();
  terms.before = false;
  if (terms.node != nullptr) {
    const QRect cell = list->GetCellRect(terms.node);
    // The upper half of the row means before it, the lower half after it. With top 40 and height
    // 20 the border is 50: y = 49 gives before, y = 50 gives after.
    terms.before = viewportPoint.y() < cell.top() + cell.height() / 2;
  }
  terms.ctrl = modifiers & Qt::ControlModifier;
  return terms;
}

// Returns whether a drop here would be taken and sets the drop action to match. The outline paths
// that draw an indicator return early; the others reach the end, which wipes an indicator left by
// an earlier move.
bool NoteListDrops::NoteListDragOver(NoteListKind kind, QDragMoveEvent& event,
                                     const TreeListHitInfo& hit) {
  const QMimeData* data = event.mimeData();
  TreeListView* list = frame_.GetTreeList(kind)->GetView();
  const QPoint point = event.position().toPoint();
  if (data == nullptr) return false;
  // A drag resting on a collapsed row's expand button opens the row.
  if (hit.code == TreeListHitCode::ExpandButton && hit.node != nullptr && !hit.node->IsExpanded()) {
    // A running timer is left alone: move events keep coming while the pointer rests, and a
    // restart on each would put off the expansion again and again.
    if (!autoExpandTimer_.isActive()) autoExpandTimer_.start();
  } else {
    autoExpandTimer_.stop();
  }
  bool accept = false;
  if (IsNotesDragObject(data)) {
    const std::optional<NoteDropTerms> terms =
        GetNoteDropTerms(kind, data, point, event.modifiers());
    accept = terms.has_value() && IsNoteDropAccepted(kind, *terms);
    if (accept) event.setDropAction(terms->copy ? Qt::CopyAction : Qt::MoveAction);
    if (accept && kind == NoteListKind::kOutline) {
      // The cursor is set on the list the drag started from, which can belong to another frame
      // than the one under the pointer.
      if (FrameLists* sourceFrame = terms->source.view->GetFrameCore())
        SetSourceDragCursor(
            sourceFrame->GetTreeList(NoteListKind::kOutline)->GetView(),
            GetNoteDragCursor(terms->sameNotebook, terms->asChild, event.modifiers()),
            event.dropAction());
      DrawNoteDropIndicator(terms->node, point.x(), point.y(), frame_.GetScaleFactor());
      list->viewport()->update();
      return true;
    }
  } else if (!IsAttributeDragObject(data) && !IsTagDragObject(data) && HasDroppableContent(*data)) {
    NoteList* notes = frame_.GetView()->GetActiveNoteList();
    // A list with a title being edited takes no foreign content; a view without an active note
    // list does not stand in the way.
    accept = IsViewEditable(frame_.GetView()) && (notes == nullptr || !notes->IsEditing());
    if (accept) {
      const QStringList files = DroppedFiles(*data);
      // The link modifier counts only when there is at least one local file to link to; plain text
      // dragged with it is still a copy.
      const bool linkOnly = IsShortCutModifierMatch(event.modifiers(), 1) && !files.isEmpty();
      event.setDropAction(linkOnly ? Qt::LinkAction : Qt::CopyAction);
      // The row of the note that the outline session is set to is no target for content.
      if (OutlineSession* outline =
              kind == NoteListKind::kOutline ? frame_.GetView()->GetOutlineSession() : nullptr)
        if (outline->HasNoteId() && hit.node != nullptr && IsNoteNode(hit.node) &&
            UuidEquals(*GetNodeNoteId(hit.node), outline->GetNoteId()))
          accept = false;
      // A single notebook file is accepted without an insertion mark, because DropContent opens it
      // instead of inserting it, unless the link modifier is held.
      const bool oneNotebook = files.size() == 1 && IsNotebookFileName(files.front());
      if (accept && kind == NoteListKind::kOutline && !oneNotebook) {
        DrawNoteDropIndicator(hit.node, point.x(), point.y(), frame_.GetScaleFactor());
        list->viewport()->update();
        return true;
      }
    }
  }
  DrawNoteDropIndicator(nullptr, 0, 0, frame_.GetScaleFactor());
  list->viewport()->update();
  return accept;
}

// Both views must be editable, even for a copy. The tests run from the cheapest to the walk over
// the selection, and the drop runs them again.
bool NoteListDrops::IsNoteDropAccepted(NoteListKind kind, const NoteDropTerms& terms) {
  if (!IsViewEditable(frame_.GetView()) || !IsViewEditable(terms.source.view)) return false;
  TreeList* tree = frame_.GetTreeList(kind);
  // Dropping a view's own notes on the empty area of its outline names no target row, so it is
  // refused.
  if (terms.node == nullptr && tree->GetFirstNode() != nullptr && kind == NoteListKind::kOutline &&
      terms.sameView)
    return false;
  // A selected row is itself part of what is being dragged; with Ctrl it may still serve as the
  // target.
  if (terms.sameView && terms.node != nullptr && terms.node->IsSelected() && !terms.ctrl)
    return false;
  // Beside the note the outline is set to would be outside that note's branch, so there just a
  // drop as its child is accepted.
  if (OutlineSession* outline = frame_.GetView()->GetOutlineSession())
    if (outline->HasNoteId() && !terms.asChild && terms.node != nullptr &&
        UuidEquals(*GetNodeNoteId(terms.node), outline->GetNoteId()))
      return false;
  // A branch cannot go into itself: with A selected, its child B and everything under B are
  // refused, with Ctrl as well.
  if (terms.sameView && terms.node != nullptr)
    for (TreeListNode* selected : tree->GetSelections())
      if (selected != terms.node && terms.node->HasAsParent(selected)) return false;
  return true;
}

// Stopping the timer first makes each expansion a single shot. The hit is tested again at the
// present cursor position, since the pointer or the rows may have moved since the timer was
// started.
void NoteListDrops::AutoExpand() {
  autoExpandTimer_.stop();
  TreeList* tree = frame_.GetActiveTreeList();
  TreeListView* list = tree != nullptr ? tree->GetView() : nullptr;
  if (list == nullptr) return;
  const TreeListHitInfo hit = list->HitTest(list->mapFromGlobal(QCursor::pos()));
  if (hit.code == TreeListHitCode::ExpandButton && hit.node != nullptr) hit.node->Expand(false);
}

// --- Attribute rows on a column header ---

bool NoteListDrops::ColumnHeaderDragDrop(NoteListKind kind, const QMimeData* data,
                                         const QPoint& listPoint, bool drop) {
  // Serves the drag-over and the drop alike: with drop false it only answers whether the header
  // takes the drag and changes nothing. The attribute must come from this frame's own session,
  // since its id is looked up in this list's columns.
  const std::optional<AttributeDragRecord> record = ReadAttributeDrag(data);
  CoreSession* session = frame_.GetCoreSession();
  TreeList* tree = frame_.GetTreeList(kind);
  TreeListView* list = tree != nullptr ? tree->GetView() : nullptr;
  if (!record || session == nullptr || list == nullptr || record->coreSessionId != session->GetId())
    return false;
  const TreeListHitInfo hit = list->HitTest(listPoint);
  if (hit.code != TreeListHitCode::Header && hit.code != TreeListHitCode::SizingEdge) return false;
  if (!drop) return true;
  TreeListColumn* column = FindColumnForAttribute(*tree, record->attributeId.Get());
  // An attribute without a column here still counts as handled, so the caller does not try the
  // drop in another way.
  if (column == nullptr) return true;
  if (!column->IsVisible()) {
    if (hit.column != nullptr && hit.column != column) {
      // The hidden column goes right behind the one it was dropped on. From 5 onto 2 it gets 3;
      // from 1 onto 4 it gets 4, which counts on the columns behind its old place moving down by
      // one.
      const int after = hit.column->GetPosition();
      column->SetPosition(column->GetPosition() > after ? after + 1 : after);
    }
    column->SetVisible(true);
    // The new visibility is also stored for this section and perspective. A column that was
    // already visible skips this and just receives the focus.
    if (NotebookSession* notebook = session->GetNotebookSession())
      notebook->GetSectionSession(frame_.GetSectionId())
          .SetColumnVisible(frame_.GetView()->GetActivePerspectiveId().Get(),
                            record->attributeId.Get(), true);
  }
  tree->SetFocusedColumn(column);
  list->setFocus();
  return true;
}

// --- The drop ---

void NoteListDrops::NoteListDrop(NoteListKind kind, QDropEvent& event, const TreeListHitInfo& hit) {
  // The timer and the indicator are cleared before anything else, so that no way out of this
  // method, refused drops included, leaves them behind.
  autoExpandTimer_.stop();
  DrawNoteDropIndicator(nullptr, 0, 0, frame_.GetScaleFactor());
  if (TreeListView* list = frame_.GetTreeList(kind)->GetView()) list->viewport()->update();
  const QMimeData* data = event.mimeData();
  if (data == nullptr) return;
  if (IsNotesDragObject(data)) {
    const std::optional<NoteDropTerms> terms =
        GetNoteDropTerms(kind, data, event.position().toPoint(), event.modifiers());
    // The source window or view closed during the drag, or the record is foreign.
    if (!terms || !IsNoteDropAccepted(kind, *terms)) {
      event.ignore();
      return;
    }
    event.setDropAction(terms->copy ? Qt::CopyAction : Qt::MoveAction);
    event.accept();
    // The frame's dragging flag is cleared before the notes change, so that whatever the change
    // sets off finds the drag already over.
    frame_.SetDraggingNotes(false);
    DropNotes(kind, *terms);
    return;
  }
  // Attributes are taken on a column header by ColumnHeaderDragDrop; on the rows they and tags are
  // refused.
  if (IsAttributeDragObject(data) || IsTagDragObject(data)) {
    event.ignore();
    return;
  }
  event.acceptProposedAction();
  DropContent(kind, *data, event.position().toPoint(), event.modifiers(), hit);
}

// Within one notebook the work is a single transaction and a single undo step. Notes from another
// notebook need changes in two sessions and go through DropNotesFromOtherNotebook.
void NoteListDrops::DropNotes(NoteListKind kind, const NoteDropTerms& terms) {
  CoreSession* session = frame_.GetCoreSession();
  if (session == nullptr) return;
  if (terms.sameView && terms.node == nullptr) return;
  const std::string id =
      terms.copy ? CommandIds::Pseudo::DragAndCopyNotes : CommandIds::Pseudo::DragNotes;
  FrameLists* sourceFrame = terms.source.view->GetFrameCore();
  if (terms.sameView || terms.sameNotebook) {
    // Stays false when the source view has no frame, and the transaction is then abandoned like
    // after a failed move.
    bool done = false;
    {
      ScopedTransaction transaction(session);
      if (terms.sameView) {
        done = terms.copy
                   ? CopySelectionWithinView(frame_, terms.node, terms.before, terms.asChild)
                   : MoveSelectedBranchesToTarget(frame_, terms.node, terms.before, terms.asChild);
      } else if (sourceFrame != nullptr) {
        done = terms.copy ? CopySelectionFromView(*sourceFrame, frame_, terms.node, terms.before,
                                                  terms.asChild)
                          : MoveSelectionFromView(*sourceFrame, frame_, terms.node, terms.before,
                                                  terms.asChild);
      }
      if (done) {
        transaction.CommitWithUndo(id, QString());
      } else {
        transaction.Abandon();
      }
    }
    // A copy leaves the copies selected; the end of the drag restores nothing.
    if (terms.sameView && terms.copy) draggedNoteIds_.clear();
    // The moved notes have left the source list, so its remembered ids are out of date; they are
    // taken anew from what is selected there now.
    if (!terms.sameView && !terms.copy && done)
      if (auto* source = dynamic_cast<TViewFrame*>(sourceFrame)) source->RememberDragSelection();
  } else {
    DropNotesFromOtherNotebook(kind, terms);
  }
  TrackCommandUsage(id);
}

// A move between notebooks is an import followed by sending the originals to the source's trash.
// The import is committed first, so when it brings nothing the originals stay untouched.
void NoteListDrops::DropNotesFromOtherNotebook(NoteListKind, const NoteDropTerms& terms) {
  CoreSession* session = frame_.GetCoreSession();
  KestrinCore::EntityManager* manager = frame_.GetEntityManager();
  CoreSession* source = terms.source.session;
  NoteList* sourceList = terms.source.view->GetActiveNoteList();
  if (manager == nullptr || source == nullptr || sourceList == nullptr) return;
  // The notes are read from the source list's selection at the time of the drop, so that selection
  // has to last until here.
  const std::vector<AutoUuid> noteIds =
      sourceList->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes);
  if (noteIds.empty()) return;
  const AutoUuid sourceSectionId(terms.source.view->GetSectionId());
  // Without a row the notes become the section's last top-level notes.
  KestrinCore::Note* target = nullptr;
  KestrinCore::NoteDestination position = DropOutlinePosition(terms.before, terms.asChild);
  if (terms.node != nullptr)
    target = manager->GetNoteRepository()->Find(*GetNodeNoteId(terms.node));
  // Also reached when there is a row but its note is not found in this notebook; position is then
  // replaced too, as nothing can be placed beside the root.
  if (target == nullptr) {
    KestrinCore::Outline* outline = manager->GetOutline(frame_.GetSectionId());
    if (outline == nullptr) return;
    target = outline->GetRoot();
    position = KestrinCore::NoteDestination::LastChild;
  }
  // A move commits one undo step in each notebook, and both carry this same generated text, so the
  // two halves can be matched. A copy changes one notebook and needs no such mark.
  const QString undoText = terms.copy ? QString() : GenerateUuidString();
  const std::string id = terms.copy ? CommandIds::Pseudo::DragAndCopyNotes
                                    : CommandIds::Pseudo::DragNotesBetweenNotebooks;
  std::vector<AutoUuid> copies;
  KestrinCore::ErrorCode error = KestrinCore::Success;
  {
    ScopedTransaction transaction(session);
    copies = ImportNotesInOrder(*manager, *source->GetEntityManager(), sourceSectionId.Get(),
                                noteIds, target, position, sourceList->IsFlatList(), error);
    // An empty result is the sign of failure here; error is looked at later, just to choose
    // whether to show a message.
    if (copies.empty()) {
      transaction.Abandon();
    } else {
      transaction.CommitWithUndo(id, undoText);
    }
  }
  if (copies.empty()) {
    // A password prompt the user cancelled is no failure to report.
    if (error != KestrinCore::PasswordPromptCancelled)
      ShowNoteListError(frame_, LoadResString(Reconst::ErrorImportCouldNotBeCompleted));
    return;
  }
  if (NoteList* list = frame_.GetView()->GetActiveNoteList()) list->Refresh();
  frame_.PostRequest(FrameRequest::FocusNote, {copies.back()});
  if (terms.copy) return;
  // Notes taken from Templates or Deleted Notes stay where they are.
  View* sourceView = terms.source.view;
  if (sourceView->IsSystemSection()) return;
  KestrinCore::EntityManager* sourceManager = source->GetEntityManager();
  KestrinCore::Outline* trash = sourceManager->GetOutline(GetDeletedNotesSectionId());
  if (trash == nullptr) return;
  const AutoUuid trashRoot(trash->GetRoot()->GetId());
  {
    ScopedTransaction transaction(source);
    // The temporary id list lives until the end of this whole statement, long enough for MoveNotes
    // but not for use after it.
    sourceManager->GetOutlineService()->MoveNotes(*CoreIds(noteIds), trash->GetRoot(),
                                                  KestrinCore::NoteDestination::LastChild);
    transaction.CommitWithUndo(CommandIds::Pseudo::DragNotesBetweenNotebooks, undoText);
  }
  // Stays null when the drag has no source window; the move is announced either way.
  View* trashView = terms.source.window != nullptr
                        ? terms.source.window->FindSectionView(source, GetDeletedNotesSectionId())
                        : nullptr;
  FireNotesMovedBetweenViews(sourceView, trashView, noteIds, trashRoot.Get(),
                             KestrinCore::NoteDestination::LastChild);
  // The list is refreshed before the selection is remembered, so that the remembered ids come from
  // the rows that are left and not from the notes now in the trash.
  if (NoteList* list = sourceView->GetActiveNoteList()) list->Refresh();
  if (auto* sourceFrame = dynamic_cast<TViewFrame*>(sourceView->GetFrameCore()))
    sourceFrame->RememberDragSelection();
}

void NoteListDrops::DropContent(NoteListKind kind, const QMimeData& data,
                                const QPoint& viewportPoint, Qt::KeyboardModifiers modifiers,
                                const TreeListHitInfo& hit) {
  TrackCommandUsage(CommandIds::Pseudo::DragToApp);
  const QStringList files = DroppedFiles(data);
  // The test for an empty list is needed because all_of is true for no files: a dropped text would
  // otherwise pass as notebooks and reach files.back() on an empty list. One other file among the
  // notebooks sends the whole drop to the paste.
  const bool allNotebooks =
      !files.isEmpty() && std::all_of(files.begin(), files.end(),
                                      [](const QString& file) { return IsNotebookFileName(file); });
  const bool linkOnly = IsShortCutModifierMatch(modifiers, 1);
  if (allNotebooks && !linkOnly) {
    for (const QString& file : files) OpenDroppedNotebookFile(file);
    OpenOrCreateNotebookFile(files.back(), false, QString());
    return;
  }
  CoreSession* session = frame_.GetCoreSession();
  KestrinCore::EntityManager* manager = frame_.GetEntityManager();
  KestrinCore::Outline* outline =
      manager != nullptr ? manager->GetOutline(frame_.GetSectionId()) : nullptr;
  if (session == nullptr || outline == nullptr) return;
  NoteList* notes = frame_.GetView()->GetActiveNoteList();
  // An edit in progress is ended before the transaction opens, which keeps it out of the undo step
  // of the paste.
  if (notes != nullptr && notes->IsEditing()) notes->EndEdit();
  TreeList* tree = frame_.GetTreeList(kind);
  TreeListNode* node = nullptr;
  bool before = false;
  bool asChild = false;
  if (kind == NoteListKind::kOutline) {
    // Below the last row the tree's last node is the target, with before and asChild both false.
    // In the other lists node stays null and the paster gets the null id.
    node = hit.node != nullptr ? hit.node : tree->GetLastNode();
    if (node != nullptr && hit.node != nullptr) {
      const QRect cell = tree->GetView()->GetCellRect(node);
      before = viewportPoint.y() < cell.top() + cell.height() / 2;
      asChild = IsChildZone(hit.code);
    }
  }
  const AutoUuid targetId(node != nullptr && IsNoteNode(node) ? *GetNodeNoteId(node)
                                                              : *GetNullUuid());
  PasteOptions options = GetDefaultPasteOptions();
  // The child flag wins: the upper half of a row's icon sets both asChild and before, and the
  // content goes in as children. With neither flag the place is the paster's default.
  if (asChild) {
    options.Set(PasteOptions::InsertAsChildren);
  } else if (before) {
    options.Set(PasteOptions::InsertBefore);
  }
  if (linkOnly) options.Set(PasteOptions::LinkFiles);
  DropComboTargetDataSource source(data);
  AutoUuid pastedId;
  // Declared outside the transaction's block because its findings are read for the reports after
  // the transaction has ended.
  std::optional<DataSourcePaster> paster;
  {
    ScopedTransaction transaction(session);
    paster.emplace(*outline, session->GetFileName(), source, targetId.Get(), options,
                   session->GetNoteImportServices());
    const bool pasted = paster->Paste();
    if (pasted) {
      transaction.CommitWithUndo(CommandIds::Common::Paste, QString());
      pastedId = AutoUuid(paster->GetLastNoteId());
    } else {
      transaction.Abandon();
    }
  }
  // The id is still null after a failed paste, so the selection then stays as it was. After a good
  // one the list is refreshed before the new note is requested as the selection.
  if (!pastedId.Get().IsNull()) {
    if (notes != nullptr) notes->Refresh();
    frame_.PostRequest(FrameRequest::SelectNotes, {pastedId});
    frame_.ActivateList(frame_.GetActiveListKind());
  }
  // Runs after failed pastes too, and outside the transaction, so none is held open while a report
  // is shown. The manager cannot be null here, since without it there would be no outline.
  ReportDroppedContent(*manager, *paster);
}

}  // namespace Kestrin

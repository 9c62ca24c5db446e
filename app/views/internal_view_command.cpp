/*
 * Gives the View commands their common base: tests of what may be done with the list or the
 * selected note, lookups of the objects around the view, and the steps that insert and rename
 * notes. The lookups build on one another, from frame or view to the session, its entity manager
 * and a note found by id; a missing link gives null or an empty value instead of an error. The
 * window getters go through FindMainWindow and pick one role of that window. InsertNewNote works
 * in two halves: the row is inserted in the command's body, and its title opens in a callback
 * after the commit.
 */
#include "views/internal_view_command.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/unit_of_work.h"
#include "base/after_commit.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/formatting.h"
#include "base/held_input_wait.h"
#include "base/step_times.h"
#include "base/ui_texts.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_focus.h"
#include "commands/window_form.h"
#include "commands/window_panes.h"
#include "commands/window_popups.h"
#include "commands/window_requests.h"
#include "commands/window_roles.h"
#include "commands/window_session.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/current_user.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/outline_session.h"
#include "sessions/perspective_rules.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "views/view_impl.h"
#include "views/view_utilities.h"

namespace Kestrin {

namespace {

// How long the keys typed after a new note's command wait for its title's editor to open.
constexpr int kNewTitleEditorWaitMs = 500;

}  // namespace

// Makes a one-line title from text of any shape. A blank line, then a bell character and "Plan",
// then a second line of text gives "Plan": the bell is dropped, the blank line skipped and the
// rest left out.
QString TitleFromText(const QString& text) {
  QString cleaned;
  cleaned.reserve(text.size());
  for (const QChar c : text) {
    // Line breaks still separate the lines the first-line rule looks at.
    if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r') continue;
    cleaned.append(c);
  }
  // The cut comes last, so dropped characters and skipped lines do not use up the allowed length.
  return GetFirstNonBlankLine(cleaned).left(kRenameTitleLength);
}

namespace ViewCommandImplementations {

// A null view or frame leaves the outline session or the outline tree null. Both are read once,
// here; GetActiveListControl asks the frame again if the tree was null at this point.
InternalViewCommand::InternalViewCommand(View* view, ViewFrameCore* frame)
    : ViewCommand(view),
      frame_(frame),
      frameCore_(frame),
      outlineSession_(view != nullptr ? view->GetOutlineSession() : nullptr),
      outlineTree_(frame != nullptr ? frame->GetTreeList(NoteListKind::kOutline) : nullptr) {}

View* InternalViewCommand::GetOwnerView() const { return GetView(); }

// A null id stands for no hoisted note and for no outline session alike; CanInsertNote then sets
// no limit in the outline.
AutoUuid InternalViewCommand::GetHoistedNoteId() const {
  return outlineSession_ != nullptr ? AutoUuid(outlineSession_->GetNoteId()) : AutoUuid();
}

bool InternalViewCommand::IsEditingTitle() {
  NoteList* list = GetActiveNoteList();
  return list != nullptr && list->IsEditing();
}

bool InternalViewCommand::CanExpandOrCollapseNode() {
  TreeList* tree = GetActiveListControl();
  // Exactly one row must be selected and it must also be the focused one, so that there is no
  // doubt which row is meant.
  if (tree == nullptr || tree->GetSelectionCount() != 1 ||
      tree->GetSelection(0) != tree->GetFocusedNode())
    return false;
  return !IsEditingTitle() && !IsEditorModeEnabled();
}

bool InternalViewCommand::CanExpandOrCollapseAll() {
  NoteList* list = GetActiveNoteList();
  // No selection is needed here, unlike for a single node: one note in the list is enough.
  return list != nullptr && list->GetNoteCount() > 0 && !list->IsEditing() &&
         !IsEditorModeEnabled();
}

bool InternalViewCommand::CanInsertNote() {
  View* view = GetOwnerView();
  if (!view->CanModify() || !IsViewEditable(view)) return false;
  NoteList* list = GetActiveNoteList();
  if (list == nullptr) return false;
  if (list->IsOutline()) {
    const AutoUuid hoisted = GetHoistedNoteId();
    // A sibling of the hoisted note would lie outside the part of the outline that is shown, so
    // the insert is refused while that note is the selected one. Any other selected note will do.
    return hoisted.Get().IsNull() || !UuidEquals(GetSelectedNoteId().Get(), hoisted.Get());
  }
  KestrinCore::Perspective* perspective = view->GetActivePerspective();
  // In a flat list a new note is allowed only if the active perspective's criteria filter nothing;
  // otherwise the note might not match them and not show up.
  return perspective != nullptr && IsUnfilteredCriteriaList(perspective->GetCriteria());
}

bool InternalViewCommand::CanInsertSubnote() {
  View* view = GetOwnerView();
  if (!view->CanModify() || !IsViewEditable(view) || view->IsInTemplatesSectionGroup())
    return false;
  NoteList* list = GetActiveNoteList();
  // A subnote needs a parent and a tree to stand in: an empty list or a flat list has no place for
  // one.
  return list != nullptr && list->GetNoteCount() > 0 && list->IsOutline();
}

bool InternalViewCommand::HasSingleNoteSelected() {
  NoteList* list = GetActiveNoteList();
  return list != nullptr && list->IsSingleNoteSelected();
}

bool InternalViewCommand::CanEditSelectedNote() {
  NoteList* list = GetActiveNoteList();
  return list != nullptr && list->CanEditSelectedNote();
}

bool InternalViewCommand::CanRenameSelectedNote() {
  // Rename is off while a title is already being edited, so a second edit cannot start on top of
  // it.
  return GetOwnerView()->CanModify() && HasSingleNoteSelected() && !IsEditingTitle() &&
         CanEditSelectedNote();
}

bool InternalViewCommand::IsEditorModeEnabled() {
  WindowSession* session = GetWindowSession();
  // Without a window session the mode counts as off, and RefuseInEditorMode lets the command go
  // on.
  return session != nullptr && session->IsEditorModeEnabled();
}

void InternalViewCommand::LeaveEditorMode() {
  if (WindowSession* session = GetWindowSession()) session->SetEditorModeEnabled(false);
}

// True means that the message has been shown and the caller must stop. Call it at the start of a
// DoExecute, before anything is changed.
bool InternalViewCommand::RefuseInEditorMode() {
  if (!IsEditorModeEnabled()) return false;
  ShowViewCommandMessage(LoadResString(Reconst::ErrorEditorExpanded));
  return true;
}

void InternalViewCommand::InsertNewNote(const KestrinCore::Uuid& templateId,
                                        NodeInsertPosition position) {
  LogStep("new note: the command");
  View* view = GetOwnerView();
  CommandArgs none;
  // The filter is cleared before the row is inserted, so the new note goes into a list without it.
  view->Execute(CommandIds::View::ClearFilterNotes, &none);
  if (frame_ == nullptr) return;
  // The count waits for the new row and its title editor: inside the wait for the left note's
  // text it would walk the rows and tell its listeners before either is painted.
  std::shared_ptr<void> countHold = frame_->HoldNoteCount();
  // The kind passed is the one already active, so this does not switch between the outline and the
  // flat list.
  frame_->ActivateList(frame_->GetActiveListKind());
  NoteListOperations* operations = GetNoteListOperations();
  if (operations == nullptr) return;
  TreeListNode* node = operations->InsertNote(*frame_, templateId, QString(), position, true);
  // On this return and the one before it, leaving the method releases countHold, so the count does
  // not stay held when no note was made.
  if (node == nullptr) return;
  // The commit that follows this body publishes the new note and the list takes it in, which
  // would close an editor opened now: the title opens right after that, before the event loop
  // hands out the keys typed meanwhile. Should the editor not open yet (a list still laying out
  // the row on a busy machine), those keys wait for it, so the title typed at once goes into it
  // and not to the outline. Enter on the title hands the keys to the new note's text, where the
  // person writes on.
  if (TreeList* tree = GetActiveListControl()) {
    // The callback runs later, when the list may be gone, so the tree is kept in a QPointer, which
    // turns null then. countHold is moved in, which keeps the count held until the title has had
    // its chance to open; resetting it is why the lambda is mutable.
    AfterCommit::Queue([tree = QPointer<TreeList>(tree), later = GetServices().noteLists,
                        frame = frame_, countHold = std::move(countHold)]() mutable {
      LogStep("new note: committed");
      // The time starts when the callback runs, so a slow commit takes nothing from the 500 ms.
      const QDeadlineTimer deadline(kNewTitleEditorWaitMs);
      RunEventsHoldingInputUntil([&] {
        // The wait ends when the list or the service is gone, the editor has opened, or the time
        // is up. The two null tests must stay in front of EditTitle, which uses both. The deadline
        // is asked last, so opening the editor is tried at least once.
        return tree.isNull() || later == nullptr ||
               later->EditTitle(*tree, [frame] { frame->FocusNoteEditor(); }) ||
               deadline.hasExpired();
      });
      // The note is the person's choice already: its page need not wait for the timer
      // that lets keys run over the list.
      LogStep("new note: the title editor open");
      if (!tree.isNull()) frame->ScheduleShowNoteText(0);
      // Given back by hand, so that the count does not depend on how long the queue keeps the
      // finished callback.
      countHold.reset();
    });
  }
}

void InternalViewCommand::RenameSelectedNote(const QString& text) {
  const QString title = TitleFromText(text);
  // Text with nothing usable in it leaves the old title alone, so a note cannot be given an empty
  // title this way.
  if (title.isEmpty()) return;
  NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return;
  note.SetTitle(title);
}

// True means that the message has been shown and the caller must stop. Without a session or a note
// service the answer is false, the same as for no locks.
bool InternalViewCommand::RefuseWhileOthersHoldLocks(const QString& formatText) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return false;
  KestrinCore::NoteService* notes = session->GetEntityManager()->GetNoteService();
  if (notes == nullptr || !notes->HasNotesLockedByOtherUsers(GetCurrentUser())) return false;
  // replace changes the string it is called on, so it works on a copy of the const text. It fills
  // in the name at each "%s".
  ShowViewCommandMessage(QString(formatText).replace(QStringLiteral("%s"), session->GetName()));
  return true;
}

CoreSession* InternalViewCommand::GetCoreSession() {
  if (frameCore_ != nullptr) {
    // The frame's session is preferred; the view is asked only if there is no frame or the frame
    // has no session.
    if (CoreSession* session = frameCore_->GetCoreSession()) return session;
  }
  // The view reports a closed notebook by an exception. Turning it into null lets callers get by
  // with a null test; exceptions of other types still pass through.
  try {
    return GetOwnerView()->GetCoreSession();
  } catch (const NotFoundException&) {
    return nullptr;  // the notebook was closed
  }
}

KestrinCore::EntityManager* InternalViewCommand::GetEntityManager() {
  CoreSession* session = GetCoreSession();
  return session != nullptr ? session->GetEntityManager() : nullptr;
}

WindowSession* InternalViewCommand::GetWindowSession() {
  Window* window = GetOwnerView()->GetWindow();
  return window != nullptr ? window->GetWindowSession() : nullptr;
}

MainCore* InternalViewCommand::FindMainWindow() {
  // A ViewImpl may know its main window directly. For other views, or if it knows none, the window
  // is found through the view's own window.
  if (auto* impl = dynamic_cast<ViewImpl*>(GetOwnerView()))
    if (MainCore* main = impl->GetMainWindow()) return main;
  return FindMainForm(GetOwnerView()->GetWindow());
}

MainWindowRole* InternalViewCommand::GetMainWindow() {
  // The role getters search for the main window at each call and keep nothing, so they follow the
  // view if its window changes. Their callers test the result for null.
  return RoleOf<MainWindowRole>(FindMainWindow());
}
WindowForm* InternalViewCommand::GetWindowForm() { return RoleOf<WindowForm>(FindMainWindow()); }
WindowViewHost* InternalViewCommand::GetWindowViewHost() {
  return RoleOf<WindowViewHost>(FindMainWindow());
}
WindowPanes* InternalViewCommand::GetWindowPanes() { return RoleOf<WindowPanes>(FindMainWindow()); }
WindowFocus* InternalViewCommand::GetWindowFocus() { return RoleOf<WindowFocus>(FindMainWindow()); }
WindowToolbars* InternalViewCommand::GetWindowToolbars() {
  return RoleOf<WindowToolbars>(FindMainWindow());
}
WindowRequests* InternalViewCommand::GetWindowRequests() {
  return RoleOf<WindowRequests>(FindMainWindow());
}

WindowPopupVars* InternalViewCommand::GetPopupVars() {
  WindowPopups* main = RoleOf<WindowPopups>(FindMainWindow());
  return main != nullptr ? main->GetPopupVars() : nullptr;
}

NoteList* InternalViewCommand::GetActiveNoteList() { return GetOwnerView()->GetActiveNoteList(); }

TreeList* InternalViewCommand::GetActiveListControl() {
  if (frame_ == nullptr) return nullptr;
  // If the flat list is active but has no control, the outline tree is returned in its place, so a
  // caller can get a tree of the other kind.
  if (frame_->GetActiveListKind() == NoteListKind::kFlatList)
    if (TreeList* flat = frame_->GetTreeList(NoteListKind::kFlatList)) return flat;
  return outlineTree_ != nullptr ? outlineTree_ : frame_->GetTreeList(NoteListKind::kOutline);
}

AutoUuid InternalViewCommand::GetSelectedNoteId() {
  NoteList* list = GetActiveNoteList();
  return list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
}

KestrinCore::Note* InternalViewCommand::GetSelectedNote() {
  const AutoUuid id = GetSelectedNoteId();
  KestrinCore::EntityManager* manager = GetEntityManager();
  // A null id is answered here and does not reach the repository.
  if (id.Get().IsNull() || manager == nullptr) return nullptr;
  return manager->GetNoteRepository()->Find(id.Get());
}

NoteFacade InternalViewCommand::GetSelectedNoteFacade() {
  // The facade is built even when there is no note. RenameSelectedNote, like other callers, asks
  // GetNote() before it goes on.
  return NoteFacade(GetSelectedNote(), GetEntityManager());
}

// Two lookups in a row: the selected note, then the note whose id it names as its template. The
// result is null if either step finds nothing.
KestrinCore::Note* InternalViewCommand::GetSelectedNoteTemplate() {
  NoteFacade note = GetSelectedNoteFacade();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (note.GetNote() == nullptr || manager == nullptr) return nullptr;
  const KestrinCore::Uuid& id = note.GetTemplateId();
  return id.IsNull() ? nullptr : manager->GetNoteRepository()->Find(id);
}

AutoUuid InternalViewCommand::GetDefaultTemplateId() { return GetOwnerView()->GetNoteTemplateId(); }

// This is the template that the view sets for new notes, whereas GetSelectedNoteTemplate follows
// the one recorded on the selected note.
KestrinCore::Note* InternalViewCommand::GetDefaultTemplate() {
  const AutoUuid id = GetDefaultTemplateId();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (id.Get().IsNull() || manager == nullptr) return nullptr;
  return manager->GetNoteRepository()->Find(id.Get());
}

NoteFacade InternalViewCommand::GetDefaultTemplateFacade() {
  return NoteFacade(GetDefaultTemplate(), GetEntityManager());
}

KestrinCore::Section* InternalViewCommand::GetSection() {
  KestrinCore::EntityManager* manager = GetEntityManager();
  return manager != nullptr ? manager->GetSectionRepository()->Find(GetOwnerView()->GetSectionId())
                            : nullptr;
}

QString InternalViewCommand::GetNotebookFileName() {
  CoreSession* session = GetCoreSession();
  // An empty name stands for a missing session; GetNotebookFolder tests for it.
  return session != nullptr ? session->GetFileName() : QString();
}

QString InternalViewCommand::GetNotebookLinkText() {
  // The null id takes the place of a note's id, since this link is for the notebook as a whole.
  return CreateAppLinkText(GetNotebookFileName(), *GetNullUuid(), QString(), QString());
}

QString InternalViewCommand::GetSectionLinkText() {
  KestrinCore::Section* section = GetSection();
  // A section that is not found still gives a link: the id comes from the view, and just the title
  // is left empty.
  return CreateSectionAppLinkText(
      GetNotebookFileName(), GetOwnerView()->GetSectionId(),
      section != nullptr ? ToUnicodeString(section->GetTitle()) : QString());
}

QString InternalViewCommand::GetSelectedNoteLinkText() {
  // The note's link carries its title as the caption, as every note link does.
  const NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return QString();
  const AutoAppLink link = CreateNoteAppLink(note, GetNotebookFileName());
  // Making the link can fail even with a note at hand; both cases give an empty text, so callers
  // have one thing to test.
  return link.Get() != nullptr ? AppLinkToText(*link) : QString();
}

QString InternalViewCommand::GetNotebookFolder() {
  const QString file = GetNotebookFileName();
  // The slash lets a file name be appended directly: "/data/work/notes.db" gives "/data/work/".
  // The empty name is handled apart because adding the slash would otherwise make it look like a
  // folder.
  return file.isEmpty() ? QString() : QFileInfo(file).absolutePath() + u'/';
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin

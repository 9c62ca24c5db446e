/*
 * Joins one section of an open notebook to a frame that is built on first need and dropped again
 * when a refresh finds it hidden. Commands and state queries go to the view's own commands first,
 * then to whichever list, editor or preview has the focus. Switching perspective updates the
 * stored session, the view's fields and the frame, in that order, between a "changing" and a
 * "changed" event. Section data is looked up again on each call, so a closed session or deleted
 * section yields fallback values in many getters, while those that go through GetCoreSession need
 * an open session.
 */
#include "views/view_impl.h"

#include <utility>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/perspective_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/tag.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "commands/main_window_role.h"
#include "commands/window.h"
#include "commands/window_roles.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/note_list.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/perspective_rules.h"
#include "sessions/tag_lineage.h"
#include "sessions/view_session.h"
#include "views/view_utilities.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

// Clears a flag when the scope ends, also by an exception.
class FlagScope {
 public:
  // Scopes over the same flag must not nest: the destructor writes false and does not restore the
  // earlier value, so the inner one would clear it too soon.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// No frame is made here; GetFrame does that later. The tag filter is a list perspective that the
// view holds itself, which is why it is not looked up in the repository like the others.
ViewImpl::ViewImpl(int id, Window* window, MainCore* mainWindow, ViewEventDispatcher* viewEvents,
                   SessionId coreSessionId, const KestrinCore::Uuid& sectionId,
                   OutlineSession* outlineSession, PerspectiveGroupSessionStore* groupSessions,
                   ViewSession* viewSession, OpenCoreSessions* openSessions, ViewFrameParts frames)
    : window_(window),
      mainWindow_(mainWindow),
      viewEvents_(viewEvents),
      id_(id),
      sectionId_(sectionId),
      coreSessionId_(coreSessionId),
      viewSession_(viewSession),
      outlineSession_(outlineSession),
      groupSessions_(groupSessions),
      openSessions_(openSessions),
      frames_(std::move(frames)),
      tagFilter_(CreateSectionPerspective(KestrinCore::PerspectiveType::List, sectionId)) {
  if (viewEvents_ != nullptr) viewEvents_->AddSource(this);
}

ViewImpl::~ViewImpl() {
  // The frame goes while the view is still a registered event source, so that listeners such as
  // ViewFrameBodyPresenter, which calls RemoveListener in its destructor, can still sign off
  // through it.
  frame_.reset();
  if (viewEvents_ != nullptr) viewEvents_->RemoveSource(this);
}

// True means the command was dealt with here, which includes the cases where it was refused. False
// lets the caller look for another target.
bool ViewImpl::Execute(const std::string& id, CommandArgs* args) {
  // A command must not act on another note while the shown one's text is not stored.
  if (frame_ != nullptr && frame_->RefusesOtherNote()) return true;
  if (Command* command = commands_.Find(id)) {
    // Commands exist only beside a frame.
    if (frame_ != nullptr && frame_->CheckNotebookConnection()) return true;
    command->Execute(id, args);
    return true;
  }
  // From here on the targets are reached through GetFrame, so a command the view does not know can
  // cause the frame to be built.
  if (NoteList* list = GetActiveNoteList(); list != nullptr && list->HasFocus())
    return list->Execute(id, args);
  if (TextEditor* editor = GetTextEditor(); editor != nullptr && editor->IsActive())
    return editor->Execute(id, args);
  if (ViewFrameCore* frame = GetFrame()) {
    if (CommandContainer* preview = frame->GetFocusedWebPreview())
      return preview->Execute(id, args);
    if (CommandContainer* previewer = frame->GetFocusedTextPreviewer())
      return previewer->Execute(id, args);
  }
  return false;
}

// Asks the targets in the same order as Execute, so the state comes from the one that would run
// the command. It leaves out the checks for an unsaved note and for the notebook connection, so an
// enabled command may still be refused.
CommandState ViewImpl::GetState(const std::string& id, CommandArgs* args) {
  if (Command* command = commands_.Find(id)) return MakeCommandState(*command, args);
  if (NoteList* list = GetActiveNoteList(); list != nullptr && list->HasFocus())
    return list->GetState(id, args);
  if (TextEditor* editor = GetTextEditor(); editor != nullptr && editor->IsActive())
    return editor->GetState(id, args);
  if (ViewFrameCore* frame = GetFrame()) {
    if (CommandContainer* preview = frame->GetFocusedWebPreview())
      return preview->GetState(id, args);
    if (CommandContainer* previewer = frame->GetFocusedTextPreviewer())
      return previewer->GetState(id, args);
  }
  return DefaultCommandState();
}

StyleFormatter* ViewImpl::GetStyleFormatter() {
  ViewFrameCore* frame = GetFrame();
  if (frame == nullptr || !frame->IsNoteEditorFocused()) return nullptr;
  TextEditor* editor = frame->GetTextEditor();
  return editor != nullptr ? editor->GetStyleFormatter() : nullptr;
}

// Unlike styles, fonts also apply to the two note lists, so the focused list acts as its own
// formatter.
FontFormatter* ViewImpl::GetFontFormatter() {
  ViewFrameCore* frame = GetFrame();
  if (frame == nullptr) return nullptr;
  if (frame->IsOutlineTreeFocused()) return frame->GetOutlineNoteList();
  if (frame->IsFlatListFocused()) return frame->GetFlatNoteList();
  if (frame->IsNoteEditorFocused()) {
    TextEditor* editor = frame->GetTextEditor();
    return editor != nullptr ? editor->GetFontFormatter() : nullptr;
  }
  return nullptr;
}

NoteList* ViewImpl::GetActiveNoteList() {
  ViewFrameCore* frame = GetFrame();
  if (frame == nullptr) return nullptr;
  // Any kind other than the flat list falls to the outline list.
  return frame->GetActiveListKind() == NoteListKind::kFlatList ? frame->GetFlatNoteList()
                                                               : frame->GetOutlineNoteList();
}

TextEditor* ViewImpl::GetTextEditor() {
  ViewFrameCore* frame = GetFrame();
  return frame != nullptr ? frame->GetTextEditor() : nullptr;
}

TextEditor* ViewImpl::GetFocusedTextEditor() {
  ViewFrameCore* frame = GetFrame();
  return frame != nullptr && frame->IsNoteEditorFocused() ? frame->GetTextEditor() : nullptr;
}

// The order matters: without a section the first test already answers "deleted", so the result is
// false before IsNotebookEditable asks for a core session, which throws when there is no session
// store.
bool ViewImpl::CanModify() { return !IsInDeletedItemsSectionGroup() && IsNotebookEditable(); }

bool ViewImpl::IsNotebookEditable() { return GetCoreSession()->IsEditable(); }

bool ViewImpl::IsOutlinePerspectiveActive() {
  KestrinCore::Perspective* active = GetActivePerspective();
  return active != nullptr && active->GetType() == KestrinCore::PerspectiveType::Tree;
}

bool ViewImpl::IsTemplatesSection() { return UuidEquals(GetSectionId(), GetTemplatesSectionId()); }

bool ViewImpl::IsDeletedNotesSection() {
  return UuidEquals(GetSectionId(), GetDeletedNotesSectionId());
}

bool ViewImpl::IsInSystemSectionGroup() const {
  KestrinCore::Section* section = FindSection();
  // A section that cannot be found counts as a system one, which keeps callers on the restrictive
  // side. The next two methods do likewise, so for a missing section all three return true
  // together.
  if (section == nullptr) return true;
  const KestrinCore::Uuid& group = section->GetSectionGroupId();
  return UuidEquals(group, GetTemplatesSectionGroupId()) ||
         UuidEquals(group, GetDeletedItemsSectionGroupId());
}

bool ViewImpl::IsInTemplatesSectionGroup() {
  KestrinCore::Section* section = FindSection();
  return section == nullptr ||
         UuidEquals(section->GetSectionGroupId(), GetTemplatesSectionGroupId());
}

bool ViewImpl::IsInDeletedItemsSectionGroup() {
  KestrinCore::Section* section = FindSection();
  return section == nullptr ||
         UuidEquals(section->GetSectionGroupId(), GetDeletedItemsSectionGroupId());
}

// For callers that need an open session. FindEntityManager is the variant that checks first and
// returns null.
CoreSession* ViewImpl::GetCoreSession() {
  if (openSessions_ == nullptr) throw NotFoundException();
  return openSessions_->GetById(coreSessionId_);
}

// The result points into the group session store, which keeps ownership; it is null only when the
// view was given no store.
PerspectiveGroupSession* ViewImpl::GetPerspectiveGroupSession(
    const KestrinCore::Uuid& perspectiveId) {
  if (groupSessions_ == nullptr) return nullptr;
  return &WindowSessionStores::GetGroupSession(*groupSessions_, perspectiveId);
}

AutoUuid ViewImpl::GetNotebookId() {
  const KestrinCore::Uuid* id = GetCoreSession()->GetEntityManager()->GetNotebookId();
  return id != nullptr ? AutoUuid(*id) : AutoUuid();
}

AutoUuid ViewImpl::GetSectionGroupId() {
  KestrinCore::Section* section = FindSection();
  return section != nullptr ? AutoUuid(section->GetSectionGroupId()) : AutoUuid();
}

// Has no fallback for a missing session store, unlike GetTitle or GetColorCode: GetCoreSession
// throws.
AutoUuid ViewImpl::GetNoteTemplateId() {
  return AutoUuid(
      GetCoreSession()->GetEntityManager()->GetNoteService()->GetDefaultTemplateId(GetSectionId()));
}

QString ViewImpl::GetTitle() {
  KestrinCore::Section* section = FindSection();
  return section != nullptr ? ToUnicodeString(section->GetTitle()) : QString();
}

int ViewImpl::GetColorCode() {
  KestrinCore::Section* section = FindSection();
  return section != nullptr ? section->GetColorCode() : kNoColorCode;
}

void ViewImpl::Redo(const KestrinCore::Uuid& groupRevisionId) {
  RunGroupStep(groupRevisionId, true);
}

void ViewImpl::Undo(const KestrinCore::Uuid& groupRevisionId) {
  RunGroupStep(groupRevisionId, false);
}

// Runs one undo or redo step, but only if the given group revision is the one the revision service
// would accept now. Otherwise nothing happens and the caller is not told.
void ViewImpl::RunGroupStep(const KestrinCore::Uuid& groupRevisionId, bool redo) {
  // Tests the field and not GetFrame, so that an undo does not build a frame just to find nothing
  // to step.
  if (frame_ == nullptr) return;
  NoteList* list = GetActiveNoteList();
  if (list == nullptr) return;
  const std::string& command = redo ? CommandIds::Common::Redo : CommandIds::Common::Undo;
  if (!list->GetState(command, nullptr).GetEnabled()) return;
  KestrinCore::RevisionService* revisions =
      GetCoreSession()->GetEntityManager()->GetRevisionService();
  if (revisions == nullptr) return;
  // The list command below receives no revision id, so this is the one place that ties the step to
  // the group the caller meant.
  if (!(redo ? revisions->IsRedoFor(groupRevisionId) : revisions->IsUndoFor(groupRevisionId)))
    return;
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsInformationEnabled()) {
    logger->Information((redo ? QStringLiteral("Redo triggered for group revision: ")
                              : QStringLiteral("Undo triggered for group revision: ")) +
                            UuidToUnicodeString(groupRevisionId),
                        __FILE__, __LINE__);
  }
  list->Execute(command, nullptr);
}

// A missing default perspective counts as an outline. IsDefaultPerspectiveList is the exact
// opposite, so one of the two holds in each case.
bool ViewImpl::IsDefaultPerspectiveOutline() {
  KestrinCore::Perspective* perspective = GetDefaultPerspective();
  return perspective == nullptr || perspective->GetType() == KestrinCore::PerspectiveType::Tree;
}

bool ViewImpl::IsDefaultPerspectiveList() {
  KestrinCore::Perspective* perspective = GetDefaultPerspective();
  return perspective != nullptr && perspective->GetType() != KestrinCore::PerspectiveType::Tree;
}

AutoUuid ViewImpl::GetDefaultPerspectiveId() {
  KestrinCore::Section* section = FindSection();
  return section != nullptr ? AutoUuid(section->GetDefaultPerspectiveId()) : AutoUuid();
}

// Reads the view session, which also records the tag filter's id while the filter is shown;
// activePerspectiveId_ keeps the last ordinary perspective meanwhile.
AutoUuid ViewImpl::GetStoredActivePerspectiveId() {
  return viewSession_ != nullptr ? AutoUuid(viewSession_->GetActivePerspectiveId()) : AutoUuid();
}

bool ViewImpl::IsDefaultPerspectiveActive() {
  KestrinCore::Perspective* active = GetActivePerspective();
  return active != nullptr && UuidEquals(active->GetId(), GetDefaultPerspectiveId().Get());
}

KestrinCore::Perspective* ViewImpl::GetDefaultPerspective() {
  // A section found here also proves that the core session is open, which the GetCoreSession call
  // below relies on.
  if (FindSection() == nullptr) return nullptr;
  const AutoUuid id = GetDefaultPerspectiveId();
  if (id.Get().IsNull()) return nullptr;
  return GetCoreSession()->GetEntityManager()->GetPerspectiveRepository()->FindById(id.Get());
}

KestrinCore::Perspective* ViewImpl::GetActivePerspective() {
  // The filter takes precedence over activePerspectiveId_, which stays set underneath it.
  if (tagFilterActive_) return tagFilter_.get();
  if (activePerspectiveId_.Get().IsNull()) return nullptr;
  return GetCoreSession()->GetEntityManager()->GetPerspectiveRepository()->FindById(
      activePerspectiveId_.Get());
}

void ViewImpl::SetActivePerspective(KestrinCore::Perspective* perspective) {
  if (perspective == nullptr) return;
  // The previous id must be read before the view session is overwritten below; the same arguments
  // then serve both events.
  ActivePerspectiveChangeArgs args(this, GetStoredActivePerspectiveId().Get(),
                                   perspective->GetId());
  if (viewEvents_ != nullptr)
    viewEvents_->Dispatch(this, &ViewEventListener::OnActivePerspectiveChanging, args);
  SeedColumnSessions(*perspective);
  if (viewSession_ != nullptr) viewSession_->SetActivePerspectiveId(perspective->GetId());
  // Compared by address, because the filter object belongs to this view. Its id is kept out of
  // activePerspectiveId_, so that ending the filter can return to the perspective before it.
  if (perspective == tagFilter_.get()) {
    tagFilterActive_ = true;
  } else {
    activePerspectiveId_ = perspective->GetId();
    tagFilterActive_ = false;
  }
  // The fields already name the new perspective, so a frame that is first built by this call sees
  // the new one when it asks the view.
  if (ViewFrameCore* frame = GetFrame()) {
    // Only the tree type uses the outline; all other types share the flat list. Each list is
    // rebuilt before it is activated.
    if (perspective->GetType() != KestrinCore::PerspectiveType::Tree) {
      frame->RebuildNoteList(*perspective, false);
      frame->ActivateList(NoteListKind::kFlatList);
    } else {
      frame->RebuildOutlineTree();
      frame->ActivateList(NoteListKind::kOutline);
    }
  }
  if (viewEvents_ != nullptr)
    viewEvents_->Dispatch(this, &ViewEventListener::OnActivePerspectiveChanged, args);
}

// Gives a perspective its first set of columns from its visible attributes. With three visible
// attributes and no columns yet, three entries are added; a second call finds them and returns, so
// columns already in the session are not overwritten or doubled.
void ViewImpl::SeedColumnSessions(const KestrinCore::Perspective& perspective) {
  NotebookSession* notebook = GetCoreSession()->GetNotebookSession();
  if (notebook == nullptr) return;
  ColumnSessions& columns = notebook->GetSectionSession(GetSectionId())
                                .GetPerspectiveSession(perspective.GetId())
                                .GetColumns();
  if (!columns.empty()) return;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> shown(
      perspective.GetVisibleAttributes().GetEnumerator());
  while (shown && shown->MoveNext()) columns.emplace_back(*shown->GetCurrent(), true);
}

// Works from activePerspectiveId_, so if the tag filter is shown, a reload goes back to the
// ordinary perspective. A perspective that no longer exists leaves everything as it is.
void ViewImpl::ReloadActivePerspective() {
  if (activePerspectiveId_.Get().IsNull()) return;
  KestrinCore::Perspective* perspective =
      GetCoreSession()->GetEntityManager()->GetPerspectiveRepository()->FindById(
          activePerspectiveId_.Get());
  if (perspective != nullptr) SetActivePerspective(perspective);
}

void ViewImpl::CommitPendingEdits() {
  if (ViewFrameCore* frame = GetFrame()) {
    frame->SaveNoteIfModified();
    frame->CommitPendingEdits();
  }
}

void ViewImpl::CommitAllEdits() {
  if (ViewFrameCore* frame = GetFrame()) {
    frame->SaveNote();
    frame->CommitPendingEdits();
  }
}

// Const and without side effects: a view with no frame answers with the shared null id and does
// not build one.
const KestrinCore::Uuid& ViewImpl::GetShownNoteId() const {
  return frame_ != nullptr ? frame_->GetShownNoteId() : *GetNullUuid();
}

QString ViewImpl::ComposeCaption(bool notebooksPaneVisible) {
  return GetWindowCaption(this, !notebooksPaneVisible);
}

// Returns the frame, building it if needed. Callers must expect null, either because there is no
// factory, because the factory gave none, or because the call comes from within the building
// itself.
ViewFrameCore* ViewImpl::GetFrame() {
  if (frame_ != nullptr) return frame_.get();
  // The factory receives this view and may call back into it; the flag makes such a call get null
  // instead of starting a second frame.
  if (!frames_.make || creatingFrame_) return nullptr;
  CreateFrame();
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsDebugEnabled()) {
    logger->Debug(QString::fromLatin1(kInitializingFrameTrace)
                      .arg(id_)
                      .arg(window_ != nullptr ? window_->GetId() : 0),
                  __FILE__, __LINE__);
  }
  return frame_.get();
}

void ViewImpl::CreateFrame() {
  ScopedAppUpdate redrawLock(mainWindow_ != nullptr ? RoleOf<MainWindowRole>(mainWindow_)->GetForm()
                                                    : nullptr);
  FlagScope creating(creatingFrame_);
  std::unique_ptr<ViewFrameCore> frame = frames_.make(*this, mainWindow_);
  // The field stays empty, and the flag is cleared on leaving, so the next GetFrame tries again.
  if (frame == nullptr) return;
  frame_ = std::move(frame);
  // The commands are made against this very frame, so old ones must go before the new set is
  // added.
  commands_.Clear();
  if (frames_.commands) frames_.commands(commands_, *this, *frame_);
}

// Brings a visible frame up to date and throws a hidden one away, to be rebuilt by the next
// GetFrame. Tags that no longer resolve are dropped from the filter first, since both paths depend
// on the remaining set.
void ViewImpl::Refresh() {
  bool removed = false;
  if (viewSession_ != nullptr) {
    KestrinCore::EntityManager* manager = FindEntityManager();
    std::set<QString>& tags = viewSession_->GetNoteListTags();
    // Without an entity manager no tag can be checked, so the loop is skipped and the tags survive
    // a closed session.
    for (auto tag = tags.begin(); manager != nullptr && tag != tags.end();) {
      if (FindTagIdByLineage(*tag, *manager).IsNull()) {
        tag = tags.erase(tag);
        removed = true;
      } else {
        ++tag;
      }
    }
  }
  // A visible frame gets OnTagFilterChanged further down instead; with none on screen, the view
  // adjusts the filter itself.
  if (removed && (frame_ == nullptr || !frame_->IsVisible())) ApplyTagFilter();
  const bool keepList = listsKept_ > 0 && !removed;
  // Each refresh uses up one kept list, even if a removed tag forces the rebuild. With listsKept_
  // at 1 and no tag removed, this refresh spares the list, the count falls to 0 and the next one
  // rebuilds it.
  if (listsKept_ > 0) --listsKept_;
  if (frame_ == nullptr) return;
  if (frame_->IsVisible()) {
    if (!keepList) frame_->ResetLastShownNote();
    ViewEventArgs args(this);
    if (viewEvents_ != nullptr) {
      viewEvents_->Dispatch(this, &ViewEventListener::OnViewRefreshed, args);
      if (removed) viewEvents_->Dispatch(this, &ViewEventListener::OnTagFilterChanged, args);
    }
    // A list of every row of a big section takes long to build a second time for nothing.
    if (NoteList* list = GetActiveNoteList(); list != nullptr && !keepList) list->Refresh();
    return;
  }
  ScopedAppUpdate redrawLock(mainWindow_ != nullptr ? RoleOf<MainWindowRole>(mainWindow_)->GetForm()
                                                    : nullptr);
  // The commands refer to the frame, so they are cleared before it is destroyed.
  commands_.Clear();
  frame_.reset();
}

// Copies the session's tags into the filter's criteria, also when the filter is not showing. It
// changes state only; the frame is not rebuilt here.
void ViewImpl::ApplyTagFilter() {
  if (viewSession_ == nullptr) return;
  const std::set<QString>& tags = viewSession_->GetNoteListTags();
  SetTagCriteria(tagFilter_->GetCriteria(), tags);
  // With the last tag gone the filter has nothing to select, so the view leaves it. The stored id
  // becomes the earlier perspective or, if activePerspectiveId_ is null, the section's default.
  if (tagFilterActive_ && tags.empty()) {
    tagFilterActive_ = false;
    viewSession_->SetActivePerspectiveId(activePerspectiveId_.Get().IsNull()
                                             ? GetDefaultPerspectiveId().Get()
                                             : activePerspectiveId_.Get());
  }
}

// The listener hears this view's events only. Without a dispatcher the call does nothing, and
// RemoveListener matches that.
void ViewImpl::AddListener(ViewEventListener* listener) {
  if (viewEvents_ != nullptr) viewEvents_->AddSourceListener(this, listener);
}

void ViewImpl::RemoveListener(ViewEventListener* listener) {
  if (viewEvents_ != nullptr) viewEvents_->RemoveSourceListener(this, listener);
}

KestrinCore::EntityManager* ViewImpl::FindEntityManager() const {
  // The check for an open session comes before GetById, so the getters built on FindSection can
  // fall back and need not handle a closed notebook themselves.
  if (openSessions_ == nullptr || !openSessions_->Contains(coreSessionId_)) return nullptr;
  return openSessions_->GetById(coreSessionId_)->GetEntityManager();
}

KestrinCore::Section* ViewImpl::FindSection() const {
  KestrinCore::EntityManager* manager = FindEntityManager();
  return manager != nullptr ? manager->GetSectionRepository()->Find(GetSectionId()) : nullptr;
}

}  // namespace Kestrin

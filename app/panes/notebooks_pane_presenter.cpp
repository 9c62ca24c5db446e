/*
 * Mirrors the open notebooks, their section groups and their sections in a tree, and turns clicks
 * and drags in it into changes of the window, the sessions and the notebooks. The main presenter
 * follows sessions, views, options and theme, and holds one sub-presenter per open notebook that
 * follows the domain events of that notebook. Notebook nodes are known by session id and section
 * nodes by view id, so a section appears only if it has a view in this window. User actions mostly
 * change the model, and the tree then follows through the events that come back. Small changes
 * update one node; the rest go through RebuildNotebookNodes.
 */
#include "panes/notebooks_pane_presenter.h"

#include "api/collections.h"
#include "api/core_values.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

namespace {

using KestrinCore::DomainEventKind;
using SectionList = KestrinCore::DestroyableList<KestrinCore::Section*>;
using GroupList = KestrinCore::DestroyableList<KestrinCore::SectionGroup*>;

// The sub-presenter's constructor and destructor both walk this list, so registrations stay
// paired. A kind added here also needs a case in OnDomainEvent, whose default throws.
constexpr DomainEventKind kNotebookEvents[] = {
    DomainEventKind::NotebookChanged, DomainEventKind::SectionsSorted,
    DomainEventKind::SectionOrGroupChanged, DomainEventKind::SectionMoved};
// The import's failure that the user already answered (a cancel): nothing more is said.
constexpr int kSilentImportFailure = 2;

// Adds the sections that lie directly in one group, in the repository's order. The list is
// destroyed on return, so nothing taken from it may be kept.
void AddGroupSections(CoreSession& session, Window& window, NotebooksPaneView& view,
                      const KestrinCore::Uuid& groupId) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  const KestrinCore::DestroyingPtr<SectionList> sections(
      manager->GetSectionRepository()->GetSectionsOfGroup(groupId));
  if (!sections) return;
  for (int32_t i = 0; i < sections->GetCount(); ++i) {
    KestrinCore::Section* section = sections->Get(i);
    View* sectionView = window.FindSectionView(&session, section->GetId());
    // A node is identified by its view, so a section without one in this window is left out until
    // OnViewCreated rebuilds the notebook.
    if (sectionView == nullptr) continue;
    const int code = section->GetColorCode();
    view.AddSection(session.GetId(), sectionView->GetId(), ToUnicodeString(section->GetTitle()),
                    groupId, QString(), GetThemedPaletteColor(code), code);
  }
}

// Walks the groups depth first and adds each group before its contents, because the contents name
// it as their parent. For a group G1 with section S1 and subgroup G2 the order is G1, S1, G2.
// Sections directly in parentId are the caller's task.
void AddChildGroups(CoreSession& session, Window& window, NotebooksPaneView& view,
                    const KestrinCore::Uuid& parentId) {
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  const KestrinCore::DestroyingPtr<GroupList> groups(
      manager->GetSectionGroupRepository()->GetChildren(parentId));
  if (!groups) return;
  for (int32_t i = 0; i < groups->GetCount(); ++i) {
    KestrinCore::SectionGroup* group = groups->Get(i);
    view.AddSectionGroup(session.GetId(), group->GetId(), ToUnicodeString(group->GetTitle()),
                         parentId);
    AddGroupSections(session, window, view, group->GetId());
    AddChildGroups(session, window, view, group->GetId());
  }
}

}  // namespace

// Gives the plain colour code, not a colour; callers pass it on as a picture index or turn it into
// a themed colour. A session without a notebook gives kNoColorCode.
int GetNotebookColorCode(CoreSession& session) {
  KestrinCore::Notebook* notebook = session.GetEntityManager()->GetNotebook();
  return notebook != nullptr ? static_cast<int>(notebook->GetColorCode()) : View::kNoColorCode;
}

QString GetNotebookHint(CoreSession& session) {
  return session.GetName() + u'\n' + session.GetFileName();
}

// Replaces everything below the notebook's node while the node itself stays. Clearing would lose
// the expansion and the selection, so the expansion is read before it and both are set again after
// the new nodes are in.
void RebuildNotebookNodes(CoreSession& session, Window& window, NotebooksPaneView& view) {
  const bool expanded = view.IsNotebookExpanded(session.GetId());
  View* active = window.GetActiveView();
  // 0 means that no view is active.
  const int activeId = active != nullptr ? active->GetId() : 0;
  ScopedUpdate<NotebooksPaneView> update(&view);
  view.ClearNotebook(session.GetId());
  AddGroupSections(session, window, view, GetUserRootSectionGroupId());
  AddChildGroups(session, window, view, GetUserRootSectionGroupId());
  view.SetNotebookExpanded(session.GetId(), expanded);
  view.SelectSection(activeId);
}

// Registers straight with the session's event source and goes back to it in the destructor, so the
// session must outlive this object. DetachNotebook sees to that when a notebook closes.
NotebooksPaneSubPresenter::NotebooksPaneSubPresenter(NotebooksPaneView* view, Window* window,
                                                     CoreSession* session)
    : view_(view), window_(window), session_(session) {
  for (DomainEventKind kind : kNotebookEvents)
    session_->GetEntityManager()->GetDomainEvents()->AddListener(kind, this);
}

NotebooksPaneSubPresenter::~NotebooksPaneSubPresenter() {
  for (DomainEventKind kind : kNotebookEvents)
    session_->GetEntityManager()->GetDomainEvents()->RemoveListener(kind, this);
}

void NotebooksPaneSubPresenter::OnDomainEvent(DomainEventKind kind,
                                              const KestrinCore::DomainEventArgs& args) {
  KestrinCore::SectionRepository* sections = session_->GetEntityManager()->GetSectionRepository();
  switch (kind) {
    case DomainEventKind::NotebookChanged: {
      const int code = GetNotebookColorCode(*session_);
      view_->SetNotebookColor(session_->GetId(), GetThemedPaletteColor(code), code);
      return;
    }
    // Sorting can change the place of any section, so single moves would not do.
    case DomainEventKind::SectionsSorted:
      RebuildNotebookNodes(*session_, *window_, *view_);
      return;
    case DomainEventKind::SectionOrGroupChanged: {
      KestrinCore::Section* section = sections->Find(args.GetEntityId());
      View* sectionView =
          section != nullptr ? window_->FindSectionView(session_, section->GetId()) : nullptr;
      // The event's id may belong to something other than a section, or to a section without a
      // view here; neither has a section node to update.
      if (sectionView == nullptr) return;
      const int code = section->GetColorCode();
      view_->UpdateSection(sectionView->GetId(), ToUnicodeString(section->GetTitle()),
                           GetThemedPaletteColor(code), code);
      return;
    }
    case DomainEventKind::SectionMoved: {
      KestrinCore::Section* section = sections->Find(args.GetEntityId());
      View* sectionView =
          section != nullptr ? window_->FindSectionView(session_, section->GetId()) : nullptr;
      if (sectionView == nullptr) return;
      // The order of the tests matters. A section that has just gone to a system group may still
      // have its node, and that must be removed, not moved. One that comes back from there has a
      // view but no node yet, and the rebuild adds it in the right place.
      if (sectionView->IsInSystemSectionGroup())
        view_->RemoveSection(sectionView->GetId());
      else if (view_->HasSection(sectionView->GetId()))
        view_->MoveSection(sectionView->GetId(), sections->GetIndexInGroup(section));
      else
        RebuildNotebookNodes(*session_, *window_, *view_);
      return;
    }
    default:
      throw InvalidArgumentException();
  }
}

// Nothing passed in is owned except the progress factory. The lifecycle service, the options and
// the application's events may be null, which the destructor has to allow for too.
NotebooksPanePresenterImpl::NotebooksPanePresenterImpl(
    NotebooksPaneView* view, OpenCoreSessions* openSessions, Window* window,
    WindowSession* windowSession, ViewLifecycleService* lifecycle, ImportProgressFactory progress,
    Options* options, ApplicationEventDispatcherImpl* application)
    : view_(view),
      openSessions_(openSessions),
      window_(window),
      windowSession_(windowSession),
      lifecycle_(lifecycle),
      progress_(std::move(progress)),
      options_(options),
      application_(application) {
  openSessions_->AddListener(this);
  view_->SetEventListener(this);
  if (lifecycle_ != nullptr) lifecycle_->AddListener(this);
  window_->AddListener(this);
  windowSession_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  ApplyWidthOption();
  UpdateVisibility();
  // The active view was activated before this presenter listened, so its notebook has to be read
  // here.
  if (View* active = window_->GetActiveView()) currentNotebook_ = active->GetCoreSessionId();
  // Notebooks that are already open get the same two steps that OnCoreSessionOpened gives later
  // ones.
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i)
    if (CoreSession* session = openSessions_->FindAt(i)) {
      AttachNotebook(session);
      AddNotebookNodes(session);
    }
}

NotebooksPanePresenterImpl::~NotebooksPanePresenterImpl() {
  // Ends an update that a close-all may have left open, while the view is still there to take it.
  pendingBatch_.reset();
  if (application_ != nullptr) application_->RemoveListener(this);
  if (options_ != nullptr) options_->RemoveListener(this);
  windowSession_->RemoveListener(this);
  window_->RemoveListener(this);
  if (lifecycle_ != nullptr) lifecycle_->RemoveListener(this);
  view_->SetEventListener(nullptr);
  openSessions_->RemoveListener(this);
  // Each sub-presenter unregisters from its session as it is destroyed, so the sessions must still
  // exist at this point.
  notebooks_.clear();
}

void NotebooksPanePresenterImpl::AttachNotebook(CoreSession* session) {
  notebooks_[session->GetId()] =
      std::make_unique<NotebooksPaneSubPresenter>(view_, window_, session);
}

void NotebooksPanePresenterImpl::DetachNotebook(CoreSession* session) {
  // Erasing the entry destroys the sub-presenter, and its destructor ends the subscriptions.
  notebooks_.erase(session->GetId());
}

void NotebooksPanePresenterImpl::AddNotebookNodes(CoreSession* session) {
  const int code = GetNotebookColorCode(*session);
  {
    // One update covers the new node and its contents. RebuildNotebookNodes opens another inside
    // it, so the view's updates have to nest.
    ScopedUpdate<NotebooksPaneView> update(view_);
    view_->AddNotebook(session->GetId(), session->GetName(), GetUserRootSectionGroupId(),
                       GetNotebookHint(*session), GetThemedPaletteColor(code), code);
    RebuildNotebookNodes(*session, *window_, *view_);
  }
  // The expansion is stored by the notebook's own id, since a session id says nothing about the
  // notebook once it is closed and opened again. It is applied last, when there are nodes to
  // expand.
  const KestrinCore::Uuid* notebookId = session->GetEntityManager()->GetNotebookId();
  if (notebookId != nullptr && windowSession_->IsNotebookExpanded(*notebookId))
    view_->SetNotebookExpanded(session->GetId(), true);
}

// Missing options count as multi-section mode, so the pane can be shown without them.
bool NotebooksPanePresenterImpl::IsMultiSectionMode() const {
  return options_ == nullptr || !options_->GetDisableMultiSections();
}

void NotebooksPanePresenterImpl::ApplyWidthOption() {
  const int width = options_ != nullptr ? options_->GetNotebookListPaneWidth().Value() : 0;
  // A width of 0 or less counts as not set: 250 is used as it is, 0 gives the default.
  view_->SetWidth(width > 0 ? width : kDefaultNotebookListPaneWidth);
}

// The pane needs all three conditions: wanted by the window session, multi-section mode, and no
// editor mode. The view is told only about real changes.
void NotebooksPanePresenterImpl::UpdateVisibility() {
  const bool visible = windowSession_->IsPaneVisible(WindowPane::NotebookList) &&
                       IsMultiSectionMode() && !windowSession_->IsEditorModeEnabled();
  if (visible != view_->IsVisible()) view_->SetVisible(visible);
  const int size = windowSession_->GetPaneSize(WindowPane::NotebookList).Value();
  // A stored size of 0 means none. If the view reports no size, its empty optional differs from
  // every number, so the stored one is set.
  if (size != 0 && view_->GetSize() != std::optional<int>(size)) view_->SetSize(size);
}

// The ids come from nodes and views that may outlast their session, so membership is checked
// before GetById, and a session marked invalid counts as gone.
CoreSession* NotebooksPanePresenterImpl::FindValidSession(SessionId id) const {
  if (id == 0 || !openSessions_->Contains(id)) return nullptr;
  CoreSession* session = openSessions_->GetById(id);
  return session != nullptr && !session->IsInvalid() ? session : nullptr;
}

void NotebooksPanePresenterImpl::OnTogglePane() {
  window_->Execute(CommandIds::Window::ToggleNotebooksPane, nullptr);
}

void NotebooksPanePresenterImpl::OnWidthChanged(int width) {
  if (options_ != nullptr) options_->SetNotebookListPaneWidth(DIP(width));
}

// Together with OnNotebookExpanded this keeps the stored set that AddNotebookNodes reads when the
// notebook's node is next created.
void NotebooksPanePresenterImpl::OnNotebookCollapsed(SessionId id) {
  if (CoreSession* session = FindValidSession(id))
    if (const KestrinCore::Uuid* notebookId = session->GetEntityManager()->GetNotebookId())
      windowSession_->RemoveExpandedNotebook(*notebookId);
}

void NotebooksPanePresenterImpl::OnNotebookExpanded(SessionId id) {
  if (CoreSession* session = FindValidSession(id))
    if (const KestrinCore::Uuid* notebookId = session->GetEntityManager()->GetNotebookId())
      windowSession_->AddExpandedNotebook(*notebookId);
}

void NotebooksPanePresenterImpl::OnClosePane() {
  windowSession_->SetPaneVisible(WindowPane::NotebookList, false);
}

// Goes to the section that was last active in the notebook. The tree's selection is not set here;
// OnActiveViewChanged does that once the view is active.
void NotebooksPanePresenterImpl::OnNotebookSelected(SessionId id) {
  if (id == currentNotebook_) return;
  CoreSession* session = FindValidSession(id);
  if (session == nullptr) return;
  const NotebookSession* notebook = session->GetNotebookSession();
  View* target = nullptr;
  if (notebook != nullptr && !notebook->GetActiveSectionId().IsNull())
    target = window_->FindSectionView(session, notebook->GetActiveSectionId());
  // Reached if the notebook has no session data, no last section, or one without a view in this
  // window. The view found under the null section id then stands in; if there is none either, the
  // window stays as it is.
  if (target == nullptr) target = window_->FindSectionView(session, *GetNullUuid());
  if (target != nullptr) window_->ActivateView(target);
}

// Changes the order of the sessions only. The node moves when the list reports it to
// OnCoreSessionMoved, just as it does for a move made in the notebooks bar.
void NotebooksPanePresenterImpl::OnNotebookDropped(SessionId id, unsigned newIndex) {
  if (FindValidSession(id) == nullptr) return;
  const unsigned present = openSessions_->IndexOf(id);
  if (present != newIndex) openSessions_->Move(present, newIndex);
}

void NotebooksPanePresenterImpl::OnSectionSelected(int viewId) {
  if (View* view = window_->FindView(viewId)) window_->ActivateView(view);
}

void NotebooksPanePresenterImpl::OnSectionDoubleClicked(int viewId) {
  if (View* view = window_->FindView(viewId))
    view->Execute(CommandIds::View::RenameSection, nullptr);
}

void NotebooksPanePresenterImpl::OnSectionDroppedAfter(int draggedViewId, int targetViewId,
                                                       SessionId targetSessionId) {
  MoveOrCopySection(draggedViewId, targetViewId, targetSessionId, true);
}

void NotebooksPanePresenterImpl::OnSectionDroppedBefore(int draggedViewId, int targetViewId,
                                                        SessionId targetSessionId) {
  MoveOrCopySection(draggedViewId, targetViewId, targetSessionId, false);
}

bool NotebooksPanePresenterImpl::IsActiveSection(int viewId) {
  View* active = window_->GetActiveView();
  return active != nullptr && active->GetId() == viewId;
}

// Within one notebook the section is moved; between two it is copied and the source keeps its own.
// Any part that can't be found, be it a view, a session or a section, ends the call before
// anything is changed. The tree is not touched here and follows through the events.
void NotebooksPanePresenterImpl::MoveOrCopySection(int draggedViewId, int targetViewId,
                                                   SessionId targetSessionId, bool after) {
  View* dragged = window_->FindView(draggedViewId);
  View* target = window_->FindView(targetViewId);
  if (dragged == nullptr || target == nullptr) return;
  // The dragged section's own notebook, not the active view's: a drag may start on a node
  // whose view was never activated.
  CoreSession* source = FindValidSession(dragged->GetCoreSessionId());
  CoreSession* destination = FindValidSession(targetSessionId);
  if (source == nullptr || destination == nullptr) return;
  KestrinCore::Section* sourceSection =
      source->GetEntityManager()->GetSectionRepository()->Find(dragged->GetSectionId());
  KestrinCore::SectionRepository* targetSections =
      destination->GetEntityManager()->GetSectionRepository();
  KestrinCore::Section* targetSection = targetSections->Find(target->GetSectionId());
  if (sourceSection == nullptr || targetSection == nullptr) return;
  // Names the section in the undo entry of either branch.
  const QString title = ToUnicodeString(sourceSection->GetTitle());

  // The target view must belong to the same notebook too, since its section serves as the anchor
  // of the move.
  if (source == destination && target->GetCoreSessionId() == source->GetId()) {
    if (after)
      targetSections->MoveAfter(sourceSection, targetSection);
    else
      targetSections->MoveBefore(sourceSection, targetSection);
    FlushWithUndo(source, CommandIds::Pseudo::MoveSection, title);
    return;
  }
  // The first test catches a target view that does not belong to the session it was dropped on.
  // The second keeps a copy out of a notebook that can't be edited.
  if (source == destination || !destination->IsEditable()) return;

  // Without a factory the import runs with no indicator.
  std::unique_ptr<CoreImportProgressIndicator> progress = progress_ ? progress_() : nullptr;
  // Opened before the import, so that the copied section and its placing are committed together or
  // not at all.
  ScopedTransaction transaction(destination);
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Section>> copied(
      destination->GetEntityManager()->GetImportService()->ImportSection(
          source->GetEntityManager(), sourceSection->GetId(), progress.get()));
  if (!copied || !copied->IsValid()) {
    transaction.Abandon();
    // The indicator goes away before the error message comes up.
    progress.reset();
    // A missing result gives code 0, which differs from 2 and so is reported. Code 2 ends quietly,
    // with the transaction abandoned all the same.
    const int code = copied ? static_cast<int>(copied->GetErrorCode()) : 0;
    if (code != kSilentImportFailure && theApp != nullptr)
      theApp->ShowError(LoadResString(Reconst::ErrorImportCouldNotBeCompleted));
    return;
  }
  // The import does not know the drop position, so the copy is put next to the target afterwards.
  if (after)
    targetSections->MoveAfter(copied->GetValue(), targetSection);
  else
    targetSections->MoveBefore(copied->GetValue(), targetSection);
  transaction.CommitWithUndo(CommandIds::Pseudo::CopySection, title);
}

void NotebooksPanePresenterImpl::OnCoreSessionOpened(CoreSession* session) {
  AttachNotebook(session);
  AddNotebookNodes(session);
}

// The hint contains both the name and the file name, so it is renewed along with the title.
void NotebooksPanePresenterImpl::OnCoreSessionFileNameChanged(CoreSession* session) {
  view_->SetNotebookTitle(session->GetId(), session->GetName());
  view_->SetNotebookHint(session->GetId(), GetNotebookHint(*session));
}

// After a refresh anything in the notebook may differ, and no single domain events are relied on:
// colour and contents are both set again.
void NotebooksPanePresenterImpl::OnCoreSessionRefreshed(CoreSession* session) {
  const int code = GetNotebookColorCode(*session);
  view_->SetNotebookColor(session->GetId(), GetThemedPaletteColor(code), code);
  RebuildNotebookNodes(*session, *window_, *view_);
}

void NotebooksPanePresenterImpl::OnCoreSessionMoved(CoreSessionMovedArgs* args) {
  view_->MoveNotebook(args->session->GetId(), args->toIndex);
}

void NotebooksPanePresenterImpl::OnCoreSessionClosing(CoreSession* session) {
  if (session->GetId() == currentNotebook_) {
    // The neighbour has to be selected while the closing node is still in the tree, as it is found
    // from that node. The current id is cleared first, so it no longer names the closing notebook
    // during the selection.
    currentNotebook_ = 0;
    if (moveSelectionOnClose_) view_->SelectNeighbourNotebook(session->GetId());
  }
  // The sub-presenter goes while the session still exists, because its destructor reaches into it.
  DetachNotebook(session);
  view_->RemoveNotebook(session->GetId());
}

// Holds one update open over the whole close-all, so the removal of each notebook falls inside it.
// OnCloseAllFinished ends it, or the destructor if that comes first.
void NotebooksPanePresenterImpl::OnCloseAllStarting(EventArgs*) {
  // The new update begins before a pending one is released by the assignment, so the view is not
  // let go in between.
  auto batch = std::make_unique<ScopedUpdate<NotebooksPaneView>>(view_);
  pendingBatch_ = std::move(batch);
}

void NotebooksPanePresenterImpl::OnCloseAllFinished(EventArgs*) { pendingBatch_.reset(); }

void NotebooksPanePresenterImpl::OnViewCreated(View* view) {
  // A section gets its node only now that it has a view, and the rebuild puts it in its proper
  // place among the others.
  if (CoreSession* session = FindValidSession(view->GetCoreSessionId()))
    RebuildNotebookNodes(*session, *window_, *view_);
}

void NotebooksPanePresenterImpl::OnViewClosing(View* view) { view_->RemoveSection(view->GetId()); }

void NotebooksPanePresenterImpl::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* active = args.GetActiveView();
  // Without an active view the last notebook stays current and the tree keeps its selection.
  if (active == nullptr) return;
  currentNotebook_ = active->GetCoreSessionId();
  // Sections of the system group have no nodes, so the notebook's own node is selected for them.
  if (active->IsInSystemSectionGroup())
    view_->SelectNotebook(currentNotebook_);
  else
    view_->SelectSection(active->GetId());
}

void NotebooksPanePresenterImpl::OnWindowSessionChanged(WindowSession&) { UpdateVisibility(); }

void NotebooksPanePresenterImpl::OnOptionsChanged(const EventArgs&) {
  // The same event can mean a new pane width or a switch of the section mode, so both are applied
  // again.
  ApplyWidthOption();
  UpdateVisibility();
}

void NotebooksPanePresenterImpl::OnApplicationExiting(const EventArgs&) {
  // From here on OnCoreSessionClosing no longer selects a neighbour, which would otherwise
  // activate one notebook after another while all of them close.
  moveSelectionOnClose_ = false;
}

void NotebooksPanePresenterImpl::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  // Nodes were added with their colour code beside the themed colour, and the tree is not rebuilt
  // for a theme change.
  view_->RefreshColors();
}

}  // namespace Kestrin

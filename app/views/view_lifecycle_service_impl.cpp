/*
 * Keeps a main window's views in step with the sections of the open notebooks. Session events and
 * section events arrive as callbacks and end in CreateView, CloseView or RetargetViews, which work
 * through the window's view manager; the manager owns the views. CreateView joins a new view to
 * the session objects held in the stores, and CloseView marks a view in closingViews_ so that a
 * nested request for it is refused. Subscriptions to the notebooks are paired: taken on opening,
 * given back on closing or in Unregister.
 */
#include "views/view_lifecycle_service_impl.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "commands/window.h"
#include "commands/window_form.h"
#include "commands/window_form_view.h"
#include "commands/window_impl.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/session_store.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_impl.h"

namespace Kestrin {
namespace {

using KestrinCore::DomainEventKind;

// Both subscribing and unsubscribing loop over this array, which keeps them matched. A kind added
// here also needs a case in OnDomainEvent, whose default branch throws.
constexpr DomainEventKind kHeardKinds[] = {DomainEventKind::SectionAdded,
                                           DomainEventKind::SectionRemoved};

// The notebook's sections in position order, the system sections included.
std::vector<AutoUuid> SectionIds(CoreSession& session) {
  std::vector<AutoUuid> ids;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      session.GetEntityManager()->GetSectionRepository()->GetAll());
  // A null list is taken as a notebook without sections and gives an empty result.
  for (int32_t i = 0; sections && i < sections->GetCount(); ++i)
    ids.emplace_back(sections->Get(i)->GetId());
  return ids;
}

bool Contains(const std::vector<AutoUuid>& ids, const KestrinCore::Uuid& id) {
  return std::any_of(ids.begin(), ids.end(), [&](const AutoUuid& held) { return held == id; });
}

bool DisableMultiSections() {
  // Without options, several sections count as allowed.
  const Options* options = GetOptions();
  return options != nullptr && options->GetDisableMultiSections();
}

}  // namespace

// The views of notebooks that are already open are made before anyone can call AddListener, so
// OnViewCreated reaches no listener for them. The main window must already offer its view host,
// because CreateView asks for it.
ViewLifecycleServiceImpl::ViewLifecycleServiceImpl(
    OpenCoreSessions* openSessions, SessionStore<OutlineSession>* outlines,
    SessionStore<PerspectiveGroupSessionStore>* groupStores,
    SessionStore<ViewSession>* viewSessions, MainCore* mainWindow, int* viewIdCounter,
    ViewFrameParts frames)
    : openSessions_(openSessions),
      outlines_(outlines),
      groupStores_(groupStores),
      viewSessions_(viewSessions),
      mainWindow_(mainWindow),
      viewIdCounter_(viewIdCounter),
      frames_(std::move(frames)) {
  openSessions_->AddListener(this);
  registered_ = true;
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i)
    CreateViewsOfNotebook(openSessions_->GetAt(i));
  // A second loop, so that no section event of these notebooks arrives until the first loop has
  // made their views.
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i)
    ListenToNotebook(openSessions_->GetAt(i));
}

// After Disable this has nothing left to do, since registered_ is already false.
ViewLifecycleServiceImpl::~ViewLifecycleServiceImpl() { Unregister(); }

void ViewLifecycleServiceImpl::Enable() {
  enabled_ = true;
  throw NotImplementedException();
}

void ViewLifecycleServiceImpl::Disable() {
  enabled_ = false;
  // Listening ends before the views are closed, so no section event can make a new view in the
  // meantime.
  Unregister();
  if (WindowFormPresenter* presenter = RoleOf<WindowForm>(mainWindow_)->GetFormPresenter())
    presenter->Stop();
  CloseAllViews();
}

void ViewLifecycleServiceImpl::AddListener(ViewLifecycleServiceEventListener* listener) {
  listeners_.AddListener(listener);
}

void ViewLifecycleServiceImpl::RemoveListener(ViewLifecycleServiceEventListener* listener) {
  listeners_.RemoveListener(listener);
}

void ViewLifecycleServiceImpl::OnCoreSessionOpened(CoreSession* session) {
  CreateViewsOfNotebook(session);
  ListenToNotebook(session);
}

void ViewLifecycleServiceImpl::OnCoreSessionRefreshed(CoreSession* session) {
  RetargetViews(session);
}

void ViewLifecycleServiceImpl::OnCoreSessionClosing(CoreSession* session) {
  // Unsubscribed first, while the session can still hand out its entity manager.
  StopListeningToNotebook(session);
  CloseViewsOfNotebook(session);
}

void ViewLifecycleServiceImpl::OnDomainEvent(DomainEventKind kind,
                                             const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case DomainEventKind::SectionAdded:
      // An event from an entity manager that belongs to no open session is ignored.
      if (CoreSession* session = openSessions_->FindByEntityManager(args.GetEntityManager()))
        CreateView(session, args.GetEntityId());
      return;
    case DomainEventKind::SectionRemoved:
      CloseViewsOfSection(args.GetEntityId());
      return;
    default:
      throw InvalidArgumentException();
  }
}

void ViewLifecycleServiceImpl::CreateViewsOfNotebook(CoreSession* session) {
  for (const AutoUuid& sectionId : SectionIds(*session)) CreateView(session, sectionId.Get());
}

// Returns null when the window has no view manager; in that case no id is used up and no session
// object is made.
View* ViewLifecycleServiceImpl::CreateView(CoreSession* session,
                                           const KestrinCore::Uuid& sectionId) {
  ViewManager* manager = Manager();
  if (manager == nullptr) return nullptr;
  const KestrinCore::Uuid* notebookId = session->GetEntityManager()->GetNotebookId();
  const AutoUuid notebook = notebookId != nullptr ? AutoUuid(*notebookId) : AutoUuid();
  // The outline sessions are kept under the first key, the group stores and view sessions under
  // the second. A section whose view is made again asks with the same keys.
  const std::string key = MakeSessionStoreKey(notebook.Get(), sectionId);
  const std::string key2 = MakeSessionStoreKey2(notebook.Get(), sectionId);
  OutlineSession& outline = outlines_->GetOrCreate(key);
  PerspectiveGroupSessionStore& groups = groupStores_->GetOrCreate(key2);
  ViewSession& viewSession = viewSessions_->GetOrCreate(key2);
  // The counter is raised before it is read: a counter at 0 gives the first view the id 1.
  auto view = std::make_unique<ViewImpl>(
      ++*viewIdCounter_, RoleOf<WindowViewHost>(mainWindow_)->GetWindow(), mainWindow_,
      RoleOf<WindowViewHost>(mainWindow_)->GetViewEventDispatcher(), session->GetId(), sectionId,
      &outline, &groups, &viewSession, openSessions_, frames_);
  // Taken before the move, since the unique_ptr is empty once the manager has the view.
  View* made = view.get();
  manager->AddView(std::move(view));
  // Raised after AddView, so listeners find the view already in the window.
  listeners_.Raise(&ViewLifecycleServiceEventListener::OnViewCreated, made);
  return made;
}

bool ViewLifecycleServiceImpl::CloseView(View* view) {
  if (std::find(closingViews_.begin(), closingViews_.end(), view) != closingViews_.end())
    return false;
  ViewManager* manager = Manager();
  if (manager == nullptr || !manager->CanCloseView(view)) return false;
  // Marked before the listeners run: one that asks to close the same view again gets false instead
  // of a second closing.
  closingViews_.push_back(view);
  try {
    listeners_.Raise(&ViewLifecycleServiceEventListener::OnViewClosing, view);
    // HasFrame is asked first because GetFrame would make a frame for a view that was never shown.
    if (auto* withFrame = dynamic_cast<ViewExt*>(view);
        withFrame != nullptr && withFrame->HasFrame())
      withFrame->GetFrame()->CommitPendingEdits();
    // Beyond this call the view may be gone, so the pointer serves only as a value to look up.
    manager->CloseView(view);
  } catch (...) {
    // Takes the mark away, so that a closing that failed can be tried again. The position is
    // searched anew because nested closings of other views may have changed the vector.
    closingViews_.erase(std::find(closingViews_.begin(), closingViews_.end(), view));
    throw;
  }
  closingViews_.erase(std::find(closingViews_.begin(), closingViews_.end(), view));
  return true;
}

// The list is taken by value, so closing views does not disturb the loop. With One active among
// One, Two and Three, the order is Two, Three, One. An active view outside the list is left alone.
void ViewLifecycleServiceImpl::CloseViews(std::vector<View*> views) {
  ViewManager* manager = Manager();
  if (manager == nullptr) return;
  View* active = manager->GetActiveView();
  const bool activeAmong = std::find(views.begin(), views.end(), active) != views.end();
  for (View* view : views)
    if (view != active) CloseView(view);
  if (activeAmong) CloseView(active);
}

void ViewLifecycleServiceImpl::CloseViewsOfNotebook(CoreSession* session) {
  if (ViewManager* manager = Manager()) CloseViews(manager->GetViewsOfNotebook(session->GetId()));
}

void ViewLifecycleServiceImpl::CloseAllViews() {
  if (ViewManager* manager = Manager()) CloseViews(manager->GetViews());
}

void ViewLifecycleServiceImpl::CloseViewsOfSection(const KestrinCore::Uuid& sectionId) {
  ViewManager* manager = Manager();
  if (manager == nullptr) return;
  for (View* view : manager->GetViews())
    if (UuidEquals(view->GetSectionId(), sectionId)) CloseView(view);
}

void ViewLifecycleServiceImpl::RetargetViews(CoreSession* session) {
  ViewManager* manager = Manager();
  if (manager == nullptr) return;
  View* active = manager->GetActiveView();
  // An active view of another notebook is of no concern here and must not trigger the message or
  // the switch.
  if (active != nullptr && active->GetCoreSessionId() != session->GetId()) active = nullptr;
  bool activeClosed = false;
  {
    ScopedTransaction transaction(session);
    const std::vector<AutoUuid> sections = SectionIds(*session);
    for (View* view : manager->GetViewsOfNotebook(session->GetId())) {
      if (Contains(sections, view->GetSectionId())) continue;
      // Compared before CloseView, after which the view may no longer exist.
      const bool wasActive = view == active;
      // The message depends on CloseView returning true, so a view whose closing is already under
      // way does not bring it up.
      if (CloseView(view) && wasActive) {
        activeClosed = true;
        if (theApp != nullptr)
          theApp->ShowInformation(LoadResString(Reconst::SectionDeletedMessage));
      }
    }
    // The list is fetched again because the loop above may have closed some of its views.
    for (View* view : manager->GetViewsOfNotebook(session->GetId())) {
      if (std::find(closingViews_.begin(), closingViews_.end(), view) != closingViews_.end())
        continue;
      if (auto* refreshable = dynamic_cast<ViewExt*>(view)) refreshable->Refresh();
    }
    for (const AutoUuid& sectionId : sections)
      if (manager->FindSectionView(session->GetId(), sectionId.Get()) == nullptr)
        CreateView(session, sectionId.Get());
    transaction.Commit();
  }
  // The message promises another view: the notebook's last active section, else its first.
  if (activeClosed && manager->GetActiveView() == nullptr) {
    View* next = nullptr;
    if (NotebookSession* notebook = session->GetNotebookSession())
      next = manager->FindSectionView(session->GetId(), notebook->GetActiveSectionId());
    if (next == nullptr) next = manager->FindFirstViewOfNotebook(session->GetId());
    if (next != nullptr) manager->ActivateView(next);
  }
  if (DisableMultiSections())
    RoleOf<WindowViewHost>(mainWindow_)->RefreshNotebooksBar();
  else
    RoleOf<WindowViewHost>(mainWindow_)->RefreshSectionsBar();
}

void ViewLifecycleServiceImpl::ListenToNotebook(CoreSession* session) {
  KestrinCore::DomainEventManager* events = session->GetEntityManager()->GetDomainEvents();
  if (events == nullptr) return;
  for (DomainEventKind kind : kHeardKinds) events->AddListener(kind, this);
}

void ViewLifecycleServiceImpl::StopListeningToNotebook(CoreSession* session) {
  KestrinCore::DomainEventManager* events = session->GetEntityManager()->GetDomainEvents();
  if (events == nullptr) return;
  for (DomainEventKind kind : kHeardKinds) events->RemoveListener(kind, this);
}

void ViewLifecycleServiceImpl::Unregister() {
  if (!registered_) return;
  openSessions_->RemoveListener(this);
  // Covers the notebooks open now; those closed earlier were unsubscribed in OnCoreSessionClosing.
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i)
    StopListeningToNotebook(openSessions_->GetAt(i));
  registered_ = false;
}

// Looked up on each call and possibly null, which the callers check.
ViewManager* ViewLifecycleServiceImpl::Manager() const {
  return RoleOf<WindowViewHost>(mainWindow_)->GetViewManager();
}

}  // namespace Kestrin

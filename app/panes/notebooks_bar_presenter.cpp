/*
 * Keeps two views of the current notebook in step with the window: a bar of tabs and a button.
 * Both presenters register with their event sources in the constructor and leave them in reverse
 * order in the destructor. Larger changes end in a full redraw, Rebuild for the bar and Refresh
 * for the button, while a new name or colour updates just the one tab. When the active view
 * changes, currentNotebook_ takes its session id and SwitchNotebook carries the domain event
 * subscription to that session; closing that session must undo both. Tab ids are session ids, so a
 * selected tab leads straight back to its notebook.
 */
#include "panes/notebooks_bar_presenter.h"

#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "panes/notebooks_pane_presenter.h"
#include "panes/notebooks_popup.h"
#include "platform/res_string.h"
#include "sessions/view.h"

namespace Kestrin {

namespace {

// Switches which notebook's event 20 a presenter hears.
void SwitchNotebook(CoreSessionAccessor& accessor, KestrinCore::DomainEventListener* listener,
                    CoreSession* session) {
  // The old subscription has to go while the accessor still holds the old session, because the
  // event source is reached through the accessor. Clearing the session first would leave the
  // listener registered there.
  if (accessor.GetCoreSession() != nullptr) {
    accessor.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::NotebookChanged,
                                               listener);
    accessor.SetCoreSession(nullptr);
  }
  // For the same reason the new session goes in before the listener is added. A null session
  // leaves the accessor empty, which is how a closing notebook and the destructors let go.
  if (session != nullptr) {
    accessor.SetCoreSession(session);
    accessor.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::NotebookChanged,
                                            listener);
  }
}

// Id 0 stands for no notebook, and an id that is no longer open gives null as well, so GetById is
// asked only for sessions the list contains.
CoreSession* FindSession(OpenCoreSessions& sessions, SessionId id) {
  return id != 0 && sessions.Contains(id) ? sessions.GetById(id) : nullptr;
}

}  // namespace

NotebooksBarPresenterImpl::NotebooksBarPresenterImpl(ViewsBarView* bar,
                                                     OpenCoreSessions* openSessions, Window* window,
                                                     Options* options,
                                                     ApplicationEventDispatcherImpl* application)
    : bar_(bar),
      openSessions_(openSessions),
      window_(window),
      options_(options),
      application_(application) {
  // Outside single-section mode the bar keeps whatever listener it has; OnOptionsChanged takes it
  // over if the mode is turned on later. No tabs are added here: that waits for Rebuild.
  if (IsOn()) bar_->SetEventListener(this);
  openSessions_->AddListener(this);
  window_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  bar_->ApplyTheme();
}

NotebooksBarPresenterImpl::~NotebooksBarPresenterImpl() {
  SwitchCurrentNotebook(nullptr);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (options_ != nullptr) options_->RemoveListener(this);
  window_->RemoveListener(this);
  openSessions_->RemoveListener(this);
  // Another listener may have taken the bar in the meantime, and that one must stay.
  if (bar_->GetEventListener() == this) bar_->SetEventListener(nullptr);
}

bool NotebooksBarPresenterImpl::IsOn() const {
  return options_ != nullptr && options_->GetDisableMultiSections();
}

void NotebooksBarPresenterImpl::SwitchCurrentNotebook(CoreSession* session) {
  SwitchNotebook(accessor_, this, session);
}

// Fills the bar anew in the order of the open sessions, then selects the active view's tab.
// Boldness is worked out here only, and UpdateTab is not given it: a notebook with 2 root sections
// gets a bold tab, one with 1 or 0 a plain one, and a later change shows at the next rebuild.
void NotebooksBarPresenterImpl::Rebuild() {
  bar_->Clear();
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
    CoreSession* session = openSessions_->FindAt(i);
    if (session == nullptr) continue;
    const bool bold = session->GetEntityManager()->GetSectionRepository()->CountSectionsOfGroup(
                          GetUserRootSectionGroupId()) > 1;
    bar_->AddTab(static_cast<int>(session->GetId()), session->GetName(),
                 GetNotebookColorCode(*session), bold);
  }
  bar_->SetShowPlusTab(false);
  if (View* active = window_->GetActiveView())
    bar_->SelectTab(static_cast<int>(active->GetCoreSessionId()));
}

// Wraps at the start: with tabs A, B, C and A active there is no previous id, so the last one, C,
// is taken. The step then runs as if the tab had been clicked, and the bar's own selection follows
// in OnActiveViewChanged.
void NotebooksBarPresenterImpl::SelectPreviousNotebook() {
  View* active = window_->GetActiveView();
  if (active == nullptr) return;
  std::optional<unsigned> id = bar_->GetPreviousTabId(static_cast<int>(active->GetCoreSessionId()));
  if (!id) id = bar_->GetLastTabId();
  if (id) OnTabSelected(static_cast<int>(*id));
}

// Wraps at the end, from C to A. Without an active view there is no starting point, and nothing
// happens.
void NotebooksBarPresenterImpl::SelectNextNotebook() {
  View* active = window_->GetActiveView();
  if (active == nullptr) return;
  std::optional<unsigned> id = bar_->GetNextTabId(static_cast<int>(active->GetCoreSessionId()));
  if (!id) id = bar_->GetFirstTabId();
  if (id) OnTabSelected(static_cast<int>(*id));
}

void NotebooksBarPresenterImpl::OnTabSelected(int id) {
  CoreSession* session = openSessions_->GetById(static_cast<SessionId>(id));
  if (View* view = FindNotebookView(*window_, session)) window_->ActivateView(view);
}

// Move takes the index the notebook has afterwards. Dragging A from 0 to after C at 2 gives
// Move(0, 2), since taking A out shifts C down to 1. Dragging C from 2 to after A at 0 raises the
// target to 1 and gives Move(2, 1), hence A, C, B. The tabs are redrawn by OnCoreSessionMoved, in
// every bar that listens.
void NotebooksBarPresenterImpl::OnTabMovedAfter(int movedId, int targetId) {
  const unsigned from = openSessions_->IndexOf(static_cast<SessionId>(movedId));
  unsigned to = openSessions_->IndexOf(static_cast<SessionId>(targetId));
  if (from >= to) ++to;
  if (from != to) openSessions_->Move(from, to);
}

void NotebooksBarPresenterImpl::OnTabMovedBefore(int movedId, int targetId) {
  const unsigned from = openSessions_->IndexOf(static_cast<SessionId>(movedId));
  const unsigned to = openSessions_->IndexOf(static_cast<SessionId>(targetId));
  if (from != to) openSessions_->Move(from, to);
}

void NotebooksBarPresenterImpl::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                              const KestrinCore::DomainEventArgs& args) {
  // The mode is checked before the kind, so an unexpected kind raises the exception only while the
  // bar is in use.
  if (!IsOn()) return;
  if (kind != KestrinCore::DomainEventKind::NotebookChanged) throw NotImplementedException();
  if (CoreSession* session = openSessions_->FindByNotebookId(&args.GetEntityId()))
    bar_->UpdateTab(static_cast<int>(session->GetId()), session->GetName(),
                    GetNotebookColorCode(*session));
}

void NotebooksBarPresenterImpl::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  if (view == nullptr || view == args.GetPreviousView()) return;
  // The id and the subscription are kept up even while the mode is off, so both are current when
  // it is turned on. Only the tab selection depends on the mode.
  currentNotebook_ = view->GetCoreSessionId();
  SwitchCurrentNotebook(FindSession(*openSessions_, currentNotebook_));
  if (IsOn()) bar_->SelectTab(static_cast<int>(currentNotebook_));
}

void NotebooksBarPresenterImpl::OnLastViewClosed(WindowEventArgs&) {
  if (!IsOn()) return;
  bar_->SelectTab(0);
  bar_->SetShowPlusTab(false);
}

void NotebooksBarPresenterImpl::OnCoreSessionOpened(CoreSession*) {
  if (IsOn()) Rebuild();
}

void NotebooksBarPresenterImpl::OnCoreSessionFileNameChanged(CoreSession* session) {
  if (IsOn())
    bar_->UpdateTab(static_cast<int>(session->GetId()), session->GetName(),
                    GetNotebookColorCode(*session));
}

void NotebooksBarPresenterImpl::OnCoreSessionMoved(CoreSessionMovedArgs*) {
  if (IsOn()) Rebuild();
}

void NotebooksBarPresenterImpl::OnCoreSessionClosing(CoreSession* session) {
  // The subscription must end while the session still exists; afterwards the accessor would point
  // to a closed one.
  if (session->GetId() == currentNotebook_) {
    currentNotebook_ = 0;
    SwitchCurrentNotebook(nullptr);
  }
  if (IsOn()) bar_->DeleteTab(static_cast<int>(session->GetId()));
}

void NotebooksBarPresenterImpl::OnOptionsChanged(const EventArgs&) {
  if (!IsOn()) return;
  // Runs after any option change, so the bar may be this presenter's already. If the mode was just
  // turned on, Rebuild also picks up the notebooks opened while it was off.
  bar_->SetEventListener(this);
  Rebuild();
}

void NotebooksBarPresenterImpl::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  if (!IsOn()) return;
  bar_->ApplyTheme();
  Rebuild();
}

ActiveNotebookPresenter::ActiveNotebookPresenter(ActiveNotebookView* view,
                                                 OpenCoreSessions* openSessions, Window* window,
                                                 WindowSession* windowSession,
                                                 CommandExecutor executor, Options* options)
    : view_(view),
      openSessions_(openSessions),
      window_(window),
      windowSession_(windowSession),
      executor_(std::move(executor)),
      options_(options) {
  view_->SetListener(this);
  openSessions_->AddListener(this);
  window_->AddListener(this);
  windowSession_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  UpdateVisibility(*windowSession_);
}

ActiveNotebookPresenter::~ActiveNotebookPresenter() {
  SwitchCurrentNotebook(nullptr);
  if (options_ != nullptr) options_->RemoveListener(this);
  windowSession_->RemoveListener(this);
  window_->RemoveListener(this);
  openSessions_->RemoveListener(this);
  view_->SetListener(nullptr);
}

void ActiveNotebookPresenter::SwitchCurrentNotebook(CoreSession* session) {
  SwitchNotebook(accessor_, this, session);
}

// Asks the window rather than currentNotebook_, so that Refresh also finds a notebook whose view
// was active before this presenter existed.
CoreSession* ActiveNotebookPresenter::FindActiveNotebook() const {
  View* active = window_->GetActiveView();
  return active != nullptr ? FindSession(*openSessions_, active->GetCoreSessionId()) : nullptr;
}

void ActiveNotebookPresenter::Refresh() {
  CoreSession* session = FindActiveNotebook();
  view_->SetImageIndex(session != nullptr ? GetNotebookColorCode(*session) : kNoNotebookImage);
  view_->SetCaption(session != nullptr ? session->GetName()
                                       : LoadResString(Reconst::NotebooksButtonCaption));
  view_->SetHint(session != nullptr ? LoadResString(Reconst::ActiveNotebookInstruction) +
                                          QStringLiteral("\n\n") + GetNotebookHint(*session)
                                    : QString());
}

void ActiveNotebookPresenter::UpdateVisibility(WindowSession& session) {
  // Refreshed even if the button stays hidden, so that its content is current when it appears.
  Refresh();
  const bool single = options_ != nullptr && options_->GetDisableMultiSections();
  const bool visible = !(session.IsPaneVisible(WindowPane::NotebookList) || single);
  if (visible != view_->IsVisible()) view_->SetVisible(visible);
}

void ActiveNotebookPresenter::OnClick() {
  if (executor_) executor_(CommandIds::Window::SelectNotebook, nullptr);
}

void ActiveNotebookPresenter::OnDoubleClick() {
  // The button is not hidden here: the change of the window session comes back through
  // OnWindowSessionChanged and UpdateVisibility.
  windowSession_->SetPaneVisible(WindowPane::NotebookList, true);
}

void ActiveNotebookPresenter::OnCoreSessionFileNameChanged(CoreSession* session) {
  if (session->GetId() == currentNotebook_) Refresh();
}

void ActiveNotebookPresenter::OnCoreSessionRefreshed(CoreSession* session) {
  if (session->GetId() == currentNotebook_) Refresh();
}

void ActiveNotebookPresenter::OnCoreSessionClosing(CoreSession* session) {
  if (session->GetId() != currentNotebook_) return;
  currentNotebook_ = 0;
  SwitchCurrentNotebook(nullptr);
  Refresh();
}

void ActiveNotebookPresenter::OnDomainEvent(KestrinCore::DomainEventKind,
                                            const KestrinCore::DomainEventArgs&) {
  // SwitchNotebook subscribes to NotebookChanged alone, so the kind needs no check.
  Refresh();
}

void ActiveNotebookPresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  const SessionId id = view != nullptr ? view->GetCoreSessionId() : 0;
  // Moving between two views of one notebook keeps the subscription. A null view gives id 0, which
  // drops it.
  if (id != currentNotebook_) {
    currentNotebook_ = id;
    SwitchCurrentNotebook(FindSession(*openSessions_, id));
  }
  Refresh();
}

void ActiveNotebookPresenter::OnLastViewClosed(WindowEventArgs&) { Refresh(); }
void ActiveNotebookPresenter::OnDpiChanged(WindowEventArgs&) { Refresh(); }
void ActiveNotebookPresenter::OnWindowSessionChanged(WindowSession& session) {
  UpdateVisibility(session);
}
void ActiveNotebookPresenter::OnOptionsChanged(const EventArgs&) {
  UpdateVisibility(*windowSession_);
}

}  // namespace Kestrin

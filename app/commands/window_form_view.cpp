/*
 * Turns events of the window, its session, its views, the theme and the shown notebook into a
 * caption, a tray hint, the top panel's visibility and, in editor mode, a close command. The
 * presenter moves two subscriptions along with the active view: one to the view's own events, one
 * to the domain events of its notebook. Handlers recompute the caption from the current state
 * rather than patch the old one. The listeners added in the constructor are removed in the
 * destructor, so the window and the dispatchers must outlive the presenter.
 */
#include "commands/window_form_view.h"

#include <QApplication>

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/section_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"

namespace Kestrin {
namespace {

using Kind = KestrinCore::DomainEventKind;

// One list serves both subscribing and unsubscribing, so the two stay matched. A kind added here
// also needs a case in OnDomainEvent, whose default throws.
constexpr Kind kObservedKinds[] = {Kind::NoteChanged, Kind::NoteTreePositionChanged,
                                   Kind::NoteRemoved, Kind::SectionOrGroupChanged,
                                   Kind::SectionRemoved};

}  // namespace

WindowFormViewImpl::WindowFormViewImpl(QWidget* form, QWidget* topPanel,
                                       std::function<void()> refreshStyles)
    : form_(form), topPanel_(topPanel), refreshStyles_(std::move(refreshStyles)) {}

void WindowFormViewImpl::SetCaption(const QString& caption) {
  // The title bar shows the program's name for an empty caption; the window's accessible name
  // is its title, so it says the same.
  if (form_)
    form_->setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
}

// Asks whether the panel itself was hidden, not whether it is on screen: in a form not shown yet,
// isVisible() would be false even for a panel that will appear with it.
bool WindowFormViewImpl::IsTopPanelVisible() { return topPanel_ && !topPanel_->isHidden(); }

void WindowFormViewImpl::SetTopPanelVisible(bool visible) {
  if (topPanel_) topPanel_->setVisible(visible);
}

void WindowFormViewImpl::RefreshStyles() {
  if (refreshStyles_) refreshStyles_();
}

// formView and window are used unchecked and must not be null; the other pointers may be.
WindowFormPresenter::WindowFormPresenter(WindowFormView* formView, TraybarView* traybarView,
                                         CoreSessionCollection* sessions, Window* window,
                                         ViewEventDispatcher* viewEvents,
                                         WorkspaceEventDispatcher* workspaceEvents,
                                         ApplicationEventDispatcherImpl* appEvents)
    : formView_(formView),
      traybarView_(traybarView),
      sessions_(sessions),
      window_(window),
      viewEvents_(viewEvents),
      workspaceEvents_(workspaceEvents),
      appEvents_(appEvents) {
  window_->AddListener(this);
  if (workspaceEvents_ != nullptr) workspaceEvents_->AddListener(this);
  if (WindowSession* session = window_->GetWindowSession()) session->AddListener(this);
  if (appEvents_ != nullptr) appEvents_->AddListener(this);
  // No view is observed yet, so the first caption is empty, or just the mark and a space in editor
  // mode.
  UpdateCaption();
  UpdateEditorMode();
}

WindowFormPresenter::~WindowFormPresenter() {
  ObserveView(nullptr);
  // After Stop this returns at once, which leaves nothing behind because Stop has already dropped
  // the subscription.
  ObserveCoreSession(0);
  if (appEvents_ != nullptr) appEvents_->RemoveListener(this);
  if (workspaceEvents_ != nullptr) workspaceEvents_->RemoveListener(this);
  if (WindowSession* session = window_->GetWindowSession()) session->RemoveListener(this);
  window_->RemoveListener(this);
}

void WindowFormPresenter::OnRevisionGroupRedone(const GroupRevisionEventArgs& args) {
  for (View* view : window_->GetViews())
    if (view->GetCoreSessionId() != args.sessionId) view->Redo(args.groupId);
}

void WindowFormPresenter::OnRevisionGroupUndone(const GroupRevisionEventArgs& args) {
  for (View* view : window_->GetViews())
    if (view->GetCoreSessionId() != args.sessionId) view->Undo(args.groupId);
}

void WindowFormPresenter::Stop() {
  // Must come before the flag is set: once stopped, ObserveCoreSession returns without
  // unsubscribing.
  ObserveCoreSession(0);
  stopped_ = true;
}

void WindowFormPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  if (!stopped_) formView_->RefreshStyles();
}

void WindowFormPresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  // Both subscriptions move before the caption is composed, since UpdateCaption reads the observed
  // view.
  ObserveView(args.GetActiveView());
  ObserveCoreSession(args.GetActiveView() != nullptr ? args.GetActiveView()->GetCoreSessionId()
                                                     : 0);
  UpdateCaption();
}

void WindowFormPresenter::OnLastViewClosed(WindowEventArgs&) {
  ObserveView(nullptr);
  ObserveCoreSession(0);
  UpdateCaption();
  UpdateEditorMode();
}

// Editor mode affects caption and panel; the visibility of the notebooks pane affects the
// caption's text.
void WindowFormPresenter::OnWindowSessionChanged(WindowSession&) {
  UpdateCaption();
  UpdateEditorMode();
}

void WindowFormPresenter::OnActiveNoteChanged(ActiveNoteChangedArgs&) { UpdateCaption(); }

void WindowFormPresenter::OnNoteSelectionChanged(ViewEventArgs&) { UpdateCaption(); }

// The event arrives while the view still exists, so letting go here keeps observedView_ from
// pointing at a destroyed view.
void WindowFormPresenter::OnViewRemoving(ViewEventArgs& args) {
  if (args.GetView() != observedView_) return;
  ObserveView(nullptr);
  ObserveCoreSession(0);
  UpdateCaption();
}

void WindowFormPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                        const KestrinCore::DomainEventArgs& args) {
  // Without an observed view there is nothing to compare with, and the kind is not even looked at.
  if (observedView_ == nullptr) return;
  const KestrinCore::Uuid& id = args.GetEntityId();
  KestrinCore::EntityManager* manager =
      accessor_.GetCoreSession() != nullptr ? accessor_.GetEntityManager() : nullptr;
  switch (kind) {
    case Kind::NoteChanged:
      if (UuidEquals(id, observedView_->GetShownNoteId())) UpdateCaption();
      break;
    case Kind::NoteTreePositionChanged:
      // A move within the notebook raises this kind too, so the note service is asked whether the
      // note is now deleted.
      if (UuidEquals(id, observedView_->GetShownNoteId()) && manager != nullptr &&
          manager->GetNoteService()->IsNoteDeleted(id))
        CloseWindow();
      break;
    case Kind::NoteRemoved:
      if (UuidEquals(id, observedView_->GetShownNoteId())) CloseWindow();
      break;
    case Kind::SectionOrGroupChanged:
      if (!UuidEquals(id, observedView_->GetSectionId())) break;
      // The caption comes first because outside editor mode CloseWindow does nothing and the
      // window goes on showing the section under its new name.
      UpdateCaption();
      if (manager != nullptr && manager->GetSectionService()->IsSectionDeleted(id)) CloseWindow();
      break;
    case Kind::SectionRemoved:
      if (UuidEquals(id, observedView_->GetSectionId())) CloseWindow();
      break;
    default:
      throw InvalidArgumentException();
  }
}

// Null just drops the old view. Passing the same view again removes and re-adds the listener, so
// it is not subscribed twice.
void WindowFormPresenter::ObserveView(View* view) {
  if (observedView_ != nullptr && viewEvents_ != nullptr)
    viewEvents_->RemoveSourceListener(observedView_, this);
  observedView_ = view;
  if (observedView_ != nullptr && viewEvents_ != nullptr)
    viewEvents_->AddSourceListener(observedView_, this);
}

void WindowFormPresenter::ObserveCoreSession(SessionId id) {
  // Two views of one notebook share the subscription: going from session 7 to 7 changes nothing,
  // from 7 to 8 drops the listeners of 7 and adds those of 8.
  if (stopped_ || id == observedSessionId_) return;
  observedSessionId_ = id;
  if (accessor_.GetCoreSession() != nullptr) {
    if (KestrinCore::EntityManager* manager = accessor_.GetEntityManager())
      for (Kind kind : kObservedKinds) manager->GetDomainEvents()->RemoveListener(kind, this);
    accessor_.SetCoreSession(nullptr);
  }
  if (id == 0 || sessions_ == nullptr) return;
  accessor_.SetCoreSession(sessions_->Get(id));
  if (KestrinCore::EntityManager* manager = accessor_.GetEntityManager())
    for (Kind kind : kObservedKinds) manager->GetDomainEvents()->AddListener(kind, this);
}

void WindowFormPresenter::UpdateCaption() {
  WindowSession* session = window_->GetWindowSession();
  QString caption;
  if (observedView_ != nullptr)
    caption = observedView_->ComposeCaption(session != nullptr &&
                                            session->IsPaneVisible(WindowPane::NotebookList));
  // With "Work" this gives the mark, a space and "Work". Without a view it gives the mark and a
  // space, which is not empty, so the title bar does not fall back to the program's name.
  if (session != nullptr && session->IsEditorModeEnabled())
    caption = QString(QChar(kEditorModeMark)) + u' ' + caption;
  formView_->SetCaption(caption);
  // The tray gets the caption as composed: when it is empty the hint is empty too, while the title
  // bar shows the program's name.
  if (traybarView_ != nullptr) traybarView_->SetHint(caption);
}

void WindowFormPresenter::UpdateEditorMode() {
  WindowSession* session = window_->GetWindowSession();
  // A window without a session counts as a normal one and shows its panel.
  const bool visible = session == nullptr || !session->IsEditorModeEnabled();
  if (formView_->IsTopPanelVisible() != visible) formView_->SetTopPanelVisible(visible);
}

// Only an editor-mode window closes with what it shows.
void WindowFormPresenter::CloseWindow() {
  WindowSession* session = window_->GetWindowSession();
  if (session == nullptr || !session->IsEditorModeEnabled()) return;
  CommandArgs args;
  // Goes through the window's command lookup, so the command registered in the window decides how
  // it closes.
  window_->Execute(CommandIds::Window::CloseWindow, &args);
}

}  // namespace Kestrin

/*
 * Owns a main window's views, switches between them and finds who runs a command. The view manager
 * announces closing and activation through the dispatchers at fixed points around the change, so a
 * listener can rely on what is still alive or already active. The window looks a command up in its
 * own bucket, then in the active attributes list, the focused text editor and the active view.
 * Closing destroys a view, so listeners that keep a pointer to it must drop it on OnViewRemoving.
 */
#include "commands/window_impl.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <algorithm>

#include "base/exceptions.h"
#include "commands/window_focus.h"
#include "commands/window_form.h"
#include "commands/window_popups.h"
#include "commands/window_roles.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "sessions/notebook_session.h"
#include "startup/form_visibility_manager.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

constexpr std::string_view kViewFamilyPrefix = "View.";

// Searching backwards from position 0 can match at the start alone: "View.X" passes,
// "Window.View.X" does not.
bool IsViewCommand(const std::string& id) { return id.rfind(kViewFamilyPrefix, 0) == 0; }

// Puts a variable back to its value when the scope ends.
class RestoreOnExit {
 public:
  // Takes the value at construction, so the guard has to be built before the variable is changed.
  RestoreOnExit(View*& variable) : variable_(variable), saved_(variable) {}
  ~RestoreOnExit() { variable_ = saved_; }

 private:
  View*& variable_;
  View* saved_;
};

// The window's open modal dialog, the most recently shown one that it (or one of its dialogs)
// owns.
QWidget* FindLastActivePopup(QWidget* form) {
  QWidget* modal = QApplication::activeModalWidget();
  // Walks up the owners, so a dialog opened from another dialog of this form is found as well.
  for (QWidget* owner = modal != nullptr ? modal->parentWidget() : nullptr; owner != nullptr;
       owner = owner->parentWidget()) {
    if (owner->window() == form) return modal;
  }
  // The active modal dialog is missing or belongs to another window: look through the visible
  // modal windows for those owned by this form and keep the last match.
  QWidget* popup = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || !top->isModal() || top == form) continue;
    for (QWidget* owner = top->parentWidget(); owner != nullptr; owner = owner->parentWidget())
      if (owner->window() == form) popup = top;
  }
  return popup;
}

}  // namespace

ViewManagerImpl::ViewManagerImpl(WindowViewHost* host, QWidget* clientPanel, Window* window,
                                 WindowEventDispatcher* dispatcher)
    : host_(host), clientPanel_(clientPanel), window_(window), dispatcher_(dispatcher) {}

ViewManagerImpl::~ViewManagerImpl() = default;

// A fresh list of borrowed pointers, so a caller may close views while looping over it.
std::vector<View*> ViewManagerImpl::GetViews() {
  std::vector<View*> views;
  for (const auto& view : views_) views.push_back(view.get());
  return views;
}

std::vector<View*> ViewManagerImpl::GetViewsOfNotebook(SessionId sessionId) {
  std::vector<View*> views;
  for (const auto& view : views_)
    if (view->GetCoreSessionId() == sessionId) views.push_back(view.get());
  return views;
}

View* ViewManagerImpl::FindView(int viewId) {
  for (const auto& view : views_)
    if (view->GetId() == viewId) return view.get();
  return nullptr;
}

View* ViewManagerImpl::FindFirstViewOfNotebook(SessionId sessionId) {
  for (const auto& view : views_)
    if (view->GetCoreSessionId() == sessionId) return view.get();
  return nullptr;
}

// With several views of one section the one added first is found.
View* ViewManagerImpl::FindSectionView(SessionId sessionId, const KestrinCore::Uuid& sectionId) {
  for (const auto& view : views_)
    if (view->GetCoreSessionId() == sessionId && UuidEquals(view->GetSectionId(), sectionId))
      return view.get();
  return nullptr;
}

// Takes ownership but neither activates nor announces the view; the caller activates it
// afterwards. Null raises InvalidArgumentException.
void ViewManagerImpl::AddView(std::unique_ptr<View> view) {
  if (!view) throw InvalidArgumentException();
  views_.push_back(std::move(view));
}

// The pointer is compared, not dereferenced, so one whose view is already gone just gives false. A
// view in the middle of closing gives false too.
bool ViewManagerImpl::CanCloseView(View* view) {
  const bool held = std::any_of(views_.begin(), views_.end(),
                                [view](const auto& held) { return held.get() == view; });
  const bool closing =
      std::find(closingViews_.begin(), closingViews_.end(), view) != closingViews_.end();
  return held && !closing;
}

void ViewManagerImpl::CloseView(View* view) {
  if (!CanCloseView(view)) return;
  // Marked before the listeners run, so one that closes the same view again from OnViewRemoving is
  // turned away.
  closingViews_.push_back(view);
  if (ViewEventDispatcher* viewEvents = host_->GetViewEventDispatcher()) {
    ViewEventArgs args(view);
    // Listeners hear of the removal while the view still exists and, if it was active, is still
    // the active one.
    viewEvents->Dispatch(view, &ViewEventListener::OnViewRemoving, args);
  }
  closingViews_.erase(std::find(closingViews_.begin(), closingViews_.end(), view));
  // No other view takes over here; until someone activates one, the window has no active view.
  if (activeView_ == view) activeView_ = nullptr;
  // Looked up after the dispatch, because a listener may have added or closed other views and
  // shifted the positions.
  const auto held = std::find_if(views_.begin(), views_.end(),
                                 [view](const auto& candidate) { return candidate.get() == view; });
  if (held != views_.end()) views_.erase(held);  // destroys the view
  if (views_.empty()) {
    // Editor mode ends before the event, so listeners of OnLastViewClosed already see a normal
    // window.
    if (WindowSession* session = host_->GetWindowSession()) session->SetEditorModeEnabled(false);
    WindowEventArgs args(window_);
    dispatcher_->Dispatch(window_, &WindowEventListener::OnLastViewClosed, args);
  }
}

void ViewManagerImpl::ActivateView(View* view) {
  // A view on its way to being active is skipped as well, which stops a listener from activating
  // it a second time from within the events below.
  if (view == nullptr || view == activeView_ || view == activatingView_ || view->IsCreatingFrame())
    return;
  // Keeps nested activations apart: if a listener activates B while A is being activated, the
  // variable is B during the inner call, A after it and null at the end.
  RestoreOnExit restore(activatingView_);
  activatingView_ = view;

  View* previous = activeView_;
  ActiveViewWillChangeArgs willChange(window_, previous, view);
  // Sent before anything changes: the old frame is still shown and the old view still active.
  dispatcher_->Dispatch(window_, &WindowEventListener::OnActiveViewWillChange, willChange);
  {
    // Painting waits until the old frame is hidden and the new one shown.
    std::unique_ptr<ScopedAppUpdate> held;
    if (clientPanel_ != nullptr && clientPanel_->isVisible())
      held = std::make_unique<ScopedAppUpdate>(clientPanel_);
    if (previous != nullptr && previous->GetFrameCore() != nullptr)
      previous->GetFrameCore()->SetVisible(false);
    ViewFrameCore* frame = view->GetFrameCore();
    if (frame != nullptr) {
      frame->SetVisible(true);
      WindowSession* session = host_->GetWindowSession();
      // A window without a session counts as a normal one, so its list mode is reapplied.
      if (session == nullptr || !session->IsEditorModeEnabled()) frame->ReapplyListMode();
    }
    // Set inside the block, so the view is already active when painting resumes.
    activeView_ = view;
  }
  // The notebook remembers the section as its active one, except when it lies in a system section
  // group.
  if (!view->IsInSystemSectionGroup() && view->GetFrameCore() != nullptr) {
    CoreSession* core = view->GetCoreSession();
    if (NotebookSession* notebook = core != nullptr ? core->GetNotebookSession() : nullptr)
      notebook->SetActiveSectionId(view->GetFrameCore()->GetSectionId());
  }
  ActiveViewChangedArgs changed(window_, view, previous);
  // Comes last, so listeners that ask the window find the new view active and the frames already
  // switched.
  dispatcher_->Dispatch(window_, &WindowEventListener::OnActiveViewChanged, changed);
}

// The form, focus and popup roles are used without null checks, so the main core has to supply
// them. The view manager receives this window before it is fully built and merely stores the
// pointer.
WindowImpl::WindowImpl(int id, MainCore* mainCore, QWidget* clientPanel,
                       WindowEventDispatcher* dispatcher, ActiveWindowSource activeWindow)
    : id_(id),
      form_(RoleOf<WindowForm>(mainCore)),
      focus_(RoleOf<WindowFocus>(mainCore)),
      popups_(RoleOf<WindowPopups>(mainCore)),
      dispatcher_(dispatcher),
      activeWindow_(std::move(activeWindow)),
      viewManager_(std::make_unique<ViewManagerImpl>(RoleOf<WindowViewHost>(mainCore), clientPanel,
                                                     this, dispatcher)) {
  dispatcher_->AddSource(this);
}

// The window stops being an event source before its members go; views still held are then
// destroyed without closing events.
WindowImpl::~WindowImpl() { dispatcher_->RemoveSource(this); }

bool WindowImpl::Execute(const std::string& id, CommandArgs* args) {
  // A command in the bucket ends the search, whatever it does when run.
  if (Command* command = bucket_.Find(id)) {
    command->Execute(id, args);
    return true;
  }
  if (CommandContainer* attributes = focus_->GetActiveAttributesContainer())
    if (attributes->Execute(id, args)) return true;
  if (CommandContainer* editor = focus_->GetFocusedTextEditorContainer())
    if (editor->Execute(id, args)) return true;
  View* view = GetActiveView();
  if (view == nullptr) return false;
  // While input is suspended View.* commands are refused; other commands still reach the view.
  if (IsViewCommand(id) && focus_->IsViewInputSuspended()) return false;
  return view->Execute(id, args);
}

// Asks in the same order as Execute, moving on while the state is unknown, but does not check for
// suspended input.
CommandState WindowImpl::GetState(const std::string& id, CommandArgs* args) {
  if (Command* command = bucket_.Find(id)) return MakeCommandState(*command, args);
  for (CommandContainer* container :
       {focus_->GetActiveAttributesContainer(), focus_->GetFocusedTextEditorContainer()}) {
    if (container == nullptr) continue;
    CommandState state = container->GetState(id, args);
    if (state.IsKnown()) return state;
  }
  View* view = GetActiveView();
  return view != nullptr ? view->GetState(id, args) : DefaultCommandState();
}

void WindowImpl::AddListener(WindowEventListener* listener) {
  dispatcher_->AddSourceListener(this, listener);
}

void WindowImpl::RemoveListener(WindowEventListener* listener) {
  dispatcher_->RemoveSourceListener(this, listener);
}

bool WindowImpl::IsActive() {
  // The cast makes both sides pointers to the same base type. Without an activeWindow source the
  // answer is false.
  return activeWindow_ && activeWindow_() == static_cast<CommandContainer*>(this);
}

void WindowImpl::Activate() {
  // Showing comes first: it restores a minimised form, and BringToFront leaves an invisible one
  // alone.
  Show();
  BringToFront();
}

bool WindowImpl::IsMinimized() {
  QWidget* form = form_->GetForm();
  return form != nullptr && form->isMinimized();
}

void WindowImpl::Minimize() {
  // Pending edits are committed and popup editors hidden before the window goes, even when there
  // is no visibility manager to minimise it.
  if (View* view = GetActiveView())
    if (ViewFrameCore* frame = view->GetFrameCore()) frame->CommitPendingEdits();
  popups_->HidePopupEditors();
  if (FormVisibilityManager* visibility = form_->GetVisibilityManager()) visibility->Minimize();
}

void WindowImpl::Show() { form_->Show(); }

void WindowImpl::BringToFront() {
  QWidget* form = form_->GetForm();
  if (form == nullptr) return;
  // An open modal dialog blocks its form, so the dialog is raised in the form's place.
  QWidget* target = FindLastActivePopup(form);
  if (target == nullptr) target = form;
  if (!target->isVisible() || !target->isEnabled()) return;
  target->raise();
  target->activateWindow();
}

WindowSession* WindowImpl::GetWindowSession() { return form_->GetWindowSession(); }

View* WindowImpl::GetActiveView() { return viewManager_->GetActiveView(); }

std::vector<View*> WindowImpl::GetViews() { return viewManager_->GetViews(); }

std::vector<View*> WindowImpl::GetViewsOfActiveNotebook() {
  View* active = GetActiveView();
  // No active view is an error here, not an empty list, so callers must check for one first.
  if (active == nullptr) throw InvalidOperationException();
  return viewManager_->GetViewsOfNotebook(active->GetCoreSessionId());
}

View* WindowImpl::FindSectionView(CoreSession* session, const KestrinCore::Uuid& sectionId) {
  if (session == nullptr) return nullptr;
  // A null section id stands for the notebook as a whole and finds its first view.
  if (sectionId.IsNull()) return viewManager_->FindFirstViewOfNotebook(session->GetId());
  return viewManager_->FindSectionView(session->GetId(), sectionId);
}

View* WindowImpl::FindView(int viewId) { return viewManager_->FindView(viewId); }

void WindowImpl::ActivateView(View* view) { viewManager_->ActivateView(view); }

}  // namespace Kestrin

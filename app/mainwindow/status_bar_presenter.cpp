/*
 * Turns events from the application, options, window, session and views into calls on the bar's
 * view. View events pass a guard first, as a rule that the bar is visible and the event comes from
 * the active view, and then end in ShowNotePosition(), which writes the position and the
 * perspective together. Visibility is worked out separately, from the option and the editor mode.
 * The constructor subscribes to all sources and the destructor unsubscribes, so these objects have
 * to outlive the presenter.
 */
#include "mainwindow/status_bar_presenter.h"

#include "api/perspective.h"
#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "sessions/note_list.h"
#include "sessions/view_event_args.h"

namespace Kestrin {
namespace {

// The first pictures of the bar's list are not perspective pictures.
constexpr int kPerspectiveImageOffset = 4;
// The perspective lists mark the section's default perspective the same way.
const QString kDefaultPerspectiveMarker = QStringLiteral("\u2605");

}  // namespace

StatusBarPresenter::StatusBarPresenter(StatusBarView* view, Window* window,
                                       EventDispatcher<ApplicationEventListener>* applicationEvents,
                                       EventDispatcher<ViewEventListener>* viewEvents,
                                       Options& options, ViewEditableCheck editable)
    : view_(view),
      window_(window),
      applicationEvents_(applicationEvents),
      viewEvents_(viewEvents),
      options_(options),
      editable_(std::move(editable)) {
  view_->SetListener(this);
  if (applicationEvents_ != nullptr) applicationEvents_->AddListener(this);
  // The cast picks one of the several listener bases of this class.
  window_->AddListener(static_cast<WindowEventListener*>(this));
  window_->GetWindowSession()->AddListener(this);
  viewEvents_->AddListener(this);
  options_.AddListener(this);
  Clear();
  view_->SetVisible(options_.GetShowStatusBar());
}

// Undoes the constructor in reverse order. Clear() still writes to the view, even when an exit has
// detached it before, so the view has to accept that.
StatusBarPresenter::~StatusBarPresenter() {
  Clear();
  options_.RemoveListener(this);
  viewEvents_->RemoveListener(this);
  window_->GetWindowSession()->RemoveListener(this);
  window_->RemoveListener(static_cast<WindowEventListener*>(this));
  if (applicationEvents_ != nullptr) applicationEvents_->RemoveListener(this);
  view_->SetListener(nullptr);
}

QString StatusBarPresenter::GetBackupHint() {
  return LoadResString(Reconst::StatusBarBackupInProgressHint);
}

// The command runs on this presenter's own window, so a click toggles the pane there whichever
// window is active.
void StatusBarPresenter::OnLogPanelClicked() {
  CommandArgs none;
  window_->Execute(CommandIds::Window::ToggleMessageLogPane, &none);
}

QString StatusBarPresenter::GetLogHint() {
  return LoadResString(Reconst::StatusBarPendingMessagesHint);
}

// After a view was removed the bar stays empty until the next OnActiveViewChanged(), even if the
// window still names an active view.
void StatusBarPresenter::Refresh() {
  View* active = window_->GetActiveView();
  if (!viewSeen_ || active == nullptr) {
    Clear();
    return;
  }
  ShowFocusedNotePosition(active->GetActiveNoteList());
}

void StatusBarPresenter::Clear() {
  view_->ClearNotePosition();
  view_->ClearNoteCount();
  view_->ClearNotePositionText();
  // An image of -1 means no picture.
  view_->SetPerspective(QString(), -1);
}

void StatusBarPresenter::UpdateVisibility() {
  // Late option or session events must not bring the bar back during the exit.
  if (terminating_) return;
  view_->SetVisible(options_.GetShowStatusBar() &&
                    !window_->GetWindowSession()->IsEditorModeEnabled());
}

// Views are compared by id, and a null on either side counts as not active.
bool StatusBarPresenter::IsActive(View* view) {
  View* active = window_->GetActiveView();
  return active != nullptr && view != nullptr && view->GetId() == active->GetId();
}

void StatusBarPresenter::ShowFocusedNotePosition(NoteList* list) {
  // Without a list the bar keeps what it shows; it is not cleared.
  if (list == nullptr) return;
  ShowNotePosition(list, list->GetSelectedNotePosition());
}

void StatusBarPresenter::ShowNotePosition(NoteList* list, const NotePositionInfo& position) {
  view_->HideProgressPanel();
  QString text;
  // No siblings means there is no focused note to place, and the text stays empty.
  if (position.GetSiblingCount() != 0) {
    // Level and index count from zero and are shown from one: level 0, index 1, 5 siblings and 3
    // children read as level 1, 2 of 5, 3 children. A flat list has no use for level and children.
    if (list->IsOutline()) {
      text = FormatText(LoadResString(Reconst::StatusBarTreeNoteInfo),
                        {static_cast<long long>(position.GetLevel() + 1),
                         static_cast<long long>(position.GetIndex() + 1),
                         static_cast<long long>(position.GetSiblingCount()),
                         static_cast<long long>(position.GetChildCount())});
    } else {
      text = FormatText(LoadResString(Reconst::StatusBarListNoteInfo),
                        {static_cast<long long>(position.GetIndex() + 1),
                         static_cast<long long>(position.GetSiblingCount())});
    }
  }
  view_->SetNotePosition(text);

  View* view = list->GetView();
  KestrinCore::Perspective* perspective = view != nullptr ? view->GetActivePerspective() : nullptr;
  int image = -1;
  // The picture appears only while the ShowPerspectives option is off. An icon index of 2 then
  // becomes picture 6.
  if (!options_.GetShowPerspectives() && perspective != nullptr)
    image = perspective->GetIconIndex() + kPerspectiveImageOffset;
  view_->SetPerspective(GetPerspectiveText(view, perspective), image);
}

QString StatusBarPresenter::GetPerspectiveText(View* view, KestrinCore::Perspective* perspective) {
  if (view == nullptr || perspective == nullptr) return QString();
  const bool editable = editable_ ? editable_(view) : true;
  // With the option on, the title is left out and the panel speaks up only for a read-only
  // perspective.
  if (options_.GetShowPerspectives())
    return editable ? QString() : LoadResString(Reconst::StatusBarReadOnlyPerspective);
  QString text = ToUnicodeString(perspective->GetTitle());
  // The marker belongs to the title, so it goes before the read-only suffix.
  if (view->GetDefaultPerspectiveId() == perspective->GetId()) text += kDefaultPerspectiveMarker;
  if (!editable) text += LoadResString(Reconst::StatusBarReadOnlySuffix);
  return text;
}

void StatusBarPresenter::OnApplicationExiting(const EventArgs&) {
  // Set before Detach(), so that a visibility update set off by it already returns early.
  terminating_ = true;
  view_->Detach();
}

void StatusBarPresenter::OnActiveBackupsChanged(
    const ApplicationActiveBackupsChangedEventArgs& args) {
  view_->SetBackupRunning(args.count != 0);
}

void StatusBarPresenter::OnNewLogMessages(const ApplicationNewLogMessagesEventArgs& args) {
  view_->SetLogCount(static_cast<unsigned>(args.count));
}

void StatusBarPresenter::OnOptionsChanged(const EventArgs&) { UpdateVisibility(); }

void StatusBarPresenter::OnWindowSessionChanged(WindowSession&) { UpdateVisibility(); }

void StatusBarPresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  // Noted before the guards, so that Refresh() works later even if the view became active while
  // the bar was hidden.
  viewSeen_ = true;
  if (!view_->IsVisible() || args.GetActiveView() == nullptr) return;
  NoteList* list = args.GetActiveView()->GetActiveNoteList();
  if (list == nullptr) return;
  view_->SetNoteCount(list->GetNoteCount());
  ShowFocusedNotePosition(list);
}

// The position comes from the event and not from the list, whose own selection may say something
// else.
void StatusBarPresenter::OnActiveNoteChanged(ActiveNoteChangedArgs& args) {
  if (!view_->IsVisible() || !IsActive(args.GetView())) return;
  if (NoteList* list = args.GetView()->GetActiveNoteList())
    ShowNotePosition(list, args.GetNotePosition());
}

void StatusBarPresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) {
  // A perspective switch is shown whichever view made it.
  if (!view_->IsVisible() || args.GetView() == nullptr) return;
  ShowFocusedNotePosition(args.GetView()->GetActiveNoteList());
}

void StatusBarPresenter::OnHoistChanged(ViewEventArgs& args) {
  if (!view_->IsVisible() || !IsActive(args.GetView())) return;
  ShowFocusedNotePosition(args.GetView()->GetActiveNoteList());
}

void StatusBarPresenter::OnNoteSelectionChanged(ViewEventArgs& args) { OnHoistChanged(args); }

void StatusBarPresenter::OnNoteCountChanged(NoteListNoteCountChangedArgs& args) {
  if (!view_->IsVisible() || !IsActive(args.GetView())) return;
  // The count also comes from the event. IsActive() has already ruled out a null active view, so
  // the next line can use it unchecked.
  view_->SetNoteCount(args.GetNodeCount());
  ShowFocusedNotePosition(window_->GetActiveView()->GetActiveNoteList());
}

void StatusBarPresenter::OnViewRemoving(ViewEventArgs&) {
  Clear();
  // Keeps Refresh() from filling the bar again until a view becomes active.
  viewSeen_ = false;
}

}  // namespace Kestrin

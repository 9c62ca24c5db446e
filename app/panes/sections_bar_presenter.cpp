/*
 * Keeps a bar of tabs in step with the active view of a window. A view change either selects
 * another tab or, when the notebook or section group differs, moves the domain-event registration
 * to the new notebook and rebuilds the bar. User actions go the other way: they activate views,
 * run commands or change the section repository, and the bar follows from the events these raise.
 * Handlers that touch the bar first check the mode, which is read from the options at each call,
 * while the shown notebook is tracked in both modes.
 */
#include "panes/sections_bar_presenter.h"

#include <utility>

#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"

namespace Kestrin {

namespace {

using Kind = KestrinCore::DomainEventKind;
// Each kind listed here needs a case in OnDomainEvent, whose default branch throws.
constexpr Kind kSectionEventKinds[] = {Kind::SectionsSorted, Kind::SectionOrGroupChanged,
                                       Kind::SectionMoved};

using SectionList = KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>>;

// Compares the group ids alone; the caller checks separately that the view belongs to the shown
// notebook.
bool IsInSameGroup(View& a, View& b) {
  return UuidEquals(a.GetSectionGroupId().Get(), b.GetSectionGroupId().Get());
}

// Null once the view's notebook is closed.
CoreSession* FindSession(View& view) {
  try {
    return view.GetCoreSession();
  } catch (const NotFoundException&) {
    return nullptr;
  }
}

}  // namespace

SectionsBarPresenterImpl::SectionsBarPresenterImpl(ViewsBarView* bar,
                                                   CoreSessionCollection* sessions, Window* window,
                                                   ViewLifecycleService* lifecycle,
                                                   CommandExecutor executor, Options* options,
                                                   ApplicationEventDispatcherImpl* application)
    : bar_(bar),
      sessions_(sessions),
      window_(window),
      lifecycle_(lifecycle),
      executor_(std::move(executor)),
      options_(options),
      application_(application) {
  // No notebook is shown yet: the tabs come with the first change of the active view or a later
  // Refresh.
  if (IsOn()) bar_->SetEventListener(this);
  sessions_->AddListener(this);
  window_->AddListener(this);
  if (lifecycle_ != nullptr) lifecycle_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  bar_->ApplyTheme();
}

SectionsBarPresenterImpl::~SectionsBarPresenterImpl() {
  // Goes first, because it takes this object off the domain events of the shown notebook through
  // the accessor.
  ShowSession(nullptr);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (options_ != nullptr) options_->RemoveListener(this);
  if (lifecycle_ != nullptr) lifecycle_->RemoveListener(this);
  window_->RemoveListener(this);
  sessions_->RemoveListener(this);
  // Another listener may have taken the bar in the meantime; that one is left in place.
  if (bar_->GetEventListener() == this) bar_->SetEventListener(nullptr);
}

// Without options the bar counts as on.
bool SectionsBarPresenterImpl::IsOn() const {
  return options_ == nullptr || !options_->GetDisableMultiSections();
}

// The domain-event registration always follows the shown notebook.
void SectionsBarPresenterImpl::ShowSession(CoreSession* session) {
  // The old registration has to go before the accessor is switched, since GetDomainEvents is
  // reached through the accessor and would then belong to the new notebook.
  if (accessor_.GetCoreSession() != nullptr)
    for (Kind kind : kSectionEventKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
  accessor_.SetCoreSession(session);
  // Zero stands for no notebook.
  shownSession_ = session != nullptr ? session->GetId() : 0;
  if (session != nullptr)
    for (Kind kind : kSectionEventKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
}

void SectionsBarPresenterImpl::Refresh() {
  // The notebooks bar owns the bar in single-section mode.
  if (!IsOn()) return;
  // Cleared before the checks, so that a missing notebook or active view leaves an empty bar and
  // no stale tabs.
  bar_->Clear();
  CoreSession* session = accessor_.GetCoreSession();
  View* active = window_->GetActiveView();
  if (session == nullptr || active == nullptr) return;
  const SectionList sections(
      accessor_.GetSectionRepository()->GetSectionsOfGroup(active->GetSectionGroupId().Get()));
  for (int32_t i = 0; sections && i < sections->GetCount(); ++i) {
    const KestrinCore::Section* section = sections->Get(i);
    View* view = window_->FindSectionView(session, section->GetId());
    // Sections without an open view get no tab, and neither does a view that belongs to another
    // notebook. With sections A, B and C and no view for B, the bar holds A and C.
    if (view == nullptr || view->GetCoreSessionId() != shownSession_) continue;
    bar_->AddTab(view->GetId(), ToUnicodeString(section->GetTitle()), section->GetColorCode(),
                 false);
  }
  bar_->SelectTab(active->GetId());
  UpdatePlusTab();
}

// A new section needs an editable notebook and an ordinary group, so the plus tab is hidden for
// templates and deleted items, and also when no view is active.
void SectionsBarPresenterImpl::UpdatePlusTab() {
  View* active = window_->GetActiveView();
  bar_->SetShowPlusTab(active != nullptr && active->IsNotebookEditable() &&
                       !active->IsInTemplatesSectionGroup() &&
                       !active->IsInDeletedItemsSectionGroup());
}

void SectionsBarPresenterImpl::UpdateTabDragging() {
  View* active = window_->GetActiveView();
  if (active != nullptr && active->IsNotebookEditable()) {
    bar_->EnableTabDragging();
  } else {
    bar_->DisableTabDragging();
  }
}

// An empty id, as from a bar without tabs, does nothing.
void SectionsBarPresenterImpl::ActivateTab(std::optional<unsigned> viewId) {
  if (viewId) OnTabSelected(static_cast<int>(*viewId));
}

void SectionsBarPresenterImpl::ActivatePreviousTab() {
  View* active = window_->GetActiveView();
  if (active == nullptr) return;
  std::optional<unsigned> id = bar_->GetPreviousTabId(active->GetId());
  // Wraps round: from the first of three tabs the previous one is the third.
  if (!id) id = bar_->GetLastTabId();
  ActivateTab(id);
}

void SectionsBarPresenterImpl::ActivateNextTab() {
  View* active = window_->GetActiveView();
  if (active == nullptr) return;
  std::optional<unsigned> id = bar_->GetNextTabId(active->GetId());
  if (!id) id = bar_->GetFirstTabId();
  ActivateTab(id);
}

// Changes the window, not the bar; the tab is selected when the window reports the new active
// view. An id whose view is gone is ignored.
void SectionsBarPresenterImpl::OnTabSelected(int viewId) {
  if (View* view = window_->FindView(viewId)) window_->ActivateView(view);
}

void SectionsBarPresenterImpl::OnTabDoubleClicked(int viewId) {
  View* active = window_->GetActiveView();
  if (active != nullptr && active->GetId() == viewId) {
    CommandArgs args;
    if (executor_) executor_(CommandIds::View::RenameSection, &args);
    return;
  }
  // The rename waits for the view to become active.
  pendingRename_ = viewId;
}

// Turns both view ids into sections of the shown notebook, places one beside the other and
// flushes. The bar is not touched here.
void SectionsBarPresenterImpl::MoveTab(int movedId, int targetId, bool after) {
  View* moved = window_->FindView(movedId);
  View* target = window_->FindView(targetId);
  if (moved == nullptr || target == nullptr || accessor_.GetCoreSession() == nullptr) return;
  KestrinCore::SectionRepository* repository = accessor_.GetSectionRepository();
  KestrinCore::Section* movedSection = repository->Find(moved->GetSectionId());
  KestrinCore::Section* targetSection = repository->Find(target->GetSectionId());
  // One of them is gone: nothing to place.
  if (movedSection == nullptr || targetSection == nullptr) return;
  if (after) {
    repository->MoveAfter(movedSection, targetSection);
  } else {
    repository->MoveBefore(movedSection, targetSection);
  }
  // The title of the moved section becomes the name of the undo step.
  FlushWithUndo(accessor_.GetCoreSession(), CommandIds::Pseudo::MoveSection,
                ToUnicodeString(movedSection->GetTitle()));
}

void SectionsBarPresenterImpl::OnTabMovedAfter(int movedId, int targetId) {
  MoveTab(movedId, targetId, true);
}

void SectionsBarPresenterImpl::OnTabMovedBefore(int movedId, int targetId) {
  MoveTab(movedId, targetId, false);
}

void SectionsBarPresenterImpl::OnPlusClicked() {
  CommandArgs args;
  if (executor_) executor_(CommandIds::View::NewSection, &args);
}

void SectionsBarPresenterImpl::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                             const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case Kind::SectionsSorted:
    case Kind::SectionMoved:
      // A new order affects the whole bar, so it is rebuilt, whereas a changed title or colour
      // updates a single tab.
      if (IsOn()) Refresh();
      break;
    case Kind::SectionOrGroupChanged: {
      // Needed because the registration also exists in single-section mode.
      if (!IsOn()) break;
      KestrinCore::Section* section = accessor_.GetSectionRepository()->Find(args.GetEntityId());
      // The id may not name a section, for instance when a group changed.
      if (section == nullptr) break;
      // A section without a view in this window has no tab to update.
      if (View* view = window_->FindSectionView(accessor_.GetCoreSession(), section->GetId());
          view != nullptr && UuidEquals(view->GetSectionId(), section->GetId()))
        bar_->UpdateTab(view->GetId(), ToUnicodeString(section->GetTitle()),
                        section->GetColorCode());
      break;
    }
    default:
      throw NotImplementedException();
  }
}

void SectionsBarPresenterImpl::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  View* previous = args.GetPreviousView();
  if (view == previous || view == nullptr) return;
  const bool on = IsOn();
  // Within one group of the shown notebook the tabs stay valid and a new selection is enough. A
  // zero id means the notebook was dropped, which forces the full path even for views of the same
  // group.
  if (on && view->GetCoreSessionId() == shownSession_ && shownSession_ != 0 &&
      previous != nullptr && IsInSameGroup(*view, *previous)) {
    bar_->SelectTab(view->GetId());
  } else {
    // Runs in both modes, so the notebook is already known when the bar is switched on later.
    ShowSession(FindSession(*view));
    if (on) {
      Refresh();
      UpdateTabDragging();
    }
  }
  // Taken and cleared whichever view became active. If the rename waits for view 7 and view 5 is
  // activated, it is dropped and does not start when 7 is activated later.
  const int pending = std::exchange(pendingRename_, 0);
  if (on && pending != 0 && pending == view->GetId()) {
    CommandArgs commandArgs;
    if (executor_) executor_(CommandIds::View::RenameSection, &commandArgs);
  }
}

void SectionsBarPresenterImpl::OnLastViewClosed(WindowEventArgs&) {
  if (!IsOn()) return;
  bar_->SelectTab(0);
  bar_->SetShowPlusTab(false);
}

void SectionsBarPresenterImpl::OnViewCreated(View*) {
  if (IsOn()) Refresh();
}

// The neighbour is looked up and activated while the closing tab is still in the bar, because its
// position is what defines the neighbour. The previous tab is preferred: with A, B and C, closing
// B activates A, and closing A activates B. A lone tab has no neighbour, so no other view is
// activated.
void SectionsBarPresenterImpl::OnViewClosing(View* view) {
  if (!IsOn() || view == nullptr) return;
  if (view == window_->GetActiveView()) {
    std::optional<unsigned> neighbour = bar_->GetPreviousTabId(view->GetId());
    if (!neighbour) neighbour = bar_->GetNextTabId(view->GetId());
    ActivateTab(neighbour);
  }
  bar_->DeleteTab(view->GetId());
}

void SectionsBarPresenterImpl::OnCoreSessionRemoving(CoreSession* session) {
  // Ends the registration while the notebook is still there; other notebooks leave it unchanged.
  if (session != nullptr && session->GetId() == shownSession_) ShowSession(nullptr);
}

void SectionsBarPresenterImpl::OnOptionsChanged(const EventArgs&) {
  if (!IsOn()) return;
  // The options may just have switched this mode on, in which case the bar still has another
  // listener or none.
  bar_->SetEventListener(this);
  Refresh();
}

void SectionsBarPresenterImpl::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  if (!IsOn()) return;
  bar_->ApplyTheme();
  Refresh();
}

}  // namespace Kestrin

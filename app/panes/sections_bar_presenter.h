// The sections bar of a main window: while "DisableMultiSections" is off, the bar of views holds
// one tab per open view of the active view's section group, in the group's stored order, with
// the section's title and colour. A click activates the tab's view, a double click renames its
// section, a drag moves the section before or after another (one undo step "Pseudo.MoveSection";
// the bar is rebuilt from domain event 37) and the plus tab makes a new section. With
// "DisableMultiSections" on the presenter is not the bar's listener and leaves the bar alone,
// but still follows the shown notebook. It hears domain events 33, 36 and 37 of the shown
// notebook only; any other kind raises NotImplementedException.
#pragma once

#include "api/domain_events.h"
#include "commands/sections_bar.h"
#include "commands/view_lifecycle_service.h"
#include "commands/window.h"
#include "panes/command_executor.h"
#include "sessions/core_session_accessor.h"
#include "sessions/core_session_collection.h"
#include "settings/options.h"
#include "startup/application_events.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {

class SectionsBarPresenterImpl final : public SectionsBarPresenter,
                                       public ViewsBarViewEventListener,
                                       public KestrinCore::DomainEventListener,
                                       public WindowEventListener,
                                       public ViewLifecycleServiceEventListener,
                                       public CoreSessionCollectionEventListener,
                                       public OptionsEventListener,
                                       public ApplicationEventListener {
 public:
  // Nothing is owned; the life-cycle service, the options and the application's events may be
  // null.
  SectionsBarPresenterImpl(ViewsBarView* bar, CoreSessionCollection* sessions, Window* window,
                           ViewLifecycleService* lifecycle, CommandExecutor executor,
                           Options* options, ApplicationEventDispatcherImpl* application);
  ~SectionsBarPresenterImpl() override;
  SectionsBarPresenterImpl(const SectionsBarPresenterImpl&) = delete;
  SectionsBarPresenterImpl& operator=(const SectionsBarPresenterImpl&) = delete;

  void Refresh() override;
  void ActivatePreviousTab() override;
  void ActivateNextTab() override;
  SessionId GetShownSessionId() const { return shownSession_; }

  void OnTabSelected(int viewId) override;
  void OnTabDoubleClicked(int viewId) override;
  void OnTabMovedAfter(int movedId, int targetId) override;
  void OnTabMovedBefore(int movedId, int targetId) override;
  void OnPlusClicked() override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnLastViewClosed(WindowEventArgs& args) override;
  void OnViewCreated(View* view) override;
  void OnViewClosing(View* view) override;
  void OnCoreSessionRemoving(CoreSession* session) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  bool IsOn() const;
  void ShowSession(CoreSession* session);
  void MoveTab(int movedId, int targetId, bool after);
  void UpdatePlusTab();
  void UpdateTabDragging();
  void ActivateTab(std::optional<unsigned> viewId);

  CoreSessionAccessor accessor_;
  ViewsBarView* bar_;
  CoreSessionCollection* sessions_;
  Window* window_;
  ViewLifecycleService* lifecycle_;
  CommandExecutor executor_;
  Options* options_;
  ApplicationEventDispatcherImpl* application_;
  SessionId shownSession_ = 0;
  int pendingRename_ = 0;
};

}  // namespace Kestrin

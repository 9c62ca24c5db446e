// The view life-cycle service of one main window. It listens to the open-notebook list and to
// the section-added and section-removed events of every open notebook (kinds 35 and 38; any
// other kind handed to it raises InvalidArgumentException). View ids come from the program's
// counter, so they grow across windows and are never reused. Closing is guarded: a view is
// closed once even when closing is asked again while it runs, and a notebook's active view is
// closed last.
#pragma once

#include <vector>

#include "api/domain_events.h"
#include "commands/view_lifecycle_service.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "sessions/window_session_stores.h"

namespace Kestrin {

class MainCore;

class ViewImpl;
class ViewManager;

class ViewLifecycleServiceImpl final : public ViewLifecycleService,
                                       public OpenCoreSessionsEventListener,
                                       public KestrinCore::DomainEventListener {
 public:
  // Everything is borrowed: the stores and the counter outlive the service. Makes the views of
  // the notebooks already open, in the user's order, and starts listening. Every view it makes
  // gets its frame through frames.
  ViewLifecycleServiceImpl(OpenCoreSessions* openSessions, SessionStore<OutlineSession>* outlines,
                           SessionStore<PerspectiveGroupSessionStore>* groupStores,
                           SessionStore<ViewSession>* viewSessions, MainCore* mainWindow,
                           int* viewIdCounter, ViewFrameParts frames);
  // Stops listening; closes no view.
  ~ViewLifecycleServiceImpl() override;
  ViewLifecycleServiceImpl(const ViewLifecycleServiceImpl&) = delete;
  ViewLifecycleServiceImpl& operator=(const ViewLifecycleServiceImpl&) = delete;

  bool IsEnabled() const override { return enabled_; }
  void Enable() override;
  void Disable() override;
  void AddListener(ViewLifecycleServiceEventListener* listener) override;
  void RemoveListener(ViewLifecycleServiceEventListener* listener) override;

  void OnCoreSessionOpened(CoreSession* session) override;
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

  // A new view of the section, added to the window; listeners hear OnViewCreated.
  View* CreateView(CoreSession* session, const KestrinCore::Uuid& sectionId);
  // False for a view that is closing already or that the window does not hold.
  bool CloseView(View* view);
  void CloseViewsOfNotebook(CoreSession* session);
  void CloseAllViews();
  void CloseViewsOfSection(const KestrinCore::Uuid& sectionId);
  // After a refresh or reconnection: closes the views of sections that are gone (telling the
  // user once when the active one went), refreshes the others, makes views of new sections and
  // rebuilds the bar of views.
  void RetargetViews(CoreSession* session);

 private:
  void CreateViewsOfNotebook(CoreSession* session);
  void CloseViews(std::vector<View*> views);
  void ListenToNotebook(CoreSession* session);
  void StopListeningToNotebook(CoreSession* session);
  void Unregister();
  ViewManager* Manager() const;

  bool enabled_ = true;
  bool registered_ = false;
  OpenCoreSessions* openSessions_;
  SessionStore<OutlineSession>* outlines_;
  SessionStore<PerspectiveGroupSessionStore>* groupStores_;
  SessionStore<ViewSession>* viewSessions_;
  MainCore* mainWindow_;
  EventDispatcherImpl<ViewLifecycleServiceEventListener> listeners_;
  int* viewIdCounter_;
  ViewFrameParts frames_;
  std::vector<View*> closingViews_;
};

}  // namespace Kestrin

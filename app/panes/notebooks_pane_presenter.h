// The notebooks pane of a main window: the open notebooks in the user's order and, under each,
// the sections of its user root group (only those the window has a view of) and its section
// groups, recursively; the built-in trash and templates never appear. Selecting a node activates
// its view (a notebook's last active section, else its first view); dragging reorders notebooks
// and sections, and a section dropped on a section of another notebook is copied there with its
// notes as one undo step. One sub-presenter per open notebook follows that notebook's domain
// events 20, 33, 36 and 37 (any other kind raises InvalidArgumentException). UI thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "api/domain_events.h"
#include "api/import_service.h"
#include "base/scoped_update.h"
#include "commands/notebooks_navigation.h"
#include "commands/progress_indicators.h"
#include "commands/view_lifecycle_service.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "sessions/open_core_sessions.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

// The width the pane has before the user sizes it, in DIP.
inline constexpr int kDefaultNotebookListPaneWidth = 185;

// Makes the progress shown while a section is copied into another notebook.
using ImportProgressFactory = std::function<std::unique_ptr<CoreImportProgressIndicator>()>;

// The colour code of the notebook entity (16 without one).
int GetNotebookColorCode(CoreSession& session);
// The notebook's title, a line feed and its file.
QString GetNotebookHint(CoreSession& session);

class NotebooksPaneSubPresenter final : public KestrinCore::DomainEventListener {
 public:
  NotebooksPaneSubPresenter(NotebooksPaneView* view, Window* window, CoreSession* session);
  ~NotebooksPaneSubPresenter();
  NotebooksPaneSubPresenter(const NotebooksPaneSubPresenter&) = delete;
  NotebooksPaneSubPresenter& operator=(const NotebooksPaneSubPresenter&) = delete;

  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  NotebooksPaneView* view_;
  Window* window_;
  CoreSession* session_;
};

// Empties the notebook's node and adds its groups and the sections the window has views of,
// keeping the node's expanded state and the selection of the window's active view.
void RebuildNotebookNodes(CoreSession& session, Window& window, NotebooksPaneView& view);

class NotebooksPanePresenterImpl final : public NotebooksPanePresenter,
                                         public NotebooksPaneViewEventListener,
                                         public OpenCoreSessionsEventListener,
                                         public ViewLifecycleServiceEventListener,
                                         public WindowEventListener,
                                         public WindowSessionEventListener,
                                         public OptionsEventListener,
                                         public ApplicationEventListener {
 public:
  // Nothing is owned; the options, the service and the application's events may be null.
  NotebooksPanePresenterImpl(NotebooksPaneView* view, OpenCoreSessions* openSessions,
                             Window* window, WindowSession* windowSession,
                             ViewLifecycleService* lifecycle, ImportProgressFactory progress,
                             Options* options, ApplicationEventDispatcherImpl* application);
  ~NotebooksPanePresenterImpl() override;
  NotebooksPanePresenterImpl(const NotebooksPanePresenterImpl&) = delete;
  NotebooksPanePresenterImpl& operator=(const NotebooksPanePresenterImpl&) = delete;

  // NotebooksPaneViewEventListener.
  void OnTogglePane() override;
  void OnWidthChanged(int width) override;
  void OnNotebookCollapsed(SessionId id) override;
  void OnNotebookExpanded(SessionId id) override;
  void OnClosePane() override;
  void OnNotebookSelected(SessionId id) override;
  void OnNotebookDropped(SessionId id, unsigned newIndex) override;
  void OnSectionSelected(int viewId) override;
  void OnSectionDoubleClicked(int viewId) override;
  void OnSectionDroppedAfter(int draggedViewId, int targetViewId,
                             SessionId targetSessionId) override;
  void OnSectionDroppedBefore(int draggedViewId, int targetViewId,
                              SessionId targetSessionId) override;
  bool IsActiveSection(int viewId) override;

  // OpenCoreSessionsEventListener.
  void OnCoreSessionOpened(CoreSession* session) override;
  void OnCoreSessionFileNameChanged(CoreSession* session) override;
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionMoved(CoreSessionMovedArgs* args) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  void OnCloseAllStarting(EventArgs* args) override;
  void OnCloseAllFinished(EventArgs* args) override;

  // ViewLifecycleServiceEventListener.
  void OnViewCreated(View* view) override;
  void OnViewClosing(View* view) override;

  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnApplicationExiting(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

  SessionId GetCurrentNotebookId() const { return currentNotebook_; }

 private:
  void AttachNotebook(CoreSession* session);
  void DetachNotebook(CoreSession* session);
  void AddNotebookNodes(CoreSession* session);
  void ApplyWidthOption();
  void UpdateVisibility();
  bool IsMultiSectionMode() const;
  CoreSession* FindValidSession(SessionId id) const;
  void MoveOrCopySection(int draggedViewId, int targetViewId, SessionId targetSessionId,
                         bool after);

  NotebooksPaneView* view_;
  OpenCoreSessions* openSessions_;
  Window* window_;
  WindowSession* windowSession_;
  ViewLifecycleService* lifecycle_;
  ImportProgressFactory progress_;
  Options* options_;
  ApplicationEventDispatcherImpl* application_;
  std::map<SessionId, std::unique_ptr<NotebooksPaneSubPresenter>> notebooks_;
  SessionId currentNotebook_ = 0;
  bool moveSelectionOnClose_ = true;
  std::unique_ptr<ScopedUpdate<NotebooksPaneView>> pendingBatch_;
};

}  // namespace Kestrin

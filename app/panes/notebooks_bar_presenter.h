// The two small presenters that show a main window's notebook without the notebooks pane. The
// notebooks bar fills the bar of views with one tab per open notebook while "DisableMultiSections"
// is on (bold when the notebook's user root group holds more than one section, no plus tab) and
// leaves the bar alone otherwise. The active-notebook presenter drives the notebook button: its
// picture, caption and hint follow the active view's notebook; it shows only while the pane is
// hidden and single-section mode is off. Each hears domain event 20 of its current notebook only;
// the bar raises NotImplementedException for any other kind.
#pragma once

#include <functional>
#include <string>

#include "api/domain_events.h"
#include "base/command_args.h"
#include "commands/notebooks_navigation.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "mainwindow/main_window_views.h"
#include "panes/command_executor.h"
#include "sessions/core_session_accessor.h"
#include "sessions/open_core_sessions.h"
#include "settings/options.h"
#include "startup/application_events.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {

// The picture of the button without a notebook: the colourless one.
inline constexpr int kNoNotebookImage = 16;

class NotebooksBarPresenterImpl final : public NotebooksBarPresenter,
                                        public ViewsBarViewEventListener,
                                        public KestrinCore::DomainEventListener,
                                        public WindowEventListener,
                                        public OpenCoreSessionsEventListener,
                                        public OptionsEventListener,
                                        public ApplicationEventListener {
 public:
  // Nothing is owned; the options and the application's events may be null.
  NotebooksBarPresenterImpl(ViewsBarView* bar, OpenCoreSessions* openSessions, Window* window,
                            Options* options, ApplicationEventDispatcherImpl* application);
  ~NotebooksBarPresenterImpl() override;
  NotebooksBarPresenterImpl(const NotebooksBarPresenterImpl&) = delete;
  NotebooksBarPresenterImpl& operator=(const NotebooksBarPresenterImpl&) = delete;

  void Rebuild() override;
  void SelectPreviousNotebook() override;
  void SelectNextNotebook() override;

  void OnTabSelected(int id) override;
  void OnTabMovedAfter(int movedId, int targetId) override;
  void OnTabMovedBefore(int movedId, int targetId) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnLastViewClosed(WindowEventArgs& args) override;
  void OnCoreSessionOpened(CoreSession* session) override;
  void OnCoreSessionFileNameChanged(CoreSession* session) override;
  void OnCoreSessionMoved(CoreSessionMovedArgs* args) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  bool IsOn() const;
  void SwitchCurrentNotebook(CoreSession* session);

  CoreSessionAccessor accessor_;
  ViewsBarView* bar_;
  OpenCoreSessions* openSessions_;
  Window* window_;
  Options* options_;
  ApplicationEventDispatcherImpl* application_;
  SessionId currentNotebook_ = 0;
};

class ActiveNotebookPresenter final : public ActiveNotebookViewEventListener,
                                      public OpenCoreSessionsEventListener,
                                      public KestrinCore::DomainEventListener,
                                      public WindowEventListener,
                                      public WindowSessionEventListener,
                                      public OptionsEventListener {
 public:
  ActiveNotebookPresenter(ActiveNotebookView* view, OpenCoreSessions* openSessions, Window* window,
                          WindowSession* windowSession, CommandExecutor executor, Options* options);
  ~ActiveNotebookPresenter();
  ActiveNotebookPresenter(const ActiveNotebookPresenter&) = delete;
  ActiveNotebookPresenter& operator=(const ActiveNotebookPresenter&) = delete;

  void Refresh();
  void UpdateVisibility(WindowSession& session);

  void OnClick() override;
  void OnDoubleClick() override;
  void OnCoreSessionFileNameChanged(CoreSession* session) override;
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnLastViewClosed(WindowEventArgs& args) override;
  void OnDpiChanged(WindowEventArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnOptionsChanged(const EventArgs& args) override;

 private:
  CoreSession* FindActiveNotebook() const;
  void SwitchCurrentNotebook(CoreSession* session);

  CoreSessionAccessor accessor_;
  ActiveNotebookView* view_;
  OpenCoreSessions* openSessions_;
  Window* window_;
  WindowSession* windowSession_;
  CommandExecutor executor_;
  Options* options_;
  SessionId currentNotebook_ = 0;
};

}  // namespace Kestrin

// The window form presenter keeps a main window's caption, its tray tool tip and its top panel in
// step with the window's active view and editor mode; in editor mode the window closes itself
// when the note or section it shows is deleted. The form view is the thin adapter through which
// the presenter touches the form.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "api/domain_events.h"
#include "commands/shared_main_core.h"
#include "commands/traybar_view.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "sessions/core_session_accessor.h"
#include "sessions/core_session_collection.h"
#include "sessions/view.h"
#include "startup/application_events.h"

namespace Kestrin {

class WindowFormView {
 public:
  virtual ~WindowFormView() = default;
  virtual void SetCaption(const QString& caption) = 0;
  virtual bool IsTopPanelVisible() = 0;
  virtual void SetTopPanelVisible(bool visible) = 0;
  // Re-applies the shared content and pane styles.
  virtual void RefreshStyles() = 0;
};

class WindowFormViewImpl final : public WindowFormView {
 public:
  WindowFormViewImpl(QWidget* form, QWidget* topPanel, std::function<void()> refreshStyles);
  // The window title only: the application's display name would be appended to every title.
  void SetCaption(const QString& caption) override;
  bool IsTopPanelVisible() override;
  void SetTopPanelVisible(bool visible) override;
  void RefreshStyles() override;

 private:
  QPointer<QWidget> form_;
  QPointer<QWidget> topPanel_;
  std::function<void()> refreshStyles_;
};

// The caption's mark of editor mode, followed by one space.
inline constexpr char16_t kEditorModeMark = u'\u2922';

class WindowFormPresenter final : public ApplicationEventListener,
                                  public WindowEventListener,
                                  public WindowSessionEventListener,
                                  public KestrinCore::DomainEventListener,
                                  public ViewEventListener,
                                  public WorkspaceEventListener {
 public:
  // The workspace events may be null (no hidden application object).
  WindowFormPresenter(WindowFormView* formView, TraybarView* traybarView,
                      CoreSessionCollection* sessions, Window* window,
                      ViewEventDispatcher* viewEvents, WorkspaceEventDispatcher* workspaceEvents,
                      ApplicationEventDispatcherImpl* appEvents);
  ~WindowFormPresenter() override;
  WindowFormPresenter(const WindowFormPresenter&) = delete;
  WindowFormPresenter& operator=(const WindowFormPresenter&) = delete;

  // Drops the notebook subscription for good; the theme no longer restyles the form.
  void Stop();

  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnLastViewClosed(WindowEventArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnViewRemoving(ViewEventArgs& args) override;
  // The views of the other notebooks take their part of the group back or bring it back.
  void OnRevisionGroupRedone(const GroupRevisionEventArgs& args) override;
  void OnRevisionGroupUndone(const GroupRevisionEventArgs& args) override;
  // Kinds 13, 14, 19 (notes) and 36, 38 (sections) of the observed notebook; any other kind
  // raises InvalidArgumentException.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  void ObserveView(View* view);
  void ObserveCoreSession(SessionId id);
  void UpdateCaption();
  void UpdateEditorMode();
  void CloseWindow();

  CoreSessionAccessor accessor_;
  WindowFormView* formView_;
  TraybarView* traybarView_;
  CoreSessionCollection* sessions_;
  Window* window_;
  ViewEventDispatcher* viewEvents_;
  WorkspaceEventDispatcher* workspaceEvents_;
  ApplicationEventDispatcherImpl* appEvents_;
  View* observedView_ = nullptr;
  SessionId observedSessionId_ = 0;
  bool stopped_ = false;
};

}  // namespace Kestrin

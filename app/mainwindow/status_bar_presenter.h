// What a main window's status bar shows: the focused note's place in the active view's list, the
// number of notes in the perspective, the perspective with its picture and read-only state,
// running backups and new log messages, and whether the bar shows at all ("ShowStatusBar" on and
// the window not in editor mode). It talks to the bar through its view only and learns of
// changes from the application, the options, its window, the window's session and the window's
// views. Made and freed with the window. UI thread only.
#pragma once

#include <QString>
#include <functional>

#include "commands/window.h"
#include "commands/window_session.h"
#include "mainwindow/main_window_views.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

class NoteList;
class NotePositionInfo;

// Whether the view's notes may be changed in its perspective; the views layer adds its check to
// the main windows' parts. Without one every view counts as editable.
using ViewEditableCheck = std::function<bool(View*)>;

class StatusBarPresenter final : public StatusBarEventListener,
                                 public ApplicationEventListener,
                                 public OptionsEventListener,
                                 public WindowEventListener,
                                 public WindowSessionEventListener,
                                 public ViewEventListener {
 public:
  // Nothing is owned; applicationEvents may be null (no application object).
  StatusBarPresenter(StatusBarView* view, Window* window,
                     EventDispatcher<ApplicationEventListener>* applicationEvents,
                     EventDispatcher<ViewEventListener>* viewEvents, Options& options,
                     ViewEditableCheck editable = {});
  ~StatusBarPresenter() override;
  StatusBarPresenter(const StatusBarPresenter&) = delete;
  StatusBarPresenter& operator=(const StatusBarPresenter&) = delete;

  // StatusBarEventListener.
  QString GetBackupHint() override;
  void OnLogPanelClicked() override;
  QString GetLogHint() override;

  // Shows the active view's focused note again; clears the bar while no view was seen.
  void Refresh();

  // ApplicationEventListener.
  void OnApplicationExiting(const EventArgs& args) override;
  void OnActiveBackupsChanged(const ApplicationActiveBackupsChangedEventArgs& args) override;
  void OnNewLogMessages(const ApplicationNewLogMessagesEventArgs& args) override;
  // OptionsEventListener (the application's own options event is the same news).
  void OnOptionsChanged(const EventArgs& args) override;
  // WindowEventListener.
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  // WindowSessionEventListener.
  void OnWindowSessionChanged(WindowSession& session) override;
  // ViewEventListener.
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnHoistChanged(ViewEventArgs& args) override;
  void OnNoteCountChanged(NoteListNoteCountChangedArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnViewRemoving(ViewEventArgs& args) override;

 private:
  void Clear();
  void UpdateVisibility();
  bool IsActive(View* view);
  void ShowNotePosition(NoteList* list, const NotePositionInfo& position);
  void ShowFocusedNotePosition(NoteList* list);
  QString GetPerspectiveText(View* view, KestrinCore::Perspective* perspective);

  StatusBarView* view_;
  Window* window_;
  EventDispatcher<ApplicationEventListener>* applicationEvents_;
  EventDispatcher<ViewEventListener>* viewEvents_;
  Options& options_;
  ViewEditableCheck editable_;
  bool viewSeen_ = false;
  bool terminating_ = false;
};

}  // namespace Kestrin

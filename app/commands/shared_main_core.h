// The interface through which the rest of the program reaches the hidden application object:
// which main window is active, what to do with it, and the objects that exist once per process.
// The hidden application object implements it and is the one object of the process reached
// without being handed over, as the Qt application object is: it registers itself while it is
// constructed and leaves when it is destroyed, so GetSharedMainCore() is null outside that span
// and code that may run there tests it. A test's stand-in registers the same way. UI thread only.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "api/uuid.h"
#include "base/event_dispatcher.h"
#include "commands/window.h"
#include "sessions/core_session.h"

class QWidget;

namespace Kestrin {

class AppAnalyticsClient;
class ApplicationSession;
class CommandBucket;
class CoreSession;
class MainCore;
class MainFormCollection;
class NotebookSession;
class WindowToolbars;
class ShortcutManager;
class NoteEditorUpdateEventArgs;
template <class T>
class SessionStore;
class TraybarView;

using NotebookSessionStore = SessionStore<NotebookSession>;

class ChildNotesSortedEventArgs : public EventArgs {
 public:
  // The raiser keeps the ids alive while the event is raised.
  ChildNotesSortedEventArgs(CoreSession* session, const KestrinCore::Uuid& sectionId,
                            const KestrinCore::Uuid& noteId)
      : session(session), sectionId(sectionId), noteId(noteId) {}
  CoreSession* session;
  const KestrinCore::Uuid& sectionId;
  const KestrinCore::Uuid& noteId;
};

// A revision group spans notebooks: an undo or redo in one notebook tells the others, which
// then take back or bring back their own part of the group.
class GroupRevisionEventArgs : public EventArgs {
 public:
  GroupRevisionEventArgs(const KestrinCore::Uuid& groupId, SessionId sessionId)
      : groupId(groupId), sessionId(sessionId) {}
  // Alive while the event is raised.
  const KestrinCore::Uuid& groupId;
  // The notebook where the step was taken.
  SessionId sessionId;
};

class WorkspaceEventListener {
 public:
  virtual ~WorkspaceEventListener() = default;
  virtual void OnChildNotesSorted(const ChildNotesSortedEventArgs& /*args*/) {}
  virtual void OnRevisionGroupRedone(const GroupRevisionEventArgs& /*args*/) {}
  virtual void OnRevisionGroupUndone(const GroupRevisionEventArgs& /*args*/) {}
  // A view frame stored the text its note editor sent.
  virtual void OnNoteEditorUpdate(const NoteEditorUpdateEventArgs& /*args*/) {}
};

using WorkspaceEventDispatcher = EventDispatcherImpl<WorkspaceEventListener>;

// What a main window's action list offers as the defaults of its commands.
struct ActionDefault {
  QString id;
  QString caption;
  int imageIndex = -1;
};

class SharedMainCore {
 public:
  SharedMainCore(const SharedMainCore&) = delete;
  SharedMainCore& operator=(const SharedMainCore&) = delete;
  virtual ~SharedMainCore();
  // The program has the desktop's active window.
  virtual bool IsApplicationForeground() const = 0;
  virtual bool IsActiveWindowMinimized() const = 0;
  // Minimised and hidden.
  virtual bool IsActiveWindowInTray() const = 0;
  // The active window's open modal dialog, else the window itself, when visible and enabled.
  virtual void BringActiveWindowToFront() = 0;
  virtual void MinimizeActiveWindow() = 0;
  virtual void ShowActiveWindow() = 0;
  // The object that takes the program's private events.
  virtual QObject* GetForm() = 0;
  // The most recently activated main window of the collection; null when there is none.
  virtual MainCore* GetActiveMainForm() const = 0;
  // The window of due reminders; null while there is none.
  virtual QWidget* GetReminderWindow() const { return nullptr; }
  MainCore* GetActiveMainCore() const { return GetActiveMainForm(); }
  // What the commands of the active main window are run through: its window's container, else
  // the window itself when it is one; null without an active main window.
  virtual CommandContainer* GetActiveCommandContainer() const;
  virtual QString GetSkinName() const = 0;
  virtual void SetSkinName(const QString& name) = 0;
  // Gives every other main window the toolbar layout of the source window.
  virtual void SynchronizeToolbarLayout(WindowToolbars* source) = 0;
  // Only the first call of the process records anything; the first value of an id stays.
  virtual void CollectActionDefaults(const std::vector<ActionDefault>& actions) = 0;
  // Empty when not recorded.
  virtual QString GetDefaultCaption(const QString& id) const = 0;
  // -1 when not recorded.
  virtual int GetDefaultImageIndex(const QString& id) const = 0;
  virtual ApplicationSession* GetApplicationSession() = 0;
  virtual NotebookSessionStore* GetNotebookSessions() = 0;
  // The application's own commands, which answer before any window's; null while there are
  // none.
  virtual CommandBucket* GetCommandBucket() = 0;
  virtual ShortcutManager* GetShortcutManager() = 0;
  // Where the usage events of commands and other actions go; null while there is none.
  virtual AppAnalyticsClient* GetAnalyticsClient() = 0;
  virtual WorkspaceEventDispatcher* GetWorkspaceEventDispatcher() = 0;
  virtual WindowEventDispatcher* GetWindowEventDispatcher() = 0;
  virtual TraybarView* GetTraybarView() = 0;
  // 1, 2, 3, ...: never given out twice in a process.
  virtual int NextWindowId() = 0;
  // The counter every window's views draw their ids from.
  virtual int& GetViewIdCounter() = 0;
  virtual QFont GetPrintHeaderFont() const = 0;
  // While true, the note trees show no hover hints for comments, tags and attachments.
  virtual bool GetFirstFlag() const = 0;
  virtual void SetFirstFlag(bool value) = 0;
  virtual bool GetSecondFlag() const = 0;
  // Nothing sets it back.
  virtual void RaiseSecondFlag() = 0;

  // The program's exit has begun; never reset.
  virtual bool IsTerminating() const { return false; }
  // The exit request to this object, run when it is handled; mayWait keeps it pending while
  // the exit cannot run yet.
  virtual void PostExitRequest(bool /*mayWait*/) {}
  // The orderly exit, then the end of the event loop.
  virtual void BeginExit() {}
  // The system-wide hot keys of the settings let go, and taken again.
  virtual void UnregisterGlobalHotKeys() {}
  virtual void RegisterGlobalHotKeys() {}
  // A balloon of the tray icon, shown once the event loop runs; kind 0 information, 1 warning,
  // 2 error.
  virtual void PostNotification(const QString& /*title*/, const QString& /*text*/, int /*kind*/) {}
  // Set once the first view frame of the process was placed; only that one makes its web
  // preview at placement.
  virtual bool IsFirstFrameCreated() const { return firstFrameCreated_; }
  virtual void SetFirstFrameCreated() { firstFrameCreated_ = true; }
  // From the start of a drag of notes until its drop or end; the note lists then activate no
  // note.
  bool IsDraggingNotes() const { return draggingNotes_; }
  void SetDraggingNotes(bool value) { draggingNotes_ = value; }
  // The open main windows: they live no longer than the object that activates them.
  MainFormCollection& GetMainForms() { return *forms_; }

  // The tray icon blinks to tell that a clip was stored.
  virtual void StartTrayNotification() {}
  // Builds ahead the window's next view frame as far as it needs no notebook, through the
  // preparer of the window's parts (ViewFramePreparer); nothing for a null window.
  virtual void PrepareViewFrame(MainCore* /*window*/) {}
  // An exception that escaped an event handler while the object is there.
  virtual void OnEventException(std::exception_ptr /*exception*/) {}
  // What the reminders timer of the idle periods runs; null: nothing.
  virtual void SetDueReminderCheck(std::function<void()> /*check*/) {}

 protected:
  // The newest object made is the process's one.
  SharedMainCore();

 private:
  std::unique_ptr<MainFormCollection> forms_;
  bool firstFrameCreated_ = false;
  bool draggingNotes_ = false;
};

// Null while no application object exists.
SharedMainCore* GetSharedMainCore();
// Where the program's private events are posted: the application object's form; null without
// one, or with a stand-in that takes none.
QObject* GetSharedMainForm();

}  // namespace Kestrin

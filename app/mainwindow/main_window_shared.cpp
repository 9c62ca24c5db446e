/*
 * Each accessor asks the shared main core first and falls back to state held in this process-wide
 * file only when there is none. The choice is made anew on each call, and nothing recorded in the
 * fallback is handed to the shared core or back. Callers should therefore not keep a result across
 * the point where the shared core comes or goes.
 */
#include "mainwindow/main_window_shared.h"

#include <QAction>
#include <QHash>

#include "mainwindow/main_actions.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "settings/shortcut_manager.h"

namespace Kestrin {
namespace {

struct ActionDefaults {
  bool recorded = false;
  QHash<QString, QString> captions;
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
ActionDefaults& Defaults() {
  static ActionDefaults defaults;
  return defaults;
}

int lastWindowId = 0;

}  // namespace

CoreSessionCollection* GetMainWindowCoreSessions() { return GetCoreSessionCollection(); }

// With no session collection the answer is false, so a reopen request handled in TMain::event then
// does nothing.
bool IsNotebookFileOpen(const QString& fileName) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions != nullptr && sessions->FindByFileName(fileName) != nullptr;
}

int NewMainWindowId() {
  if (SharedMainCore* shared = GetSharedMainCore()) return shared->NextWindowId();
  // Incremented before it is returned: from 0 the first id is 1, the next 2.
  return ++lastWindowId;
}

WindowEventDispatcher& GetWindowEventDispatcher() {
  if (SharedMainCore* shared = GetSharedMainCore()) return *shared->GetWindowEventDispatcher();
  static WindowEventDispatcher dispatcher;
  return dispatcher;
}

WorkspaceEventDispatcher* GetMainWindowWorkspaceEvents() {
  if (SharedMainCore* shared = GetSharedMainCore()) return shared->GetWorkspaceEventDispatcher();
  static WorkspaceEventDispatcher dispatcher;
  return &dispatcher;
}

TraybarView* GetMainWindowTraybarView() {
  SharedMainCore* shared = GetSharedMainCore();
  return shared == nullptr ? nullptr : shared->GetTraybarView();
}

ApplicationSession& GetAutoPasteSession() {
  if (SharedMainCore* shared = GetSharedMainCore())
    if (ApplicationSession* session = shared->GetApplicationSession()) return *session;
  // Also reached when the shared core exists but has no application session yet.
  static ApplicationSession session;
  return session;
}

void RecordActionDefaults(const QList<QAction*>& actions) {
  std::vector<ActionDefault> declared;
  for (const QAction* action : actions) {
    const QString identifier = GetActionCommandId(action);
    const QString caption = GetActionCaption(action);
    if (!identifier.isEmpty() && !caption.isEmpty()) declared.push_back({identifier, caption, -1});
  }
  if (SharedMainCore* shared = GetSharedMainCore()) {
    shared->CollectActionDefaults(declared);
    return;
  }
  ActionDefaults& defaults = Defaults();
  if (defaults.recorded) return;
  // Set even if nothing was declared, so a first call with an empty list still shuts out later
  // ones.
  defaults.recorded = true;
  // The first value of an identifier stays.
  for (const ActionDefault& action : declared)
    if (!defaults.captions.contains(action.id)) defaults.captions.insert(action.id, action.caption);
}

QString GetDefaultActionCaption(const QString& identifier) {
  if (SharedMainCore* shared = GetSharedMainCore()) return shared->GetDefaultCaption(identifier);
  // An unknown identifier gives a null QString, which isEmpty() reports as empty.
  return Defaults().captions.value(identifier);
}

}  // namespace Kestrin

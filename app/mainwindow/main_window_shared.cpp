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
  QHash<QString, QIcon> icons;
};

ActionDefaults& Defaults() {
  static ActionDefaults defaults;
  return defaults;
}

int lastWindowId = 0;

}  // namespace

CoreSessionCollection* GetMainWindowCoreSessions() { return GetCoreSessionCollection(); }

bool IsNotebookFileOpen(const QString& fileName) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions != nullptr && sessions->FindByFileName(fileName) != nullptr;
}

int NewMainWindowId() { return ++lastWindowId; }

WindowEventDispatcher& GetWindowEventDispatcher() {
  static WindowEventDispatcher dispatcher;
  return dispatcher;
}

ApplicationSession& GetAutoPasteSession() {
  static ApplicationSession session;
  return session;
}

void RecordActionDefaults(const QList<QAction*>& actions) {
  ActionDefaults& defaults = Defaults();
  if (defaults.recorded) return;
  defaults.recorded = true;
  for (const QAction* action : actions) {
    const QString identifier = GetActionCommandId(action);
    if (identifier.isEmpty()) continue;
    const QString caption = GetActionCaption(action);
    if (!caption.isEmpty()) defaults.captions.insert(identifier, caption);
    if (!action->icon().isNull()) defaults.icons.insert(identifier, action->icon());
  }
}

QString GetDefaultActionCaption(const QString& identifier) {
  return Defaults().captions.value(identifier);
}

QIcon GetDefaultActionIcon(const QString& identifier) { return Defaults().icons.value(identifier); }

}  // namespace Kestrin

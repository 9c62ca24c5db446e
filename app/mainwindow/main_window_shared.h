// What the main windows of the process share, taken from the hidden application object while it
// exists (and kept here for a window made without one, as tests do): their ids, the dispatchers
// of window and workspace events, the captions the first window's actions declare, the tray, and
// the auto-paste state that the clipboard-writing actions switch off. UI thread only.
#pragma once

#include <QList>
#include <QString>

#include "commands/shared_main_core.h"
#include "commands/window_impl.h"
#include "startup/application_session.h"

class QAction;

namespace Kestrin {

class CoreSessionCollection;
// The program's open notebooks; null before they exist.
CoreSessionCollection* GetMainWindowCoreSessions();
bool IsNotebookFileOpen(const QString& fileName);

// 1 for the first window of the process, then one more for each.
int NewMainWindowId();
// The listeners of all windows and of each single one.
WindowEventDispatcher& GetWindowEventDispatcher();
ApplicationSession& GetAutoPasteSession();

WorkspaceEventDispatcher* GetMainWindowWorkspaceEvents();
// Null without the hidden application object.
TraybarView* GetMainWindowTraybarView();

// Records, on the first call of the process only, the caption of every action with a command
// identifier (an empty caption records nothing).
void RecordActionDefaults(const QList<QAction*>& actions);
// Empty when nothing is recorded for the identifier.
QString GetDefaultActionCaption(const QString& identifier);

}  // namespace Kestrin

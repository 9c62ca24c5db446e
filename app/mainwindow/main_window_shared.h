// What the main windows of the process share: their ids, the dispatcher of window events, the
// captions and pictures the first window's actions declare, and the auto-paste state that the
// clipboard-writing actions switch off. UI thread only.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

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

// Records, on the first call of the process only, the caption and the picture of every action
// with a command identifier (an empty caption and a null picture record nothing).
void RecordActionDefaults(const QList<QAction*>& actions);
// Empty, or a null icon, when nothing is recorded for the identifier.
QString GetDefaultActionCaption(const QString& identifier);
QIcon GetDefaultActionIcon(const QString& identifier);

}  // namespace Kestrin

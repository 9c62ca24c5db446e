// The saved workspace turned back into main windows at start: the first saved window applied to
// the window that exists, every further one a new main window; the notebooks reopened with their
// remembered view state; each window showing its notebook and section; the window that was
// active activated again. A protected notebook whose password is known (given at this start
// already) is tried with it before the person is asked. UI thread only.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "api/uuid.h"
#include "services/user_session.h"

namespace Kestrin {

class Window;
class WindowSessionStores;

// Known passwords by the notebook's canonical path.
void RestoreWindowsFromWorkspace(const UserSession& session,
                                 const QHash<QString, QString>& knownPasswords = {});
// A window's view, outline and perspective-group records into its stores; records of the
// deleted-notes and templates sections are skipped.
void RestoreWindowRecords(const WindowInfo& info, WindowSessionStores& stores);
// The saved notebooks to reopen, in their order: an entry whose file is gone, or that names the
// file or the notebook id of an earlier one, is dropped with a log line. A broken or hand-made
// workspace file may hold either.
std::vector<NotebookInfo> UsableWorkspaceNotebooks(std::vector<NotebookInfo> notebooks,
                                                   const QString& notebooksFolder);
// A name without a folder lies in the notebooks folder; other names stay as they are.
QString ResolveNotebookPath(const QString& fileName);
// The notebook at the section (null: where it was last), else the first open notebook at its
// start section; nothing when no notebook is open.
void ShowWorkspaceNotebook(const QString& path, const KestrinCore::Uuid& sectionId, Window& window);

}  // namespace Kestrin

/*
 * Turns a saved session into live main windows. The first saved window is applied to the window
 * the active core already has, then the usable notebooks open, and only then is that window
 * pointed at its notebook. Each further saved window gets stores filled from its records before
 * its form is made, and shows one of the notebooks already open. Activation is left to events
 * posted to the hidden form, which are handled after the restore has returned.
 */
#include "services/workspace_restore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "api/core_values.h"
#include "base/file_utils.h"
#include "commands/application_commands.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_roles.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "logging/logger.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "sessions/navigation_history.h"
#include "sessions/notebook_session_store.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/window_session_stores.h"
#include "settings/form_placements.h"
#include "settings/options.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

QString NotebooksFolder() {
  const Options* options = GetOptions();
  return options == nullptr ? QString() : options->GetResolvedFileLocation(kNotebooksLocation);
}

// The shared main core's store comes first; the global one serves when there is no shared core or
// it has no store.
NotebookSessionStore* NotebookViewStates() {
  if (SharedMainCore* shared = GetSharedMainCore())
    if (NotebookSessionStore* store = shared->GetNotebookSessions()) return store;
  return GetNotebookSessionStore();
}

// The reference points into the info itself when a section is saved, so the info must outlive its
// use.
const KestrinCore::Uuid& SectionOf(const WindowInfo& info) {
  return info.activeSection ? *info.activeSection : *GetNullUuid();
}

// Called once a window shows its notebook, so that whatever the restore itself recorded on the way
// is dropped.
void ResetNavigationHistory(WindowViewHost& window) {
  if (NavigationHistory* history = window.GetNavigationHistory()) history->Clear();
}

// Posting puts the handling off until the event loop runs, and Qt then deletes the event. Without
// a hidden form the message is lost silently.
void PostToHiddenForm(PrivateMessage message, uint32_t parameter) {
  if (QObject* form = GetSharedMainForm())
    QCoreApplication::postEvent(form, new PrivateMessageEvent(message, parameter));
}

}  // namespace

// Taken by value because kept entries are moved into the result with their sessions. Both lists
// grow together, so an entry is compared only with those kept before it, and a dropped one blocks
// nothing that follows.
std::vector<NotebookInfo> UsableWorkspaceNotebooks(std::vector<NotebookInfo> notebooks,
                                                   const QString& notebooksFolder) {
  std::vector<NotebookInfo> usable;
  std::vector<QString> paths;
  // Only logs; an entry is dropped by never reaching the push at the end.
  const auto drop = [](const NotebookInfo& notebook, const char* why) {
    if (Logger* logger = GetLogger())
      logger->Warning(QStringLiteral("Not reopening the workspace's notebook %1: %2")
                          .arg(notebook.fileName, QString::fromLatin1(why)),
                      __FILE__, __LINE__);
  };
  for (NotebookInfo& notebook : notebooks) {
    const QString path = ResolveStoredNotebookPath(notebook.fileName, notebooksFolder);
    // A null id counts as none. Otherwise all entries without an id would pass for the same
    // notebook and only the first would open.
    const bool identified = notebook.notebookId && !notebook.notebookId->IsNull();
    if (!FileExists(path)) {
      drop(notebook, "its file is gone");
    } else if (std::any_of(paths.begin(), paths.end(),
                           [&](const QString& seen) { return SamePath(seen, path); })) {
      drop(notebook, "an earlier entry names the same file");
    } else if (identified &&
               std::any_of(usable.begin(), usable.end(), [&](const NotebookInfo& kept) {
                 return kept.notebookId && UuidEquals(*kept.notebookId, *notebook.notebookId);
               })) {
      // Its view state would replace the one the earlier entry's notebook holds.
      drop(notebook, "an earlier entry names the same notebook");
    } else {
      paths.push_back(path);
      usable.push_back(std::move(notebook));
    }
  }
  return usable;
}

QString ResolveNotebookPath(const QString& fileName) {
  return ResolveStoredNotebookPath(fileName, NotebooksFolder());
}

// Passes the records on unfiltered; leaving out the deleted-notes and templates sections is up to
// the stores.
void RestoreWindowRecords(const WindowInfo& info, WindowSessionStores& stores) {
  stores.RestoreViewSessions(info.viewSessions);
  stores.RestoreOutlineSessions(info.outlineSessions);
  stores.RestorePerspectiveGroupSessions(info.perspectiveGroupSessions);
}

// The fallback serves both an empty path and a notebook that could not be shown. Its own result is
// not looked at, so the window may end up showing nothing new.
void ShowWorkspaceNotebook(const QString& path, const KestrinCore::Uuid& sectionId,
                           Window& window) {
  if (!path.isEmpty() && ShowNotebookInWindow(path, sectionId, &window)) return;
  OpenCoreSessions* open = GetOpenCoreSessions();
  if (open == nullptr || open->IsEmpty()) return;
  ShowNotebookInWindow(open->GetAt(0)->GetFileName(), *GetNullUuid(), &window);
}

void RestoreWindowsFromWorkspace(const UserSession& session,
                                 const QHash<QString, QString>& knownPasswords) {
  std::vector<WindowInfo> windows = session.GetWindows();
  if (windows.empty()) return;
  MainCore* whole = GetActiveMainCore();
  WindowViewHost* form = RoleOf<WindowViewHost>(whole);
  Window* window = form == nullptr ? nullptr : form->GetWindow();
  if (window == nullptr) return;
  const int32_t activeId = session.GetActiveWindowId();
  // Stays the existing window unless a further one carries the saved active id, so an id that
  // matches no saved window also activates the first.
  int idToActivate = window->GetId();
  if (WindowSession* current = form->GetWindowSession();
      current != nullptr && windows.front().windowSession) {
    current->CopyFrom(*windows.front().windowSession);
    // One saved window never comes back expanded: the user could not reach the others.
    if (windows.size() == 1) current->SetEditorModeEnabled(false);
  }
  const Options* options = GetOptions();
  // Stands after the copy of the window session, so an empty start still takes over the first
  // window's panes. Records, notebooks, further windows and both posted events are left out.
  if (options != nullptr && options->emptyWorkspaceOnStart) return;
  if (WindowSessionStores* stores = form->GetSessionStores())
    RestoreWindowRecords(windows.front(), *stores);

  {
    // Lives to the end of the block: it spans the opening of the notebooks and the showing in the
    // first window, but not the making of further windows.
    std::unique_ptr<ScopedAppUpdate> suspended;
    if (form->GetForm() != nullptr && form->GetForm()->isVisible())
      suspended = std::make_unique<ScopedAppUpdate>();
    const QString folder = NotebooksFolder();
    // The entries are not const because their sessions are moved out below. Passwords are looked
    // up by canonical path, so a symbolic link finds the entry of its target; a path without an
    // entry gives an empty password.
    for (NotebookInfo& notebook : UsableWorkspaceNotebooks(session.GetOpenNotebooks(), folder)) {
      const QString path = ResolveStoredNotebookPath(notebook.fileName, folder);
      // The view state has to be in the store before the notebook opens. Replacing it afterwards
      // would leave the open notebook and the store with different objects.
      if (notebook.notebookId && !notebook.notebookId->IsNull() && notebook.session)
        if (NotebookSessionStore* store = NotebookViewStates())
          store->Replace(UuidToSessionKey2(*notebook.notebookId), std::move(notebook.session));
      // A notebook that fails shows its own message; the others still open.
      OpenNotebookSession(path, true, knownPasswords.value(QFileInfo(path).canonicalFilePath()));
    }
    // Has to follow the loop, because the fallback is the first notebook that did open.
    ShowWorkspaceNotebook(ResolveNotebookPath(windows.front().activeNotebook),
                          SectionOf(windows.front()), *window);
    ResetNavigationHistory(*form);
  }

  // Starts at 1, as the first saved window already went into the existing one.
  for (std::size_t i = 1; i < windows.size(); ++i) {
    WindowInfo& info = windows[i];
    auto windowSession = std::make_unique<WindowSession>();
    if (info.windowSession) windowSession->CopyFrom(*info.windowSession);
    WindowSessionStoresPtr stores = MakeWindowSessionStores();
    RestoreWindowRecords(info, *stores);
    // The parts of the window the run made first.
    TMain* first = MainWindowOf(whole);
    auto* made = new TMain(std::move(stores), std::move(windowSession), nullptr,
                           first != nullptr ? first->GetRegistry() : nullptr);
    if (MainFormCollection* collection = GetMainFormCollection()) collection->Add(&made->Core());
    ShowWorkspaceNotebook(ResolveNotebookPath(info.activeNotebook), SectionOf(info),
                          *made->As<MainWindowRole>().GetWindow());
    ResetNavigationHistory(made->As<WindowViewHost>());
    // Saved ids are not reused. With saved ids 7 and 9 and 9 active, the second window matches
    // here and its new id is the one activated.
    if (info.windowId == activeId) idToActivate = made->As<MainWindowRole>().GetWindowId();
    // Placed before it is shown, so the window does not appear elsewhere first and then move.
    ApplyFormPlacement(made, info.placement, nullptr);
    made->show();
  }
  // Qt delivers events of equal priority in the order they were posted, so the activation arrives
  // before the word that the restore is done.
  PostToHiddenForm(ActivateWindowEvent, static_cast<uint32_t>(idToActivate));
  PostToHiddenForm(WorkspaceRestoredEvent, 0);
}

}  // namespace Kestrin

// Every road from a notebook file to an open notebook shown in a main window: the open and backup
// commands, the recent files, the command line, dropped files, app links, the workspace and
// reopening all end here. The file is checked, its password asked, an older format upgraded (a
// major upgrade only after the user agreed and a copy was saved), the same notebook already open
// handled, and the session built and registered with the open notebooks. Refusals and failures
// are shown to the user here and reach the caller only as false (or a result with state 2): a
// name that is no file (a folder, a pipe, a device) is refused before anything reads it, and a
// notebook whose damage shows only once its notes are read is closed again.
// UI thread only; the questions and the password dialog are modal.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <memory>

#include "api/connection.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/uuid.h"
#include "base/shared_types.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session.h"
#include "sessions/notebook_opening.h"

namespace Kestrin {

class NotebookSession;
class OutlineSession;
class View;
class ViewSession;
class Window;

using FallibleConnectionPtr =
    KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>>;

// State of a result that the user cancelled or that was refused after a message.
inline constexpr KestrinCore::ErrorCode kCancelledState = static_cast<KestrinCore::ErrorCode>(2);

// Where an older topic file goes: into the active view's notebook or into a new one.
enum LegacyImportDestination : int { kImportIntoCurrentNotebook = 0, kImportIntoNewNotebook = 1 };

// Reads the topic file into the (empty) section and fills the section's tree and view state;
// false when it failed or the user cancelled. It runs inside the caller's transaction. The
// import folder adds the program's reader; without one every import of an older file fails.
using LegacyTopicImporter =
    std::function<bool(const QString& fileName, CoreSession& session,
                       const KestrinCore::Uuid& sectionId, OutlineSession& outlineSession,
                       ViewSession& viewSession, const CancelableProgressFactory& progressFactory)>;

// The window of the active main window; null when there is none.
Window* GetActiveWindow();

// Opens the file unless it is open already, then shows it in the active window. A protected
// file is first tried with the known password (one the program already opened the same file
// with), and the person is asked only where that does not open it.
bool OpenNotebookFile(const QString& fileName, bool noRecent, const QString& knownPassword = {});
// A missing file is made first, from the template when one is named and exists.
bool OpenOrCreateNotebookFile(const QString& fileName, bool noRecent,
                              const QString& templateFileName);
// True when the file is open as a session afterwards (also when it already was).
bool OpenNotebookSession(const QString& fileName, bool noRecent, const QString& knownPassword = {});
// Connection, password, upgrade checks and upgrade; the caller owns the result.
FallibleEntityManagerPtr OpenNotebookDatabase(const QString& fileName,
                                              const QString& knownPassword = {});
// Asks the password of a protected file until it matches or the user cancels (state 2); a known
// password is tried first, without a word where it does not match. The key is derived on a
// worker thread while the windows repaint and answer; the person's input waits.
FallibleConnectionPtr OpenDatabaseConnection(const QString& fileName,
                                             const QString& knownPassword = {});

// The session of a notebook file as opening builds it: a new session id, the notebook's view
// state from the application's store, the read-only decision (after the locks of ended programs
// are released) and the progress factory. Takes the entity manager over; the caller adds the
// session to the open notebooks.
std::unique_ptr<CoreSession> MakeNotebookCoreSession(const QString& fileName,
                                                     KestrinCore::EntityManager* manager);
// The notebook's view state in the application's store, made on first use.
NotebookSession& GetNotebookViewState(const KestrinCore::Uuid& notebookId);

// A program killed while it edited leaves its note locks, which would keep every other user's
// program read-only until they lapse; in a writable file those of processes of this computer
// that have ended are released, with a line in the message log.
void ReleaseLocksOfEndedPrograms(const QString& fileName, KestrinCore::EntityManager& manager);
// A read-only file, or notes of it locked by another user until a time not yet past.
bool IsSessionReadOnly(const QString& fileName, KestrinCore::EntityManager& manager);
// The remembered active section while it exists, else the first section of the user's root
// group, else the null id.
AutoUuid GetStartSectionId(KestrinCore::EntityManager& manager,
                           const KestrinCore::Uuid& rememberedSectionId);

// The notebook with the same id as the one being opened is open: a backup and its original close
// each other after a question (two backups silently), a copy is made unique after one.
bool HandleSameNotebookOpen(const QString& fileName, KestrinCore::EntityManager& manager,
                            CoreSession* openSession);

// Writes the copy under the name the session collection's makers give it (the backups add
// theirs); without a namer no copy can be made, and the user decides, as after a failed copy,
// whose partial file is deleted.
bool BackupBeforeUpgrade(const QString& fileName, KestrinCore::Connection* connection);

// The questions, true only for OK.
bool AskNotebookUpgrade(const QString& fileName);
bool AskUpgradeWithoutCopy(const QString& fileName, const QString& copyFileName);
bool AskMakeNotebookUnique(const QString& fileName, const QString& openFileName);
bool ConfirmCloseCounterpart(const QString& fileName, bool openSessionIsBackup);

// With the null id: the section the notebook was last at.
bool ShowNotebookInWindow(const QString& fileName, const KestrinCore::Uuid& sectionId,
                          Window* window);
bool ActivateNotebook(const QString& fileName);
// Closes and opens again at the same place of the notebook order.
void ReopenNotebook(const QString& fileName);
// One bad file does not stop the others; the last that opened is shown. Older topic files are
// read by the importer.
void OpenNotebookFiles(const QStringList& fileNames, LegacyImportDestination mode, bool noRecent,
                       const LegacyTopicImporter& importer);
// A missing file is made (empty) only when its name has the notebook extension.
bool OpenDroppedNotebookFile(const QString& path);
// Opens the notebook an app link (or a path) names and goes to the link's section.
bool OpenAppLinkNotebook(const QString& text);
// The active window's view of the section of the note the link names; nothing is opened.
View* FindAppLinkView(View* view, const QString& linkText);

}  // namespace Kestrin

// Operations on a notebook file as a whole. Those that take a connection want one made by
// CreateDatabaseFileConnection (or an entity manager's), outside any transaction, and answer
// an ErrorCode: 19 inside a transaction, 4 for a null connection or an empty name, 18 for a
// failure the contract below does not name (the core log tells which). A password only ever
// travels in memory: no file name, log text or temporary file of a protected notebook holds it
// or the notebook's plaintext.
#pragma once

#include <atomic>
#include <cstdint>

#include "api/error_code.h"
#include "api/export.h"
#include "api/string.h"

namespace KestrinCore {

class Connection;
class LargeObject;

enum SqliteFileType : int32_t {
  NoDatabase = 0,     // missing, unreadable or at most 16 bytes long
  PlainDatabase = 1,  // starts with the SQLite header
  OtherContent = 2,   // anything else; an encrypted notebook looks like this
};

}  // namespace KestrinCore

extern "C" {

KESTRIN_CORE_API KestrinCore::SqliteFileType GetSqliteFileType(const KestrinCore::String* fileName);

// Whether the notebook's file format is older than the current one (any, or the major
// version); false for a new file, one that is no notebook, and on failure.
KESTRIN_CORE_API bool DatabaseNeedsAnyUpdate(KestrinCore::Connection* connection);
KESTRIN_CORE_API bool DatabaseNeedsMajorUpdate(KestrinCore::Connection* connection);

// Bytes in free pages; -1 when they cannot be counted.
KESTRIN_CORE_API int64_t CalculateUnusedSpaceInDatabase(KestrinCore::Connection* connection);
// Rewrites the file without its free pages: 23 when there are none, 22 unless the volume has
// more than twice the file's size free.
KESTRIN_CORE_API KestrinCore::ErrorCode CompactDatabaseFile(KestrinCore::Connection* connection);

// Write a copy of the notebook (compacted, or page by page for the backup) to the target,
// replacing a file there only once the copy is complete: a failed copy leaves the old target
// as it was. Until then the copy is "<target>-<id>.tmp" (the id a UUID) with its journal beside;
// a process stopped meanwhile leaves those for the caller's next run to remove. 21 when the
// target's folder is missing, 22 unless the volume has more than 1.1 times the file's size free, 6
// when the old target cannot be replaced, 24 when the copy fails. The backup's copy checks the
// stop (when given) between its steps, and once it is set ends as a failed copy: another
// connection's change would have started it again from its first page.
KESTRIN_CORE_API KestrinCore::ErrorCode CopyDatabaseToFile(KestrinCore::Connection* connection,
                                                           const KestrinCore::String* target);
KESTRIN_CORE_API KestrinCore::ErrorCode BackupDatabase(KestrinCore::Connection* connection,
                                                       const KestrinCore::String* target,
                                                       const std::atomic<bool>* stop);

// Closes the connection, renames its file and opens it again under the new name. 20 when a
// file exists under that name (also the current one), unless the two names differ only in
// letter case and are the same file. On failure the connection stays on the old name.
KESTRIN_CORE_API KestrinCore::ErrorCode RenameDatabaseFile(KestrinCore::Connection* connection,
                                                           const KestrinCore::String* newName);

// Changes, adds (the file becomes encrypted) or removes (an empty password; the file becomes
// plain) the password; the connection stays usable with the new password. Adding or removing
// converts the file through a copy and keeps the old file under the backup name until the
// copy is in place: 20 when that name is taken, 27 when the change failed and the old file and
// password are back, 28 when even that failed (the old file is under the backup name), 6 when
// only the backup could not be deleted, 24 when the new file did not open, 25 out of memory.
KESTRIN_CORE_API KestrinCore::ErrorCode ChangeDatabasePassword(
    KestrinCore::Connection* connection, const KestrinCore::String* newPassword);
// What a change of the password that was stopped part-way (a crash, a kill) left beside the
// notebook is finished or put back, as every opening of a connection to the file does first:
// afterwards the file under the name is the notebook as of the last step the change completed,
// and no copy or old file of the change is left. For a caller that looks at the file (its kind,
// its salt) before it opens it. Nothing for a null, empty or in-memory name.
KESTRIN_CORE_API void RecoverInterruptedPasswordChange(const KestrinCore::String* fileName);
// A new String, the name followed by ".bak"; the caller destroys it. Null on a null name.
KESTRIN_CORE_API KestrinCore::String* GetPasswordChangeBackupFileName(
    const KestrinCore::String* fileName);

// Bytes of a protected notebook kept outside it (a note's text it refused, in a file of the
// program's) are sealed under the notebook's own key: AES-256-GCM under a key derived from it,
// a fresh random nonce each time, the associated bytes (what the text belongs to) authenticated
// but not stored. New objects the caller destroys; null for a plain notebook, a null connection
// or a failure. The opening also answers null when the bytes were sealed under another key
// (another notebook or password) or with other associated bytes, or were changed.
KESTRIN_CORE_API KestrinCore::LargeObject* SealWithNotebookKey(
    KestrinCore::Connection* connection, const KestrinCore::LargeObject& associated,
    const KestrinCore::LargeObject& plain);
KESTRIN_CORE_API KestrinCore::LargeObject* OpenWithNotebookKey(
    KestrinCore::Connection* connection, const KestrinCore::LargeObject& associated,
    const KestrinCore::LargeObject& sealed);

// A new notebook as a copy of the template file with new ids for all its entities, replacing
// a file under the new name. 4 unless the template is a file, 6 when the old file cannot be
// removed, 10 when the copy does not open as a notebook, 5 when the new ids broke a
// constraint, else the code of the commit.
KESTRIN_CORE_API KestrinCore::ErrorCode CreateDatabaseFromTemplate(
    const KestrinCore::String* newFileName, const KestrinCore::String* templateFileName);
}

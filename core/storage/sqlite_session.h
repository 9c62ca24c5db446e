// Operations on a notebook's SQLite session as a whole: open, key and re-key it, copy it into
// an encrypted or plain file, back it up, read and write its versions, check that it is
// readable, describe a table, and escape text for SQL literals. Every statement runs at once;
// a failing statement raises the session's (Poco's) exception unless said otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/file_format_version.h"
#include "storage/select_statement.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class PageCodec;
class PreparedStatement;

struct TableColumnInfo {
  int32_t position = 0;
  std::string name;
  std::string declaredType;
  bool notNull = false;
  // Empty when the column has no default (NULL), the same as a default of ''.
  std::string defaultValue;
  bool primaryKey = false;
};

struct TableInfo {
  bool exists = false;
  std::string tableName;
  std::vector<TableColumnInfo> columns;
};

// The name SQLite opens as a private database in memory, which has no file.
inline constexpr char kMemoryDatabaseName[] = ":memory:";
inline bool IsMemoryDatabaseName(const std::string& fileName) {
  return fileName == kMemoryDatabaseName;
}

// The page size every notebook session and every encrypted notebook uses.
inline constexpr int kNotebookPageSize = 8192;

// What an opening does with a file that is not there: the general opening makes it (a new
// notebook, the file an export writes into); a notebook opened again and a backup's second
// connection refuse, so a notebook moved away while open is not replaced by an empty file at its
// old path.
enum class MissingFile { Create, Refuse };

// A session on the file ("SQLite" connector, 60 s login time-out), created when missing unless
// refused, with the encryption layer and the Unicode extension in place. No key and no pragma are
// set. A path that cannot be opened raises at once (see ThrowUnlessSqliteFileOpens).
std::unique_ptr<Poco::Data::Session> CreateSqliteSessionForCore(
    const std::string& fileName, MissingFile missing = MissingFile::Create);
Poco::Data::Session SqlSessionForCore(const std::string& fileName);
// Poco's connector retries a failed open until its login time-out has passed, which only helps
// a file another connection holds busy or locked: any other failure (a folder, a missing
// folder, a FIFO, no permission) raises Poco's ConnectionFailedException with SQLite's reason
// here, at once. Creates the file when missing, as the session would, unless refused: a missing
// file then raises too (Poco's session itself would make one).
void ThrowUnlessSqliteFileOpens(const std::string& fileName,
                                MissingFile missing = MissingFile::Create);
// Opens a closed session again, on fileName or, when empty, on the file it had; a file that is
// no longer there raises and is not made anew. Poco's session keeps the native handle it got
// when it was made, so after close() and open() that handle names a freed connection; this
// points it at the new one.
void ReopenSqliteSession(Poco::Data::Session& session, const std::string& fileName);

// True when the file the session has open is no longer the one at its path: moved away, deleted,
// or another file put there (a copy put back is another file).
bool SqliteFileHasMoved(Poco::Data::Session& session);
// What tells two files apart as notebooks and as the same notebook's states: its notebook rows,
// its last revision and the counts of its notes and values. Raises as a statement does.
std::string ReadNotebookFingerprint(Poco::Data::Session& session);

// Keys the session and reads the first page; WrongPasswordException when the key does not
// open the file (or the file is no database), InvalidDatabaseException when the key is right
// but the file's hot journal is damaged (the journal stays for the user).
void SetSessionEncryption(Poco::Data::Session& session, const std::string& password);
// The same with the key derived ahead by DeriveSessionCodec from this same password: the first
// page is read without deriving it again (unless the file's salt changed meanwhile).
void SetSessionEncryption(Poco::Data::Session& session, const std::string& password,
                          std::shared_ptr<const PageCodec> derived);
// The key SetSessionEncryption would derive for the existing file, derived now (slow by
// design; any thread); null when the file holds no salt yet.
std::shared_ptr<const PageCodec> DeriveSessionCodec(const std::string& fileName,
                                                    const std::string& password);
// The key the keyed session's file is read with; null for a plain file or a closed session.
std::shared_ptr<const PageCodec> GetSessionCodec(Poco::Data::Session& session);
// The page cache a notebook session keeps, in KiB. SQLite's own 2 MiB holds the indexes of a
// few thousand notes only: past that every insert and lookup rereads (and, encrypted, decrypts)
// pages. Pages are taken as they are read, so a small notebook never fills it.
inline constexpr int kDefaultPageCacheKiB = 64 * 1024;

// Page size 8192 and foreign keys in one statement, then a 5-second busy time-out that looks
// for the file every millisecond.
void ConfigureSession(Poco::Data::Session& session);
// The pragma reads the schema: it raises for a file that is no database, so it comes after the
// consistency check.
void SetPageCacheSize(Poco::Data::Session& session, int kib = kDefaultPageCacheKiB);
// InvalidDatabaseException when the file is not a readable database; an empty file passes.
void CheckSqliteDatabaseConsistency(Poco::Data::Session& session);
// Re-encrypts the keyed session's file under the new password (crash-safe).
void ChangeEncryptedSessionPassword(Poco::Data::Session& session, const std::string& newPassword);

// Copies the session's plain database into a new encrypted file beside databaseFileName (its
// base name followed by "-" and a new identifier, same extension) and returns that name. The
// copy gets the current file-format version. A failure detaches and deletes the new file.
std::string EncryptPlainSession(Poco::Data::Session& session, const std::string& databaseFileName,
                                const std::string& password);
// The same into a new plain file.
std::string ConvertEncryptedSessionToPlain(Poco::Data::Session& session,
                                           const std::string& databaseFileName);

// Online backup of source's main database into destination's, pagesPerStep pages at a time
// (-1 for all) with pauseMs between steps; a stop set (when given) ends it before its next
// step. False when pagesPerStep is not -1 and pauseMs is not positive, when SQLite gives no
// backup handle, when the two files are encrypted differently, when it was stopped, or when the
// backup does not finish cleanly. Never raises for SQLite failures.
bool BackupSqliteDatabase(Poco::Data::Session& source, Poco::Data::Session& destination,
                          int pagesPerStep, int pauseMs, const std::atomic<bool>* stop = nullptr);
// VACUUM INTO a new file; the copy of an encrypted database is encrypted with the same key.
void VacuumSqliteDatabaseIntoFile(Poco::Data::Session& session, const std::string& targetFileName);

uint32_t GetSqliteDataVersion(Poco::Data::Session& session);
FileFormatVersion GetSqliteDatabaseFileFormatVersion(Poco::Data::Session& session);
// The same through a statement the caller keeps compiled ("pragma user_version"); it is reset
// after the read.
FileFormatVersion GetSqliteDatabaseFileFormatVersion(PreparedStatement& userVersion);
void SetSqliteDatabaseUserVersion(Poco::Data::Session& session, const FileFormatVersion& version);

// Table placeholders such as "{note}" are expanded; a missing table gives exists false.
TableInfo GetTableInfo(Poco::Data::Session& session, const std::string& tableName);
bool TableExists(Poco::Data::Session& session, const std::string& tableName);
// True while a statement of the session has begun reading and is not reset yet: SQLite then
// refuses to drop a table or an index.
bool HasStatementsUnderWay(Poco::Data::Session& session);

// Every "'" doubled, for a text inlined between single quotes.
std::string EscapeSqliteStringValue(const std::string& text);
// The name between double quotes with every '"' doubled: an identifier whatever it holds.
std::string QuoteSqliteIdentifier(const std::string& name);
// Every "%" doubled, so the text survives FormatSql; and back.
std::string EscapeAmpersandsForFormat(const std::string& text);
std::string UnescapeFormatAmpersands(const std::string& text);

}  // namespace KestrinCore

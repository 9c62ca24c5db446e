#include "storage/sqlite_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <Poco/Data/DataException.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>
#include <Poco/Exception.h>
#include <Poco/Format.h>

#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/unicode_sqlite.h"
#include "cipher/cipher_vfs.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

namespace {

constexpr std::size_t kLoginTimeoutSeconds = 60;
constexpr std::chrono::seconds kBusyTimeout{5};
// Freed pages are zeroed only where that costs no extra writes. Where the library is built to
// zero them all, storing a long note's text again journals and rewrites every page of the text
// it replaced: twice the writes of the text itself, for bytes the undo history keeps anyway.
constexpr const char* kSecureDeletePragma = "PRAGMA secure_delete = FAST;";

void Execute(Poco::Data::Session& session, const std::string& sql) {
  session << sql, Poco::Data::Keywords::now;
}

void ExecuteConnected(Poco::Data::Session& session, const std::string& sql) {
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  Execute(session, sql);
}

int ReadInteger(Poco::Data::Session& session, const std::string& sql) {
  int value = 0;
  session << sql, Poco::Data::Keywords::into(value), Poco::Data::Keywords::now;
  return value;
}

std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string CopyFileName(const std::string& databaseFileName) {
  const std::filesystem::path path(databaseFileName);
  const std::string name =
      path.stem().string() + "-" + PocoUuid().ToStdString() + path.extension().string();
  return (path.parent_path() / name).string();
}

int CurrentVersionNumber() {
  return FileFormatVersionToSqliteVersion(DatabaseConstants::CurrentlySupportedSchemaVersion);
}

// Runs one of the encryption layer's pragmas through the file control that SQLite itself hands
// pragmas to, so a key never becomes SQL text, which SQLite and the connector copy and free
// without wiping.
void RunCipherPragma(Poco::Data::Session& session, const std::string& schema, const char* name,
                     const std::string& value) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  if (db == nullptr || !session.isConnected()) throw Poco::Data::NotConnectedException();
  char* args[4] = {nullptr, const_cast<char*>(name), const_cast<char*>(value.c_str()), nullptr};
  const int rc = sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_PRAGMA, args);
  const std::string message = args[0] != nullptr ? args[0] : sqlite3_errstr(rc);
  sqlite3_free(args[0]);
  switch (rc & 0xff) {
    case SQLITE_OK:
      return;
    case SQLITE_BUSY:
      throw Poco::Data::SQLite::DBLockedException(message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw Poco::Data::SQLite::CorruptImageException(message);
    case SQLITE_IOERR:
      throw Poco::Data::SQLite::IOErrorException(message);
    default:
      throw Poco::Data::SQLite::SQLiteException(message);
  }
}

// A key in SQL text would linger in memory, so the key reaches the attached file another way:
// an existing file is expected under the key before the ATTACH reads it, a new one is keyed
// right after (so that the page size given next still applies to it). KEY '' keeps the target
// plain; without it the layer would give it the main database's key.
void AttachWithKey(Poco::Data::Session& session, const std::string& fileName,
                   const std::string& alias, const std::string& password) {
  std::error_code ignored;
  const bool existing = std::filesystem::file_size(fileName, ignored) > 0 && !ignored;
  if (existing && !password.empty()) ExpectCipherKeyOnOpen(fileName, password);
  try {
    // The file name is bound: a notebook's path is the person's text.
    session << "ATTACH DATABASE ? AS " + alias + (password.empty() ? " KEY ''" : "") + ";",
        Poco::Data::Keywords::bind(fileName), Poco::Data::Keywords::now;
  } catch (...) {
    if (existing) ForgetExpectedCipherKey(fileName);
    throw;
  }
  if (!existing && !password.empty()) RunCipherPragma(session, alias, "key", password);
}

// Copies the main database into a new file beside databaseFileName, attached as alias and
// prepared by configure. A copy that fails part-way is detached and deleted: when a password is
// being removed it would be a partial plaintext copy of a protected notebook.
template <class Configure>
std::string ExportIntoNewFile(Poco::Data::Session& session, const std::string& databaseFileName,
                              const std::string& alias, const std::string& password,
                              Configure&& configure) {
  const std::string newFileName = CopyFileName(databaseFileName);
  // The rows go over table by table, so a row may arrive before the row it refers to; the
  // references were checked when the rows were written in the first place.
  const int foreignKeys = ReadInteger(session, "PRAGMA foreign_keys");
  const std::string restoreForeignKeys = Poco::format("PRAGMA foreign_keys = %d;", foreignKeys);
  Execute(session, "PRAGMA foreign_keys = OFF;");
  try {
    // Made empty for the owner alone before a page is written: the copy of a notebook whose
    // password is being removed is plain text until it is in place.
    const int made = ::open(newFileName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (made < 0) throw Poco::FileException("cannot create the copy beside the notebook");
    ::close(made);
    AttachWithKey(session, newFileName, alias, password);
    configure();
    ExecuteConnected(session, "SELECT sqlcipher_export('" + alias + "');");
    Execute(session, Poco::format("pragma %s.user_version = %d", alias, CurrentVersionNumber()));
    ExecuteConnected(session, "DETACH DATABASE " + alias + ";");
    Execute(session, restoreForeignKeys);
  } catch (...) {
    // The copy goes whether or not it is still attached: the detach only fails when the
    // attach never happened, and a file that stays open is unlinked all the same.
    try {
      Execute(session, "DETACH DATABASE " + alias + ";");
    } catch (const Poco::Exception&) {
    }
    std::error_code ignored;
    std::filesystem::remove(newFileName + "-journal", ignored);
    std::filesystem::remove(newFileName, ignored);
    try {
      Execute(session, restoreForeignKeys);
    } catch (const Poco::Exception&) {
      // The export's own failure is the one to report.
    }
    throw;
  }
  return newFileName;
}

CipherFileDescription Describe(sqlite3* db) {
  CipherFileDescription description;
  sqlite3_file_control(db, "main", kCipherFileControlDescribe, &description);
  return description;
}

constexpr const char* kHandleFunction = "kestrin_connection_handle";

void AnswerConnectionHandle(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(
      context,
      static_cast<sqlite3_int64>(reinterpret_cast<intptr_t>(sqlite3_context_db_handle(context))));
}

// Direct-only, so no view or trigger of a notebook can call them.
int AddConnectionFunctions(sqlite3* db, char**, const sqlite3_api_routines*) {
  const int rc =
      sqlite3_create_function_v2(db, kHandleFunction, 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                 AnswerConnectionHandle, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? AddFlagFunction(db) : rc;
}

void RegisterConnectionFunctions() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(AddConnectionFunctions));
  });
}

}  // namespace

void ThrowUnlessSqliteFileOpens(const std::string& fileName, MissingFile missing) {
  RegisterCipherVfs();
  RegisterConnectionFunctions();
  sqlite3* db = nullptr;
  const int create = missing == MissingFile::Create ? SQLITE_OPEN_CREATE : 0;
  const int rc = sqlite3_open_v2(fileName.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_URI, nullptr);
  const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  const int primary = rc & 0xff;
  if (rc == SQLITE_OK || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return;
  throw Poco::Data::ConnectionFailedException(reason);
}

void ReopenSqliteSession(Poco::Data::Session& session, const std::string& fileName) {
  ThrowUnlessSqliteFileOpens(fileName.empty() ? session.impl()->connectionString() : fileName,
                             MissingFile::Refuse);
  session.open(fileName);
  Poco::Int64 handle = 0;
  session << std::string("SELECT ") + kHandleFunction + "()", Poco::Data::Keywords::into(handle),
      Poco::Data::Keywords::now;
  session.setProperty("handle", reinterpret_cast<sqlite3*>(static_cast<intptr_t>(handle)));
}

bool SqliteFileHasMoved(Poco::Data::Session& session) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  int moved = 0;
  return db != nullptr &&
         sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

std::string ReadNotebookFingerprint(Poco::Data::Session& session) {
  std::string fingerprint;
  session << "SELECT IFNULL((SELECT group_concat(id) FROM (SELECT id FROM notebook ORDER BY id)), "
             "'') || '/' || (SELECT IFNULL(MAX(id), 0) FROM revision) || '/' || "
             "(SELECT COUNT(*) FROM note) || '/' || (SELECT COUNT(*) FROM attribute_value)",
      Poco::Data::Keywords::into(fingerprint), Poco::Data::Keywords::now;
  return fingerprint;
}

std::unique_ptr<Poco::Data::Session> CreateSqliteSessionForCore(const std::string& fileName,
                                                                MissingFile missing) {
  ThrowUnlessSqliteFileOpens(fileName, missing);
  Poco::Data::SQLite::Connector::registerConnector();
  RegisterUnicodeExtension(0);
  return std::make_unique<Poco::Data::Session>("SQLite", fileName, kLoginTimeoutSeconds);
}

Poco::Data::Session SqlSessionForCore(const std::string& fileName) {
  ThrowUnlessSqliteFileOpens(fileName);
  Poco::Data::SQLite::Connector::registerConnector();
  RegisterUnicodeExtension(0);
  return Poco::Data::Session("SQLite", fileName, kLoginTimeoutSeconds);
}

std::shared_ptr<const PageCodec> DeriveSessionCodec(const std::string& fileName,
                                                    const std::string& password) {
  RegisterCipherVfs();
  // The parameters SetSessionEncryption gives the file: the defaults with the notebook's pages.
  CipherParameters parameters = GetDefaultCipherParameters();
  parameters.pageSize = kNotebookPageSize;
  return DeriveFileCodec(fileName, password, parameters);
}

void SetSessionEncryption(Poco::Data::Session& session, const std::string& password) {
  SetSessionEncryption(session, password, nullptr);
}

void SetSessionEncryption(Poco::Data::Session& session, const std::string& password,
                          std::shared_ptr<const PageCodec> derived) {
  try {
    RunCipherPragma(session, "main", "key", password);
    Execute(session, Poco::format("PRAGMA cipher_page_size = %d;", kNotebookPageSize));
    if (derived) {
      sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
      if (db != nullptr) sqlite3_file_control(db, "main", kCipherFileControlOfferCodec, &derived);
    }
    Execute(session, Poco::format("PRAGMA cipher_default_page_size = %d;", kNotebookPageSize));
    Execute(session, "PRAGMA cipher_memory_security = OFF;");
    ReadInteger(session, "pragma schema_version");
  } catch (const Poco::Data::SQLite::CorruptImageException&) {
    sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
    if (db != nullptr && Describe(db).journalDamaged) throw InvalidDatabaseException();
    throw WrongPasswordException();
  }
}

std::shared_ptr<const PageCodec> GetSessionCodec(Poco::Data::Session& session) {
  std::shared_ptr<const PageCodec> codec;
  sqlite3* db = session.isConnected() ? Poco::Data::SQLite::Utility::dbHandle(session) : nullptr;
  if (db != nullptr) sqlite3_file_control(db, "main", kCipherFileControlGetCodec, &codec);
  return codec;
}

void SetPageCacheSize(Poco::Data::Session& session, int kib) {
  // A negative cache_size counts KiB rather than pages.
  Execute(session, Poco::format("PRAGMA cache_size = %d;", -kib));
}

namespace {

// SQLite's own wait sleeps ever longer, up to a tenth of a second at a time: a write that found
// the file read by another connection went on up to that long after the reader let go, and the
// person's next key waited with it. This one looks again every millisecond up to the time-out.
// A connection waits on one thread at a time, where the wait's start is kept.
int WaitForTheFile(void* /*context*/, int attempts) {
  thread_local std::chrono::steady_clock::time_point since;
  const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  if (attempts == 0) since = now;
  if (now - since >= kBusyTimeout) return 0;
  sqlite3_sleep(1);
  return 1;
}

}  // namespace

void ConfigureSession(Poco::Data::Session& session) {
  Execute(session, Poco::format("PRAGMA page_size = %d;", kNotebookPageSize) +
                       "PRAGMA foreign_keys = ON;" + kSecureDeletePragma);
  sqlite3_busy_handler(Poco::Data::SQLite::Utility::dbHandle(session), &WaitForTheFile, nullptr);
}

void CheckSqliteDatabaseConsistency(Poco::Data::Session& session) {
  try {
    ReadInteger(session, "pragma schema_version");
  } catch (const Poco::Data::SQLite::CorruptImageException&) {
    throw InvalidDatabaseException();
  }
}

void ChangeEncryptedSessionPassword(Poco::Data::Session& session, const std::string& newPassword) {
  RunCipherPragma(session, "main", "rekey", newPassword);
}

std::string EncryptPlainSession(Poco::Data::Session& session, const std::string& databaseFileName,
                                const std::string& password) {
  return ExportIntoNewFile(session, databaseFileName, "encrypted", password, [&] {
    Execute(session, Poco::format("PRAGMA encrypted.cipher_page_size = %d;", kNotebookPageSize));
    ExecuteConnected(session, "PRAGMA encrypted.cipher_memory_security = OFF;");
  });
}

std::string ConvertEncryptedSessionToPlain(Poco::Data::Session& session,
                                           const std::string& databaseFileName) {
  return ExportIntoNewFile(session, databaseFileName, "plain", "", [&] {
    Execute(session, Poco::format("PRAGMA plain.page_size = %d;", kNotebookPageSize));
  });
}

bool BackupSqliteDatabase(Poco::Data::Session& source, Poco::Data::Session& destination,
                          int pagesPerStep, int pauseMs, const std::atomic<bool>* stop) {
  if (pagesPerStep != -1 && pauseMs <= 0) return false;
  sqlite3* from = Poco::Data::SQLite::Utility::dbHandle(source);
  sqlite3* to = Poco::Data::SQLite::Utility::dbHandle(destination);
  if (from == nullptr || to == nullptr) return false;
  // Pages travel decrypted through SQLite, so both sides must share one page layout.
  const CipherFileDescription a = Describe(from);
  const CipherFileDescription b = Describe(to);
  if (a.keyed != b.keyed || (a.keyed && (a.pageSize != b.pageSize || a.reserve != b.reserve)))
    return false;
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (backup == nullptr) return false;
  bool stopped = false;
  while (!(stopped = stop != nullptr && stop->load())) {
    const int rc = sqlite3_backup_step(backup, pagesPerStep);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs > 0 ? pauseMs : 0));
  }
  return sqlite3_backup_finish(backup) == SQLITE_OK && !stopped;
}

void VacuumSqliteDatabaseIntoFile(Poco::Data::Session& session, const std::string& targetFileName) {
  // The encryption layer keys the target like the main database.
  session << "VACUUM INTO ?;", Poco::Data::Keywords::bind(targetFileName),
      Poco::Data::Keywords::now;
}

uint32_t GetSqliteDataVersion(Poco::Data::Session& session) {
  return static_cast<uint32_t>(ReadInteger(session, "PRAGMA data_version"));
}

FileFormatVersion GetSqliteDatabaseFileFormatVersion(Poco::Data::Session& session) {
  return SqliteVersionToFileFormatVersion(ReadInteger(session, "pragma user_version"));
}

FileFormatVersion GetSqliteDatabaseFileFormatVersion(PreparedStatement& userVersion) {
  const int version = userVersion.Step() ? static_cast<int>(userVersion.Integer(0)) : 0;
  userVersion.Reset();
  return SqliteVersionToFileFormatVersion(version);
}

void SetSqliteDatabaseUserVersion(Poco::Data::Session& session, const FileFormatVersion& version) {
  Execute(session,
          Poco::format("pragma user_version = %d", FileFormatVersionToSqliteVersion(version)));
}

TableInfo GetTableInfo(Poco::Data::Session& session, const std::string& tableName) {
  TableInfo info;
  info.tableName = tableName;
  const std::unique_ptr<Poco::Data::RecordSet> rows =
      ExecuteSelectStatement(session, FormatSql("PRAGMA table_info(" + tableName + ")"));
  for (std::size_t row = 0; row < rows->rowCount(); ++row) {
    TableColumnInfo column;
    column.position = rows->value("cid", row).convert<int32_t>();
    column.name = rows->value("name", row).convert<std::string>();
    column.declaredType = rows->value("type", row).convert<std::string>();
    column.notNull = rows->value("notnull", row).convert<int32_t>() != 0;
    const Poco::Dynamic::Var defaultValue = rows->value("dflt_value", row);
    column.defaultValue = defaultValue.isEmpty() ? "" : defaultValue.convert<std::string>();
    column.primaryKey = rows->value("pk", row).convert<int32_t>() != 0;
    info.columns.push_back(std::move(column));
  }
  info.exists = !info.columns.empty();
  return info;
}

bool TableExists(Poco::Data::Session& session, const std::string& tableName) {
  return GetTableInfo(session, tableName).exists;
}

bool HasStatementsUnderWay(Poco::Data::Session& session) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  if (db == nullptr) return false;
  for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement != nullptr;
       statement = sqlite3_next_stmt(db, statement)) {
    if (sqlite3_stmt_busy(statement) != 0) return true;
  }
  return false;
}

std::string EscapeSqliteStringValue(const std::string& text) { return Replace(text, "'", "''"); }
std::string QuoteSqliteIdentifier(const std::string& name) {
  return '"' + Replace(name, "\"", "\"\"") + '"';
}
std::string EscapeAmpersandsForFormat(const std::string& text) { return Replace(text, "%", "%%"); }
std::string UnescapeFormatAmpersands(const std::string& text) { return Replace(text, "%%", "%"); }

}  // namespace KestrinCore

/*
 * Implements an SQL function that copies one schema of a connection into another on the same
 * connection. The entry point checks both names and opens a transaction if none is active, then
 * the copy runs as generated SQL. Ordinary tables come first, then their rows, indexes,
 * autoincrement counters, raw schema entries and finally two header values. Helpers throw on any
 * SQLite error, and the entry point turns that into an SQL error after rolling back a transaction
 * it began.
 */
#include "cipher/cipher_export.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KestrinCore {

namespace {

// Carries SQLite's message from the helpers up to ExportFunction, which catches it as a
// std::exception.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// %w doubles embedded double quotes, so a table named a"b becomes "a""b" and stays one identifier
// in the generated SQL.
std::string Quoted(const std::string& identifier) {
  char* q = sqlite3_mprintf("\"%w\"", identifier.c_str());
  std::string result = q ? q : "";
  sqlite3_free(q);
  return result;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before its buffer, which SQLite allocated, is released.
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw ExportError(message);
  }
}

// Every row's columns as texts (NULL as empty).
std::vector<std::vector<std::string>> Rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw ExportError(sqlite3_errmsg(db));
  std::vector<std::vector<std::string>> rows;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const unsigned char* text = sqlite3_column_text(statement, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  // Finalized before the result is checked, so a failed step does not leave the statement open
  // when the throw follows.
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) throw ExportError(sqlite3_errmsg(db));
  return rows;
}

// Compares without regard to case, as SQLite does for schema names; the walk covers main, temp and
// every attached database.
bool HasSchema(sqlite3* db, const std::string& name) {
  for (int i = 0; sqlite3_db_name(db, i) != nullptr; ++i)
    if (sqlite3_stricmp(sqlite3_db_name(db, i), name.c_str()) == 0) return true;
  return false;
}

// SQLite stores "CREATE TABLE ", "CREATE INDEX " and "CREATE UNIQUE INDEX " followed by the
// unqualified name, so the target schema goes right after that prefix.
std::string Requalified(const std::string& sql, const std::string& target) {
  // With target "enc" in quotes, CREATE TABLE notes(a) becomes CREATE TABLE "enc".notes(a).
  for (const char* prefix : {"CREATE TABLE ", "CREATE UNIQUE INDEX ", "CREATE INDEX "}) {
    const std::string p = prefix;
    if (sqlite3_strnicmp(sql.c_str(), p.c_str(), static_cast<int>(p.size())) == 0)
      return p + target + "." + sql.substr(p.size());
  }
  throw ExportError("unexpected schema statement: " + sql);
}

void Export(sqlite3* db, const std::string& targetName, const std::string& sourceName) {
  const std::string target = Quoted(targetName);
  const std::string source = Quoted(sourceName);
  const std::string sourceSchema = source + ".sqlite_master";
  // Virtual tables have root page 0 and are left for the raw copy below, while their shadow tables
  // are ordinary tables and match here. The escaped underscore keeps a name such as sqliteX from
  // being taken for an internal one.
  const auto tables = Rows(db, "SELECT name, sql FROM " + sourceSchema +
                                   " WHERE type = 'table' AND rootpage > 0 AND sql IS NOT NULL"
                                   " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
  for (const auto& table : tables) Exec(db, Requalified(table[1], target));
  for (const auto& table : tables)
    Exec(db, "INSERT INTO " + target + "." + Quoted(table[0]) + " SELECT * FROM " + source + "." +
                 Quoted(table[0]));
  // Built after the rows are in, so each index is filled in one go. Indexes that back UNIQUE or
  // PRIMARY KEY constraints have no SQL text and were already made with their tables.
  for (const auto& index : Rows(db, "SELECT sql FROM " + sourceSchema +
                                        " WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"))
    Exec(db, Requalified(index[0], target));
  // SQLite creates sqlite_sequence only along with an AUTOINCREMENT table, so either side may lack
  // it.
  if (!Rows(db, "SELECT 1 FROM " + sourceSchema + " WHERE name = 'sqlite_sequence'").empty() &&
      !Rows(db, "SELECT 1 FROM " + target + ".sqlite_master WHERE name = 'sqlite_sequence'")
           .empty()) {
    // Copying rows has already made counters in the target. They are replaced by the source's,
    // which can be higher: if rows 8 and 9 were deleted, the copy reached 7 but the source still
    // holds 9, and those ids must not be reused.
    Exec(db, "DELETE FROM " + target + ".sqlite_sequence");
    Exec(db,
         "INSERT INTO " + target + ".sqlite_sequence SELECT * FROM " + source + ".sqlite_sequence");
  }
  // Views, triggers and virtual tables go in as schema rows: their data (a virtual table's
  // shadow tables) was copied above, and triggers must not fire while rows are copied.
  const std::string rawEntries =
      " WHERE type IN ('view', 'trigger') OR (type = 'table' AND rootpage = 0)";
  if (!Rows(db, "SELECT 1 FROM " + sourceSchema + rawEntries).empty()) {
    int previous = 0;
    // Passing -1 only reads the current setting, which is put back on both the normal and the
    // failing path.
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, -1, &previous);
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    try {
      Exec(db, "INSERT INTO " + target +
                   ".sqlite_master (type, name, tbl_name, rootpage, sql) "
                   "SELECT type, name, tbl_name, rootpage, sql FROM " +
                   sourceSchema + rawEntries);
    } catch (...) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, previous, nullptr);
      throw;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, previous, nullptr);
    // The rows were written behind the schema's back: a new schema cookie makes every
    // connection read it again.
    const auto cookie = Rows(db, "PRAGMA " + target + ".schema_version");
    Exec(db, "PRAGMA " + target +
                 ".schema_version = " + std::to_string(std::stoll(cookie.at(0).at(0)) + 1));
  }
  for (const char* meta : {"user_version", "application_id"}) {
    const auto value = Rows(db, std::string("PRAGMA ") + source + "." + meta);
    Exec(db, std::string("PRAGMA ") + target + "." + meta + " = " + value.at(0).at(0));
  }
}

void ExportFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(context);
  const unsigned char* targetText = sqlite3_value_text(argv[0]);
  // A missing or NULL source means main, whereas a NULL target becomes an empty name.
  const unsigned char* sourceText = argc > 1 ? sqlite3_value_text(argv[1]) : nullptr;
  const std::string target = targetText ? reinterpret_cast<const char*>(targetText) : "";
  const std::string source = sourceText ? reinterpret_cast<const char*>(sourceText) : "main";
  if (!HasSchema(db, target) || !HasSchema(db, source)) {
    sqlite3_result_error(context, "unknown database", -1);
    return;
  }
  // Autocommit is off when the caller already has a transaction. The function then neither commits
  // nor rolls back, and after an error the caller decides what happens to the partial copy.
  const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
  try {
    // IMMEDIATE takes the write locks up front, so a busy database is reported before anything is
    // copied.
    if (ownTransaction) Exec(db, "BEGIN IMMEDIATE");
    Export(db, target, source);
    if (ownTransaction) Exec(db, "COMMIT");
    sqlite3_result_null(context);
  } catch (const std::exception& e) {
    // SQLite may already have rolled back by itself after some errors, and a failed BEGIN opened
    // nothing; autocommit is on again in both cases. The raw call is used because Exec could throw
    // out of this handler into SQLite's C code.
    if (ownTransaction && sqlite3_get_autocommit(db) == 0)
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_result_error(context, e.what(), -1);
  }
}

}  // namespace

// Each argument count is registered separately, so SQLite itself rejects any other number before
// ExportFunction reads argv.
int RegisterCipherExport(sqlite3* db) {
  int rc = sqlite3_create_function_v2(db, "sqlcipher_export", 1, SQLITE_UTF8, nullptr,
                                      ExportFunction, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "sqlcipher_export", 2, SQLITE_UTF8, nullptr, ExportFunction,
                                    nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace KestrinCore

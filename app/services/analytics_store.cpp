/*
 * Keeps transmissions in a SQLite file until they are removed. The constructor opens the file,
 * sets its journal options and creates the table and index where they are missing, so the other
 * methods can count on both. SQLite's rowid serves as the id: a caller gets the oldest one, reads
 * its content with it and later removes the row by it. The methods prepare their statement afresh
 * and release it on return.
 */
#include "services/analytics_store.h"

#include "api/core_values.h"
#include "api/fallible.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Statement;
using KestrinCore::StatementResult;

// Each flush is one small commit; with the write-ahead log and NORMAL sync a commit is an append
// without a sync, and a crash still loses at most the last commits, never the file.
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
// No id column is declared, so the ids are implicit rowids. SQLite may renumber those in a VACUUM,
// so an id must not be kept across one.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS transmission(endpoint_address TEXT, timestamp REAL, content TEXT)";
// Serves both the search for the oldest row and the removal by age, which would otherwise read the
// whole table.
constexpr const char* kCreateIndex =
    "CREATE INDEX IF NOT EXISTS transmission_timestamp ON transmission(timestamp)";
constexpr const char* kInsert =
    "INSERT INTO transmission (endpoint_address, timestamp, content) VALUES (?, ?, ?)";
constexpr const char* kDelete = "DELETE FROM transmission WHERE rowid = ?";
constexpr const char* kDeleteOlder = "DELETE FROM transmission WHERE timestamp < ?";
constexpr const char* kCount = "SELECT COUNT(*) FROM transmission";
// There is no LIMIT, but the caller steps once, and the index delivers the rows already in order.
constexpr const char* kOldest = "SELECT rowid FROM transmission ORDER BY timestamp ASC";
constexpr const char* kSelect =
    "SELECT endpoint_address, timestamp, content FROM transmission WHERE rowid = ?";

QString ColumnText(Statement& statement, size_t column) {
  const CoreStringPtr text(statement.GetString(column));
  return ToUnicodeString(text.get());
}

}  // namespace

SqliteAppAnalyticsStore::SqliteAppAnalyticsStore(const QString& fileName) {
  const DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(ToCoreString(fileName).get(), GetEmptyString()));
  // Raises for a file that is no database.
  connection_.reset(opened->GetValue());
  database_.reset(CreateDatabase(connection_.get()));
  database_->Execute(*ToCoreString(QString::fromLatin1(kJournalMode)));
  database_->Execute(*ToCoreString(QString::fromLatin1(kSynchronous)));
  // The table has to exist before the index on it can be created.
  database_->Execute(*ToCoreString(QString::fromLatin1(kCreateTable)));
  database_->Execute(*ToCoreString(QString::fromLatin1(kCreateIndex)));
}

SqliteAppAnalyticsStore::~SqliteAppAnalyticsStore() {
  // The database borrows the connection.
  database_.reset();
  connection_.reset();
}

DestroyingPtr<Statement> SqliteAppAnalyticsStore::Prepare(const char* sql) {
  return DestroyingPtr<Statement>(
      database_->CreateStatement(*ToCoreString(QString::fromLatin1(sql))));
}

void SqliteAppAnalyticsStore::Add(const AppAnalyticsTransmission& transmission) {
  const DestroyingPtr<Statement> insert = Prepare(kInsert);
  // The bind calls carry no position, so their order must match the columns in the INSERT text.
  insert->BindString(*ToCoreString(transmission.endpointAddress));
  insert->BindDouble(transmission.timestamp.Value());
  insert->BindString(*ToCoreString(transmission.content));
  insert->Execute();
}

void SqliteAppAnalyticsStore::Remove(int64_t id) {
  const DestroyingPtr<Statement> remove = Prepare(kDelete);
  remove->BindInt64(id);
  // An id that is no longer there deletes nothing and is no error.
  remove->Execute();
}

void SqliteAppAnalyticsStore::RemoveOlderThan(DateTime limit) {
  const DestroyingPtr<Statement> remove = Prepare(kDeleteOlder);
  // The comparison is strict, so a row stamped exactly at the limit stays.
  remove->BindDouble(limit.Value());
  remove->Execute();
}

bool SqliteAppAnalyticsStore::IsEmpty() { return Count() == 0; }

int32_t SqliteAppAnalyticsStore::Count() {
  const DestroyingPtr<Statement> count = Prepare(kCount);
  // COUNT(*) yields one row even for an empty table, so the result of the step is not tested.
  count->Step();
  return count->GetInt(0);
}

int64_t SqliteAppAnalyticsStore::GetOldestId() {
  const DestroyingPtr<Statement> oldest = Prepare(kOldest);
  // 0 means that the table is empty; the rowids SQLite assigns here start at 1, so it cannot be
  // mistaken for a row.
  if (oldest->Step() != StatementResult::Row) return 0;
  return oldest->GetInt64(0);
}

AppAnalyticsTransmission SqliteAppAnalyticsStore::Get(int64_t id) {
  const DestroyingPtr<Statement> select = Prepare(kSelect);
  select->BindInt64(id);
  AppAnalyticsTransmission transmission;
  // An unknown id gives a default transmission instead of an error.
  if (select->Step() != StatementResult::Row) return transmission;
  // Columns are numbered from 0 in the order of the SELECT text, so the two must be changed
  // together.
  transmission.endpointAddress = ColumnText(*select, 0);
  transmission.timestamp = DateTime(select->GetDouble(1));
  transmission.content = ColumnText(*select, 2);
  return transmission;
}

}  // namespace Kestrin

/*
 * Compiles SQL on the SQLite handle of a Poco session and keeps the result across executions, with
 * bindings, steps and column reads going to SQLite's C API. Bindings and an execution's first step
 * pass through Compiled, which finds the session's current connection and compiles when needed;
 * the last row, an error or a Reset ends the execution and clears the bindings. Statements are
 * kept by text for one owner, or lent from a pool that borrowers reach through a weak pointer. A
 * scope object groups reads into one transaction and tells the table watches when it ends.
 */
#include "storage/prepared_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "storage/table_change_watch.h"

namespace KestrinCore {

namespace {

// Only a pointer bound under this type reaches the function: SQL cannot make one.
constexpr char kFlagPointerType[] = "kestrin_flag";

// An argument that is not a pointer of this type comes back null and answers 0. The flag is read
// at the call, so a change between two steps shows at the next row evaluated.
void AnswerFlag(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* flag =
      static_cast<const bool*>(sqlite3_value_pointer(arguments[0], kFlagPointerType));
  sqlite3_result_int(context, flag != nullptr && *flag ? 1 : 0);
}

}  // namespace

int AddFlagFunction(sqlite3* db) {
  // Not deterministic, so SQLite asks it again at every row instead of once a statement.
  return sqlite3_create_function_v2(db, kFlagFunction, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                    AnswerFlag, nullptr, nullptr, nullptr);
}

PreparedStatement::PreparedStatement(Poco::Data::Session& session, std::string sql)
    : session_(session), sql_(std::move(sql)) {}

// Finalizing null does nothing, so a statement that was never compiled needs no check.
PreparedStatement::~PreparedStatement() { sqlite3_finalize(statement_); }

sqlite3_stmt* PreparedStatement::Compiled() {
  // Looking the session's connection up costs more than binding a value: it is looked up once
  // an execution, at its first binding or step.
  if (checked_ && statement_ != nullptr) return statement_;
  if (!session_.isConnected()) throw Poco::Data::NotConnectedException(sql_);
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session_);
  // Same connection as last time: the compiled form still holds, and only the lookup is marked
  // done for this execution.
  if (statement_ != nullptr && db == db_) {
    checked_ = true;
    return statement_;
  }
  // Compiled on a connection the session has left: that one may be gone.
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  // Set before compiling, so that Raise reads the error from the connection that failed.
  db_ = db;
  const int rc =
      sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size()), &statement_, nullptr);
  if (rc != SQLITE_OK) Raise(rc);
  checked_ = true;
  return statement_;
}

// Ends the execution before throwing: the statement is reset, its bindings are dropped, and the
// next binding looks the connection up again.
void PreparedStatement::Raise(int rc) {
  const std::string message = sql_;
  checked_ = false;
  if (statement_ != nullptr) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Poco::Data::SQLite::Utility::throwException(db_, rc, message);
  // Keeps the promise not to return, should the call above come back without throwing.
  throw Poco::Data::DataException(message);
}

PreparedStatement& PreparedStatement::Bind(int index, const std::string& text) {
  const int rc = sqlite3_bind_text(Compiled(), index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

// SQLite keeps only the pointer, so a temporary string passed here would be gone before the step
// reads it.
PreparedStatement& PreparedStatement::BindUncopied(int index, const std::string& text) {
  const int rc = sqlite3_bind_text(Compiled(), index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_STATIC);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

PreparedStatement& PreparedStatement::BindUncopied(int index,
                                                   const Poco::Nullable<std::string>& text) {
  if (!text.isNull()) return BindUncopied(index, text.value());
  const int rc = sqlite3_bind_null(Compiled(), index);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int index, const Poco::Nullable<std::string>& text) {
  if (!text.isNull()) return Bind(index, text.value());
  const int rc = sqlite3_bind_null(Compiled(), index);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int index, const Poco::Nullable<double>& number) {
  if (!number.isNull()) return Bind(index, number.value());
  const int rc = sqlite3_bind_null(Compiled(), index);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int index, double number) {
  const int rc = sqlite3_bind_double(Compiled(), index, number);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

// 18446744073709551615 is stored as -1: it sorts before 0 in SQL, and a reader of Integer must
// cast it back.
PreparedStatement& PreparedStatement::Bind(int index, uint64_t number) {
  // As Poco binds an unsigned 64-bit number: its bits as SQLite's signed integer.
  return Bind(index, static_cast<int64_t>(number));
}

PreparedStatement& PreparedStatement::Bind(int index, int64_t number) {
  const int rc = sqlite3_bind_int64(Compiled(), index, number);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

// A null pointer binds NULL whatever the size; an empty blob needs a non-null pointer or
// BindZeroBlob with size 0.
PreparedStatement& PreparedStatement::BindBlob(int index, const void* bytes, size_t size) {
  const int rc = sqlite3_bind_blob64(Compiled(), index, bytes, static_cast<sqlite3_uint64>(size),
                                     SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

PreparedStatement& PreparedStatement::BindFlag(int index, const bool* flag) {
  const int rc =
      sqlite3_bind_pointer(Compiled(), index, const_cast<bool*>(flag), kFlagPointerType, nullptr);
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

int PreparedStatement::ParameterIndex(const char* name) {
  return sqlite3_bind_parameter_index(Compiled(), name);
}

PreparedStatement& PreparedStatement::BindZeroBlob(int index, uint64_t size) {
  const int rc = sqlite3_bind_zeroblob64(Compiled(), index, static_cast<sqlite3_uint64>(size));
  if (rc != SQLITE_OK) Raise(rc);
  return *this;
}

// The count belongs to the connection, so another statement that changes rows there replaces it; 0
// before the first compilation.
int64_t PreparedStatement::Changes() const { return db_ ? sqlite3_changes64(db_) : 0; }

int64_t PreparedStatement::LastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// Overwrites in place and cannot change the blob's length, so the row must already have its full
// size. 2500000 bytes go out as two blocks of 1048576 and a last one of 402848.
void PreparedStatement::WriteBlob(const char* table, const char* column, int64_t rowid,
                                  const void* bytes, size_t size) {
  constexpr size_t kBlock = 1048576;
  // Called for its effect on db_, which must be the session's current connection before the blob
  // is opened.
  Compiled();
  sqlite3_blob* blob = nullptr;
  int rc = sqlite3_blob_open(db_, "main", table, column, rowid, 1, &blob);
  const auto* from = static_cast<const char*>(bytes);
  for (size_t done = 0; rc == SQLITE_OK && done < size; done += kBlock) {
    const size_t count = std::min(kBlock, size - done);
    rc = sqlite3_blob_write(blob, from + done, static_cast<int>(count), static_cast<int>(done));
  }
  // Closed after a failed write too; closing can fail by itself, and that error counts only when
  // no earlier one is known.
  const int closed = sqlite3_blob_close(blob);
  if (rc == SQLITE_OK) rc = closed;
  if (rc != SQLITE_OK) {
    Poco::Data::SQLite::Utility::throwException(db_, rc, sql_);
    throw Poco::Data::DataException(sql_);
  }
}

void PreparedStatement::Run() {
  while (Step()) {
  }
}

// A statement is busy once stepped and until it finishes or is reset, so only the first step of an
// execution goes through Compiled.
bool PreparedStatement::Step() {
  // Between two rows the statement runs on the connection it was compiled on; looking the
  // session's connection up again cost more than reading a row of a small index.
  sqlite3_stmt* statement =
      statement_ != nullptr && sqlite3_stmt_busy(statement_) ? statement_ : Compiled();
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Raise(rc);
  // The bindings go with the last row, so each execution must bind all its values again.
  Reset();
  return false;
}

void PreparedStatement::Reset() {
  checked_ = false;
  if (statement_ == nullptr) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// Columns count from 0, unlike bindings, and can be read only while Step's last answer was true.
bool PreparedStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string PreparedStatement::Text(int column) const {
  // The text is asked for before its length, because the call may convert the value and so change
  // its byte count.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return std::string();
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

int64_t PreparedStatement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double PreparedStatement::Real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string_view PreparedStatement::Bytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  // Both NULL and an empty blob end here; IsNull tells them apart.
  if (bytes == nullptr) return {};
  return std::string_view(static_cast<const char*>(bytes),
                          static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

// One statement per text: asking for the same text again resets a read still under way on it. The
// reference stays valid as the map grows, since the map holds pointers.
PreparedStatement& PreparedStatements::Get(const std::string& sql) {
  std::unique_ptr<PreparedStatement>& statement = statements_[sql];
  if (!statement) statement = std::make_unique<PreparedStatement>(session_, sql);
  // A query that an exception left between two rows starts afresh.
  statement->Reset();
  return *statement;
}

std::unique_ptr<PreparedStatement> StatementPool::Take(const std::string& sql) {
  for (auto idle = idle_.rbegin(); idle != idle_.rend(); ++idle) {
    if ((*idle)->Sql() != sql) continue;
    std::unique_ptr<PreparedStatement> statement = std::move(*idle);
    // A reverse iterator's base lies one past its element: for index 1 of three, base gives 2 and
    // the next one's base gives 1, the emptied slot to erase.
    idle_.erase(std::next(idle).base());
    return statement;
  }
  return std::make_unique<PreparedStatement>(session_, sql);
}

void StatementPool::Give(std::unique_ptr<PreparedStatement> statement) {
  if (!statement) return;
  // Reset now, so that an idle statement holds no read open on the file.
  statement->Reset();
  // The front is the one given back longest ago; the ninth idle statement pushes it out and
  // finalizes it.
  if (idle_.size() == kKept) idle_.erase(idle_.begin());
  idle_.push_back(std::move(statement));
}

LentStatement::LentStatement(const std::weak_ptr<StatementPool>& pool, const std::string& sql)
    : pool_(pool) {
  const std::shared_ptr<StatementPool> lender = pool.lock();
  if (!lender) throw Poco::Data::NotConnectedException(sql);
  statement_ = lender->Take(sql);
}

LentStatement::~LentStatement() { GiveBack(); }

LentStatement& LentStatement::operator=(LentStatement&& other) noexcept {
  if (this != &other) {
    // The statement held so far returns to its own pool before both members are replaced.
    GiveBack();
    pool_ = std::move(other.pool_);
    statement_ = std::move(other.statement_);
  }
  return *this;
}

void LentStatement::GiveBack() {
  if (!statement_) return;
  // The locked pointer keeps the pool alive during Give; when the pool is gone, the reset below
  // finalizes the statement instead.
  if (const std::shared_ptr<StatementPool> pool = pool_.lock()) {
    pool->Give(std::move(statement_));
  }
  statement_.reset();
}

ReadTogether::ReadTogether(Poco::Data::Session& session) : session_(session) {
  if (!session.isConnected()) return;
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  // Autocommit off means that the caller has a transaction open; db_ then stays null and the
  // destructor leaves it alone.
  if (db == nullptr || sqlite3_get_autocommit(db) == 0) return;
  // A plain BEGIN takes no lock yet; the first read does. If it fails, the reads still work, each
  // with its own lock.
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) db_ = db;
}

ReadTogether::~ReadTogether() {
  // Autocommit back on means that the transaction has already ended, so there is nothing to
  // commit.
  if (db_ == nullptr || sqlite3_get_autocommit(db_) != 0) return;
  // Only reads ran, so ending the transaction just releases the lock.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A failed COMMIT can leave the transaction open, and the session's next BEGIN would then
    // fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // Other connections may write from now on.
  TableChangeWatch::Forget(session_);
}

}  // namespace KestrinCore

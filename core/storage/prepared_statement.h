// Statements compiled once and run many times on one session. Poco compiles a statement's text
// again at every execution, which costs more than the work of a small insert; the bulk paths
// (note and value rows, index rows, resources) keep theirs compiled here instead.
//
// Values are bound by 1-based position before each Run or first Step, exactly as Poco binds
// them (texts and blobs copied, 64-bit integers, doubles, NULL for a null Nullable). A failing
// step raises the exception Poco raises for the same SQLite error and leaves the statement
// ready to run again. A statement follows its session to a new connection (after a reopen) by
// compiling again; it must not outlive the session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <Poco/Nullable.h>

struct sqlite3;
struct sqlite3_stmt;

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

// The SQL function over a parameter bound with BindFlag: 1 while the flag is set, else 0.
// Every connection of the library has it; statements only, never views or triggers.
inline constexpr const char* kFlagFunction = "kestrin_flag";
// Registers kFlagFunction on db; answers the SQLite result code.
int AddFlagFunction(sqlite3* db);

class PreparedStatement {
 public:
  PreparedStatement(Poco::Data::Session& session, std::string sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  PreparedStatement& Bind(int index, const std::string& text);
  PreparedStatement& Bind(int index, const Poco::Nullable<std::string>& text);
  PreparedStatement& Bind(int index, const Poco::Nullable<double>& number);
  PreparedStatement& Bind(int index, double number);
  PreparedStatement& Bind(int index, uint64_t number);
  PreparedStatement& Bind(int index, int64_t number);
  PreparedStatement& BindBlob(int index, const void* bytes, size_t size);
  // Not copied: the text must stay as it is until the run ends (Run, or the Step that ends it,
  // or Reset).
  PreparedStatement& BindUncopied(int index, const std::string& text);
  PreparedStatement& BindUncopied(int index, const Poco::Nullable<std::string>& text);
  // A blob of size zero bytes that SQLite does not hold in memory; WriteBlob fills it.
  PreparedStatement& BindZeroBlob(int index, uint64_t size);
  // A flag that the caller may change between steps: kFlagFunction of the parameter reads it
  // at each row. It must outlive the statement's run.
  PreparedStatement& BindFlag(int index, const bool* flag);
  // The position of a named parameter (":name"); 0 when the statement has none of that name.
  int ParameterIndex(const char* name);

  // Runs a statement that gives no rows; the bindings are cleared afterwards.
  void Run();
  // The next row of a query: false after the last, when the statement is ready to run again.
  bool Step();
  // Ends a query before its last row.
  void Reset();
  bool IsNull(int column) const;
  std::string Text(int column) const;
  int64_t Integer(int column) const;
  double Real(int column) const;
  // The column's bytes as stored, valid until the next Step or Reset.
  std::string_view Bytes(int column) const;
  // After Run: the rows the statement changed, and the rowid of the row it inserted.
  int64_t Changes() const;
  int64_t LastInsertRowId() const;
  const std::string& Sql() const { return sql_; }
  // Writes the bytes over the row's blob, which holds at least as many, block by block, so that
  // SQLite never holds more than a block and its page cache however large the value.
  void WriteBlob(const char* table, const char* column, int64_t rowid, const void* bytes,
                 size_t size);

 private:
  sqlite3_stmt* Compiled();
  [[noreturn]] void Raise(int rc);

  Poco::Data::Session& session_;
  const std::string sql_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  // The connection was looked up for the execution under way.
  bool checked_ = false;
};

// A mapper's compiled statements by their text.
class PreparedStatements {
 public:
  explicit PreparedStatements(Poco::Data::Session& session) : session_(session) {}
  PreparedStatement& Get(const std::string& sql);

 private:
  Poco::Data::Session& session_;
  std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> statements_;
};

// Compiled statements lent to one reader at a time, for readers that may be open together (two
// searches of the same shape): Take hands out a statement of that text, the one given back
// last when there is one, and Give takes a statement back reset, its read ended. Only the few
// texts given back last are kept, so that texts with values in them do not pile up.
class StatementPool {
 public:
  explicit StatementPool(Poco::Data::Session& session) : session_(session) {}
  StatementPool(const StatementPool&) = delete;
  StatementPool& operator=(const StatementPool&) = delete;

  std::unique_ptr<PreparedStatement> Take(const std::string& sql);
  void Give(std::unique_ptr<PreparedStatement> statement);

 private:
  static constexpr size_t kKept = 8;

  Poco::Data::Session& session_;
  // The one given back last at the end.
  std::vector<std::unique_ptr<PreparedStatement>> idle_;
};

// A statement lent by a pool while its reader lasts: given back at the end, or finalized there
// when the pool went first. Borrowing of a pool that is gone, with its session, raises
// Poco::Data::NotConnectedException.
class LentStatement {
 public:
  LentStatement() = default;
  LentStatement(const std::weak_ptr<StatementPool>& pool, const std::string& sql);
  ~LentStatement();
  LentStatement(LentStatement&& other) noexcept = default;
  LentStatement& operator=(LentStatement&& other) noexcept;

  explicit operator bool() const { return statement_ != nullptr; }
  PreparedStatement& operator*() const { return *statement_; }
  PreparedStatement* operator->() const { return statement_.get(); }

 private:
  void GiveBack();

  std::weak_ptr<StatementPool> pool_;
  std::unique_ptr<PreparedStatement> statement_;
};

// Reads that share one shared lock of the file while the scope lasts. Outside a transaction
// SQLite takes and drops its lock and looks for a journal at every statement, which costs more
// than a small read; here a transaction that only reads is begun and ended with the scope.
// Inside the caller's transaction nothing changes. Nothing may be written in the scope. Its end
// counts as the end of a transaction for the table watches, which SQLite's hooks do not report
// for one that only read.
class ReadTogether {
 public:
  explicit ReadTogether(Poco::Data::Session& session);
  ~ReadTogether();
  ReadTogether(const ReadTogether&) = delete;
  ReadTogether& operator=(const ReadTogether&) = delete;

 private:
  Poco::Data::Session& session_;
  sqlite3* db_ = nullptr;
};

}  // namespace KestrinCore

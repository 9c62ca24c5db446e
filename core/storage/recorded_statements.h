// Statements that the undo log's triggers write, read back from a notebook file and run again.
// The file may come from anywhere, so a statement runs only when it has one of the three
// shapes the triggers write, on one of the recorded tables, and when SQLite's authorizer finds
// nothing else in it: no other statement, table, function, sub-select, pragma or attachment.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

// "DELETE FROM t WHERE rowid=n", "UPDATE t SET c='||quote(...)||',... WHERE rowid=n" and
// "INSERT INTO t(rowid,c,...) VALUES(n,...)" with literal values only, one statement, t one of
// the tables; names bare or between double quotes.
bool IsRecordedStatementShape(const std::string& sql, const std::set<std::string>& tables);
// Checks and runs the statements of one replay. A statement's values are bound to the
// compiled text of its shape (the statement with a parameter for every value), so that the
// statements of one shape share one compilation: compiling a change of a table with triggers
// and foreign keys costs far more than running it, and a big step replays hundreds of
// thousands of them. The runner finalizes its statements when it goes, so it must not outlive
// the session.
class RecordedStatementRunner {
 public:
  RecordedStatementRunner(Poco::Data::Session& session, const std::set<std::string>& tables);
  ~RecordedStatementRunner();
  RecordedStatementRunner(const RecordedStatementRunner&) = delete;
  RecordedStatementRunner& operator=(const RecordedStatementRunner&) = delete;

  // Raises InvalidDatabaseException, running nothing, unless the statement has a recorded
  // shape and its shape compiles under the authorizer.
  void Check(const std::string& sql);
  // Checks the statement as above, then runs it; SQLite's errors raise Poco's exceptions.
  void Execute(const std::string& sql);

 private:
  using Literals = std::vector<std::pair<size_t, size_t>>;
  // The compiled shape of the statement; literals gets where its values stand.
  sqlite3_stmt* Compiled(const std::string& sql, Literals& literals);

  sqlite3* db_;
  const std::set<std::string> tables_;
  std::unordered_map<std::string, sqlite3_stmt*> compiled_;
};
// The SQL function the undo log's triggers write a blob's literal with, added to the session's
// connection: kRecordedBlobFunction(b) is text between single quotes (quotes doubled) for a
// blob with bytes and no zero byte, which the replay binds back as the same bytes in a UTF-8
// database, and X'..' as quote() writes it for any other. A note's text is such a blob: as hex
// its record would be twice its size, built and written with every save of the note.
inline constexpr char kRecordedBlobFunction[] = "kx_recorded_blob";
void AddRecordedBlobFunction(Poco::Data::Session& session);
// Runs a text of several statements of the library's own, one after the other.
void ExecuteSqlScript(Poco::Data::Session& session, const std::string& sql);

}  // namespace KestrinCore

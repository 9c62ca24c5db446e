// Running one SELECT text and keeping all of its rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Poco::Data {
class RecordSet;
class Session;
}  // namespace Poco::Data

namespace KestrinCore {

// Executes the text completely and answers a record set over its rows, before the first one;
// the caller owns it. Raises Poco's NotConnectedException when the session is not connected,
// its NullPointerException when the session has no implementation, and the statement's errors.
std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectStatement(Poco::Data::Session& session,
                                                              const std::string& sql);

// Statements that run in order, the last one a SELECT; each text is exactly one statement.
using SqlScript = std::vector<std::string>;

// Runs every statement of the script before the last one (set-up statements such as a
// temporary table), then the last one as ExecuteSelectStatement does. A text that holds more
// than one statement (anything but blanks after its first) is refused before it runs, and so is
// an empty script: Poco::Data::SQLite::InvalidSQLStatementException.
std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectScript(Poco::Data::Session& session,
                                                           const SqlScript& script);

// A SELECT that runs at the first Step and then walks only the rows it fetched, so that changes
// made while walking do not disturb the walk (the enumerators over a query).
class DeferredSelect {
 public:
  // The session is not owned.
  DeferredSelect(Poco::Data::Session& session, std::string sql);
  ~DeferredSelect();
  DeferredSelect(const DeferredSelect&) = delete;
  DeferredSelect& operator=(const DeferredSelect&) = delete;

  // Moves to the first row, then to the next; false past the last.
  bool Step();
  // The current row; only after a Step that answered true.
  Poco::Data::RecordSet& Rows() { return *rows_; }

 private:
  Poco::Data::Session& session_;
  std::string sql_;
  std::unique_ptr<Poco::Data::RecordSet> rows_;
  bool more_ = false;
};

}  // namespace KestrinCore

// Running one SELECT text and keeping all of its rows.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sql/sql_query.h"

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
// The same with the statement's parameters bound to the texts, the first text to parameter 1.
std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectStatement(
    Poco::Data::Session& session, const std::string& sql, const std::vector<std::string>& bound);

// Statements that run in order, the last one a SELECT; each text is exactly one statement. The
// statements name their values as parameters, which are bound from the parameters' texts.
struct SqlScript {
  SqlScript() = default;
  SqlScript(std::initializer_list<std::string> texts) : statements(texts) {}
  explicit SqlScript(std::vector<std::string> texts, SqlParameters bound = {})
      : statements(std::move(texts)), parameters(std::move(bound)) {}

  std::vector<std::string> statements;
  SqlParameters parameters;
};

// Runs every statement of the script before the last one (set-up statements such as a
// temporary table), then the last one as ExecuteSelectStatement does, each with its parameters
// bound. A text that holds more than one statement (anything but blanks after its first) is
// refused before it runs, and so are an empty script and a statement with a parameter that the
// script's parameters do not name: Poco::Data::SQLite::InvalidSQLStatementException.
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

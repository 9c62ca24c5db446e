// Running one SELECT text and keeping all of its rows.
#pragma once

#include <memory>
#include <string>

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

// Runs every statement of the text before the last one (set-up statements such as a temporary
// table), then the last one as ExecuteSelectStatement does. Statements are found by SQLite's
// own parser, so semicolons inside literals are no boundary.
std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectScript(Poco::Data::Session& session,
                                                           const std::string& sql);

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

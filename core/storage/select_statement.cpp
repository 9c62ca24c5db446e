#include "storage/select_statement.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <sqlite3.h>

#include <cctype>

namespace KestrinCore {

std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectStatement(Poco::Data::Session& session,
                                                              const std::string& sql) {
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  Poco::Data::Statement statement(session);
  statement << sql;
  statement.execute();
  return std::make_unique<Poco::Data::RecordSet>(statement);
}

namespace {

bool IsBlank(const char* text, const char* end) {
  for (; text != end; ++text) {
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectScript(Poco::Data::Session& session,
                                                           const SqlScript& script) {
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  if (script.empty()) throw Poco::Data::SQLite::InvalidSQLStatementException("an empty script");
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  const auto prepared = [db](const std::string& text) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement, &tail) !=
        SQLITE_OK) {
      throw Poco::Data::SQLite::InvalidSQLStatementException(sqlite3_errmsg(db));
    }
    // A statement's text ends with it: whatever follows would run unseen (Poco runs the rest of a
    // text as further statements).
    if (statement == nullptr || !IsBlank(tail, text.c_str() + text.size())) {
      sqlite3_finalize(statement);
      throw Poco::Data::SQLite::InvalidSQLStatementException(
          "a script text must hold exactly one statement");
    }
    return statement;
  };
  for (size_t i = 0; i + 1 < script.size(); ++i) {
    sqlite3_stmt* statement = prepared(script[i]);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (!error.empty()) throw Poco::Data::SQLite::InvalidSQLStatementException(error);
  }
  // The last one is checked the same way, then runs through Poco for its record set.
  sqlite3_finalize(prepared(script.back()));
  return ExecuteSelectStatement(session, script.back());
}

DeferredSelect::DeferredSelect(Poco::Data::Session& session, std::string sql)
    : session_(session), sql_(std::move(sql)) {}

DeferredSelect::~DeferredSelect() = default;

bool DeferredSelect::Step() {
  if (!rows_) {
    rows_ = ExecuteSelectStatement(session_, sql_);
    more_ = rows_->moveFirst();
  } else if (more_) {
    more_ = rows_->moveNext();
  }
  return more_;
}

}  // namespace KestrinCore

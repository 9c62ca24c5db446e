/*
 * Runs SELECT texts through Poco and keeps their rows in a record set. A script goes partly
 * through the SQLite C API: each text is compiled and checked, its parameter names are turned into
 * texts by position, and the set-up statements are stepped there, while the last one is handed to
 * Poco. Everything happens on the session's one connection, which is why temporary tables made by
 * earlier statements are visible to later ones.
 */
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
  return ExecuteSelectStatement(session, sql, {});
}

std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectStatement(
    Poco::Data::Session& session, const std::string& sql, const std::vector<std::string>& bound) {
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  Poco::Data::Statement statement(session);
  statement << sql;
  // The comma is Poco's operator for adding a binding; the order of the calls decides the
  // parameter positions.
  for (const std::string& text : bound) statement, Poco::Data::Keywords::bind(text);
  statement.execute();
  // The record set shares the statement's implementation, so it stays usable after the local
  // statement goes.
  return std::make_unique<Poco::Data::RecordSet>(statement);
}

namespace {

// Goes by the end pointer, not by a terminator, so a zero byte counts as content, as does a
// trailing SQL comment. The cast is needed because isspace is undefined for negative char values.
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
  const std::vector<std::string>& statements = script.statements;
  if (statements.empty()) throw Poco::Data::SQLite::InvalidSQLStatementException("an empty script");
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  // Compiles one text without running it; the caller must finalize the result. Blank or
  // comment-only text compiles without error to a null statement, hence the separate test for
  // null.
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
  // The texts of the statement's parameters by position; a parameter left unbound would
  // compare as NULL and quietly find nothing.
  const auto boundTexts = [&script](sqlite3_stmt* statement) {
    std::vector<std::string> texts;
    const int count = sqlite3_bind_parameter_count(statement);
    // SQLite numbers parameters from 1 and gives a name that is repeated in one statement a single
    // number.
    for (int i = 1; i <= count; ++i) {
      const std::string* text = script.parameters.Find(sqlite3_bind_parameter_name(statement, i));
      if (text == nullptr) {
        sqlite3_finalize(statement);
        throw Poco::Data::SQLite::InvalidSQLStatementException(
            "a script's statement names a parameter it has no value for");
      }
      texts.push_back(*text);
    }
    return texts;
  };
  // Each text is compiled only after the one before it has run, since it may name a table made
  // there. An error in a later text therefore leaves the effects of the earlier ones in place.
  // With three texts, i takes 0 and 1; with one, the loop is skipped.
  for (size_t i = 0; i + 1 < statements.size(); ++i) {
    sqlite3_stmt* statement = prepared(statements[i]);
    const std::vector<std::string> texts = boundTexts(statement);
    for (size_t at = 0; at < texts.size(); ++at) {
      // SQLITE_STATIC means SQLite keeps no copy, so texts must live until the statement is
      // finalized.
      sqlite3_bind_text(statement, static_cast<int>(at + 1), texts[at].data(),
                        static_cast<int>(texts[at].size()), SQLITE_STATIC);
    }
    int rc;
    // Rows of a set-up statement are discarded, but it must be stepped to the end to take full
    // effect.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    // The message is copied before finalizing, because it belongs to the connection and later
    // calls may overwrite it.
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (!error.empty()) throw Poco::Data::SQLite::InvalidSQLStatementException(error);
  }
  // The last one is checked the same way, then runs through Poco for its record set.
  sqlite3_stmt* last = prepared(statements.back());
  const std::vector<std::string> texts = boundTexts(last);
  sqlite3_finalize(last);
  return ExecuteSelectStatement(session, statements.back(), texts);
}

DeferredSelect::DeferredSelect(Poco::Data::Session& session, std::string sql)
    : session_(session), sql_(std::move(sql)) {}

// Defined here, where RecordSet is a complete type, as the unique_ptr needs to delete it.
DeferredSelect::~DeferredSelect() = default;

// rows_ being set marks the query as run, so an empty result answers false from then on without
// running again. If the query throws, rows_ stays null and the next Step runs it anew.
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

#include "storage/recorded_statements.h"

#include <sqlite3.h>

#include <cctype>

#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include "api/exceptions.h"
#include "sql/database_constants.h"

namespace KestrinCore {
namespace {

constexpr const char* kForeignStatement = "the revision log holds a statement it did not record";

// A cursor over the statement text that takes the pieces the triggers write.
class ShapeReader {
 public:
  explicit ShapeReader(const std::string& text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(const std::string& word) {
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }
  // A bare name, or one between double quotes with doubled quotes inside (the triggers write
  // those); name is the identifier it stands for.
  bool TakeName(std::string& name) {
    if (pos_ < text_.size() && text_[pos_] == '"') return TakeQuotedName(name);
    const size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '_')) {
      ++pos_;
    }
    name = text_.substr(start, pos_ - start);
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  }
  bool TakeInteger() {
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return pos_ > start;
  }
  // What quote() writes: NULL, a number, a text between single quotes with doubled quotes
  // inside, or a blob X'..'.
  bool TakeLiteral() {
    if (Take("NULL")) return true;
    if (Take("X'")) {
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
        ++pos_;
      }
      return Take("'");
    }
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] != '\'') continue;
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          ++pos_;
          continue;
        }
        ++pos_;
        return true;
      }
      return false;
    }
    return TakeNumber();
  }

 private:
  bool TakeNumber() {
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      const bool exponentSign =
          (c == '-' || c == '+') && pos_ > start && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E');
      if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' &&
          !exponentSign) {
        break;
      }
      ++pos_;
    }
    return pos_ > start && std::isdigit(static_cast<unsigned char>(text_[start]));
  }

  bool TakeQuotedName(std::string& name) {
    name.clear();
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '"') {
        name += text_[pos_];
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        name += '"';
        ++pos_;
      } else {
        ++pos_;
        return !name.empty();
      }
    }
    return false;
  }

  const std::string& text_;
  size_t pos_ = 0;
};

bool TakeTable(ShapeReader& reader, const std::set<std::string>& tables) {
  std::string table;
  return reader.TakeName(table) && tables.contains(table);
}

bool TakeRowidTail(ShapeReader& reader) {
  return reader.Take(" WHERE rowid=") && reader.TakeInteger() && reader.AtEnd();
}

// The note locks follow a note row through their foreign key: SQLite checks and cascades them
// as part of the recorded statement, outside any trigger, so they are reached, never written
// in their own right.
bool IsReachedByForeignKey(int action, const char* table) {
  return action != SQLITE_INSERT && std::string(table) == DatabaseConstants::UserNoteTable;
}

struct AuthorizerScope {
  AuthorizerScope(sqlite3* db, const std::set<std::string>& tables) : db(db), tables(tables) {
    sqlite3_set_authorizer(db, &Authorize, this);
  }
  ~AuthorizerScope() { sqlite3_set_authorizer(db, nullptr, nullptr); }

  // Top-level code may only write and read the recorded tables of the main database; what the
  // schema's own triggers and foreign keys do in turn is what any change of those rows does.
  // Only the log's own text is judged: what the engine prepares while it runs that text (the
  // full-text table's statements over its own tables, a re-preparation of the same text after
  // a schema change) comes from SQLite and the schema, not from the file's log.
  static int Authorize(void* self, int action, const char* first, const char*,
                       const char* database, const char* trigger) {
    const auto& scope = *static_cast<const AuthorizerScope*>(self);
    if (trigger != nullptr || !scope.preparing) return SQLITE_OK;
    switch (action) {
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE:
      case SQLITE_READ:
        return first != nullptr && database != nullptr && std::string(database) == "main" &&
                       (scope.tables.contains(first) || IsReachedByForeignKey(action, first))
                   ? SQLITE_OK
                   : SQLITE_DENY;
      case SQLITE_SELECT:
        // SQLite codes the VALUES row of an insert as a select; the shape allows no other.
        return SQLITE_OK;
      default:
        return SQLITE_DENY;
    }
  }

  sqlite3* db;
  const std::set<std::string>& tables;
  bool preparing = false;
};

// The compiled statement, or raises; the caller finalizes it.
sqlite3_stmt* Prepare(AuthorizerScope& scope, const std::string& sql) {
  if (!IsRecordedStatementShape(sql, scope.tables)) {
    throw InvalidDatabaseException(kForeignStatement);
  }
  sqlite3* db = scope.db;
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  scope.preparing = true;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement,
                                    &tail);
  scope.preparing = false;
  if (rc == SQLITE_AUTH) {
    sqlite3_finalize(statement);
    throw InvalidDatabaseException(kForeignStatement);
  }
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    Poco::Data::SQLite::Utility::throwException(db, rc);
  }
  if (statement == nullptr || (tail != nullptr && *tail != '\0')) {
    sqlite3_finalize(statement);
    throw InvalidDatabaseException(kForeignStatement);
  }
  return statement;
}

}  // namespace

bool IsRecordedStatementShape(const std::string& sql, const std::set<std::string>& tables) {
  ShapeReader reader(sql);
  if (reader.Take("DELETE FROM ")) return TakeTable(reader, tables) && TakeRowidTail(reader);
  if (reader.Take("UPDATE ")) {
    if (!TakeTable(reader, tables) || !reader.Take(" SET ")) return false;
    std::string column;
    do {
      if (!reader.TakeName(column) || !reader.Take("=") || !reader.TakeLiteral()) return false;
    } while (reader.Take(","));
    return TakeRowidTail(reader);
  }
  if (reader.Take("INSERT INTO ")) {
    if (!TakeTable(reader, tables) || !reader.Take("(rowid")) return false;
    size_t columns = 0;
    std::string column;
    while (reader.Take(",")) {
      if (!reader.TakeName(column)) return false;
      ++columns;
    }
    if (!reader.Take(") VALUES(") || !reader.TakeInteger()) return false;
    for (size_t i = 0; i < columns; ++i) {
      if (!reader.Take(",") || !reader.TakeLiteral()) return false;
    }
    return reader.Take(")") && reader.AtEnd();
  }
  return false;
}

void CheckRecordedStatement(Poco::Data::Session& session, const std::string& sql,
                            const std::set<std::string>& tables) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  AuthorizerScope scope(db, tables);
  sqlite3_finalize(Prepare(scope, sql));
}

void ExecuteRecordedStatement(Poco::Data::Session& session, const std::string& sql,
                              const std::set<std::string>& tables) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  AuthorizerScope scope(db, tables);
  sqlite3_stmt* statement = Prepare(scope, sql);
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) Poco::Data::SQLite::Utility::throwException(db, rc);
}

void ExecuteSqlScript(Poco::Data::Session& session, const std::string& sql) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message != nullptr ? message : "";
  sqlite3_free(message);
  if (rc != SQLITE_OK) Poco::Data::SQLite::Utility::throwException(db, rc, text);
}

}  // namespace KestrinCore

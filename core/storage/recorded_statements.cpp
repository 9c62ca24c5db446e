#include "storage/recorded_statements.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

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
  // spans, when given, gets the start and end of every literal value taken.
  explicit ShapeReader(const std::string& text,
                       std::vector<std::pair<size_t, size_t>>* spans = nullptr)
      : text_(text), spans_(spans) {}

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
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    name = text_.substr(start, pos_ - start);
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  }
  bool TakeInteger() {
    const size_t literal = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return pos_ > start && Taken(literal);
  }
  // What quote() writes: NULL, a number, a text between single quotes with doubled quotes
  // inside, or a blob X'..'.
  bool TakeLiteral() {
    const size_t literal = pos_;
    if (Take("NULL")) return Taken(literal);
    if (Take("X'")) {
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
        ++pos_;
      }
      return Take("'") && Taken(literal);
    }
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] != '\'') continue;
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          ++pos_;
          continue;
        }
        ++pos_;
        return Taken(literal);
      }
      return false;
    }
    return TakeNumber() && Taken(literal);
  }

 private:
  bool Taken(size_t start) {
    if (spans_ != nullptr) spans_->emplace_back(start, pos_);
    return true;
  }

  bool TakeNumber() {
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      const bool exponentSign = (c == '-' || c == '+') && pos_ > start &&
                                (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E');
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
  std::vector<std::pair<size_t, size_t>>* spans_;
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
  static int Authorize(void* self, int action, const char* first, const char*, const char* database,
                       const char* trigger) {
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

// The compiled statement of a shape already read, or raises; the caller finalizes it.
sqlite3_stmt* Prepare(AuthorizerScope& scope, const std::string& sql) {
  sqlite3* db = scope.db;
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  scope.preparing = true;
  const int rc =
      sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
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

namespace {

bool ReadShape(const std::string& sql, const std::set<std::string>& tables,
               std::vector<std::pair<size_t, size_t>>* spans) {
  ShapeReader reader(sql, spans);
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

// Binds the literal the text holds, as SQLite would read it in the statement.
void BindLiteral(sqlite3_stmt* statement, int index, std::string_view literal) {
  int rc = SQLITE_OK;
  if (literal == "NULL") {
    rc = sqlite3_bind_null(statement, index);
  } else if (literal.starts_with("X'")) {
    const std::string_view hex = literal.substr(2, literal.size() - 3);
    if (hex.size() % 2 != 0) throw InvalidDatabaseException(kForeignStatement);
    std::string bytes(hex.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
      unsigned byte = 0;
      std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
      bytes[i] = static_cast<char>(byte);
    }
    rc = sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  } else if (literal.starts_with('\'')) {
    std::string text;
    text.reserve(literal.size() - 2);
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
      text += literal[i];
      if (literal[i] == '\'') ++i;  // a doubled quote stands for one
    }
    rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
  } else {
    int64_t whole = 0;
    const char* end = literal.data() + literal.size();
    const auto [stop, error] = std::from_chars(literal.data(), end, whole);
    if (error == std::errc() && stop == end) {
      rc = sqlite3_bind_int64(statement, index, whole);
    } else {
      // A fraction, an exponent, or a whole number beyond 64 bits: SQLite reads it as a real.
      const std::string number(literal);
      char* numberEnd = nullptr;
      const double real = std::strtod(number.c_str(), &numberEnd);
      if (numberEnd != number.c_str() + number.size()) {
        throw InvalidDatabaseException(kForeignStatement);
      }
      rc = sqlite3_bind_double(statement, index, real);
    }
  }
  if (rc != SQLITE_OK) throw InvalidDatabaseException(kForeignStatement);
}

}  // namespace

bool IsRecordedStatementShape(const std::string& sql, const std::set<std::string>& tables) {
  return ReadShape(sql, tables, nullptr);
}

RecordedStatementRunner::RecordedStatementRunner(Poco::Data::Session& session,
                                                 const std::set<std::string>& tables)
    : db_(Poco::Data::SQLite::Utility::dbHandle(session)), tables_(tables) {}

RecordedStatementRunner::~RecordedStatementRunner() {
  for (auto& [text, statement] : compiled_) sqlite3_finalize(statement);
}

sqlite3_stmt* RecordedStatementRunner::Compiled(const std::string& sql, Literals& literals) {
  literals.clear();
  if (!ReadShape(sql, tables_, &literals)) throw InvalidDatabaseException(kForeignStatement);
  // The text with a parameter in place of every value: the statement's shape.
  std::string shape;
  shape.reserve(sql.size());
  size_t from = 0;
  for (const auto& [start, end] : literals) {
    shape.append(sql, from, start - from);
    shape += '?';
    from = end;
  }
  shape.append(sql, from, std::string::npos);
  const auto found = compiled_.find(shape);
  if (found != compiled_.end()) return found->second;
  AuthorizerScope scope(db_, tables_);
  sqlite3_stmt* statement = Prepare(scope, shape);
  compiled_.emplace(std::move(shape), statement);
  return statement;
}

void RecordedStatementRunner::Check(const std::string& sql) {
  Literals literals;
  Compiled(sql, literals);
}

void RecordedStatementRunner::Execute(const std::string& sql) {
  Literals literals;
  sqlite3_stmt* statement = Compiled(sql, literals);
  // Reset and cleared on every way out, so the next statement of the shape starts clean.
  struct Done {
    sqlite3_stmt* statement;
    ~Done() {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  } done{statement};
  const std::string_view text(sql);
  int index = 1;
  for (const auto& [start, end] : literals) {
    BindLiteral(statement, index++, text.substr(start, end - start));
  }
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) Poco::Data::SQLite::Utility::throwException(db_, rc);
}

namespace {

// Written straight into SQLite's own allocation: the literal of a note's text is megabytes.
void RecordedBlob(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[0]));
  const size_t size = static_cast<size_t>(sqlite3_value_bytes(values[0]));
  const bool asText = size > 0 && std::memchr(bytes, '\0', size) == nullptr;
  size_t quotes = 0;
  for (const char* at = bytes;
       asText &&
       (at = static_cast<const char*>(std::memchr(at, '\'', size - (at - bytes)))) != nullptr;
       ++at) {
    ++quotes;
  }
  const size_t length = asText ? size + quotes + 2 : 2 * size + 3;
  auto* literal = static_cast<char*>(sqlite3_malloc64(length));
  if (literal == nullptr) {
    sqlite3_result_error_nomem(context);
    return;
  }
  char* out = literal;
  if (asText) {
    *out++ = '\'';
    for (size_t i = 0; i < size; ++i) {
      *out++ = bytes[i];
      if (bytes[i] == '\'') *out++ = '\'';
    }
  } else {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    *out++ = 'X';
    *out++ = '\'';
    for (size_t i = 0; i < size; ++i) {
      *out++ = kDigits[static_cast<unsigned char>(bytes[i]) >> 4];
      *out++ = kDigits[static_cast<unsigned char>(bytes[i]) & 0xF];
    }
  }
  *out++ = '\'';
  sqlite3_result_text64(context, literal, length, sqlite3_free, SQLITE_UTF8);
}

}  // namespace

void AddRecordedBlobFunction(Poco::Data::Session& session) {
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(session);
  const int rc = sqlite3_create_function_v2(db, kRecordedBlobFunction, 1,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, &RecordedBlob, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Poco::Data::SQLite::Utility::throwException(db, rc);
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

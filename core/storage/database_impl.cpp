#include "storage/database_impl.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/LOB.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>

#include "base/boundary_guard.h"
#include "base/implementation_of.h"
#include "base/string_impl.h"
#include "storage/connection_impl.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {

namespace {

Poco::Data::Session& SessionOf(Connection* connection) {
  return ImplementationOf<ConnectionImpl>(connection, "connection").GetSession();
}

}  // namespace

DatabaseImpl::DatabaseImpl(Connection* connection)
    : connection_(connection), session_(SessionOf(connection)) {}

StatementResult DatabaseImpl::Execute(const String& sql) {
  return GuardInterface("Database::Execute", [&]() -> StatementResult {
    StatementImpl statement(this, session_, sql);
    return statement.Execute();
  });
}

Statement* DatabaseImpl::CreateStatement(const String& sql) {
  return GuardInterface("Database::CreateStatement",
                        [&]() -> Statement* { return new StatementImpl(this, session_, sql); });
}

StatementImpl::StatementImpl(Database* database, Poco::Data::Session& session, const String& sql)
    : database_(database), session_(session), sql_(sql.c_str()) {
  Reset();
}

StatementImpl::~StatementImpl() = default;

void StatementImpl::BindBool(bool value) {
  return GuardInterface("Statement::BindBool",
                        [&] { *statement_, Poco::Data::Keywords::bind(value ? 1 : 0); });
}
void StatementImpl::BindInt(int32_t value) {
  return GuardInterface("Statement::BindInt",
                        [&] { *statement_, Poco::Data::Keywords::bind(value); });
}
void StatementImpl::BindInt64(int64_t value) {
  return GuardInterface("Statement::BindInt64", [&] {
    *statement_, Poco::Data::Keywords::bind(static_cast<Poco::Int64>(value));
  });
}
void StatementImpl::BindDouble(double value) {
  return GuardInterface("Statement::BindDouble",
                        [&] { *statement_, Poco::Data::Keywords::bind(value); });
}
void StatementImpl::BindString(const String& value) {
  return GuardInterface("Statement::BindString", [&] {
    *statement_, Poco::Data::Keywords::bind(std::string(value.c_str(), value.GetSize()));
  });
}

StatementResult StatementImpl::Step() {
  return GuardInterface("Statement::Step", [&]() -> StatementResult {
    if (executed_) {
      ++row_;
      return records_ && row_ < records_->rowCount() ? StatementResult::Row : StatementResult::Done;
    }
    try {
      statement_->execute();
    } catch (const Poco::Data::SQLite::InvalidSQLStatementException&) {
      return StatementResult::InvalidStatement;
    } catch (const Poco::Data::SQLite::ParameterCountMismatchException&) {
      return StatementResult::ParameterCountMismatch;
    } catch (const Poco::Data::SQLite::ReadOnlyException&) {
      return StatementResult::ReadOnly;
    }
    executed_ = true;
    row_ = 0;
    if (statement_->extractionCount() > 0)
      records_ = std::make_unique<Poco::Data::RecordSet>(*statement_);
    return records_ && records_->rowCount() > 0 ? StatementResult::Row : StatementResult::Done;
  });
}

void StatementImpl::Reset() {
  return GuardInterface("Statement::Reset", [&] {
    records_.reset();
    statement_ = std::make_unique<Poco::Data::Statement>(session_);
    *statement_ << sql_;
    executed_ = false;
    row_ = 0;
  });
}

StatementResult StatementImpl::StepAndReset() {
  return GuardInterface("Statement::StepAndReset", [&]() -> StatementResult {
    const StatementResult result = Step();
    Reset();
    return result;
  });
}

StatementResult StatementImpl::Execute() {
  return GuardInterface("Statement::Execute", [&]() -> StatementResult {
    const StatementResult result = StepAndReset();
    return result == StatementResult::Row ? StatementResult::RowReturned : result;
  });
}

size_t StatementImpl::GetColumnCount() {
  return GuardInterface("Statement::GetColumnCount",
                        [&]() -> size_t { return records_ ? records_->columnCount() : 0; });
}

String* StatementImpl::GetColumnName(size_t index) {
  return GuardInterface("Statement::GetColumnName", [&]() -> String* {
    if (!records_) throw Poco::InvalidAccessException("the statement has no result");
    return new StringImpl(records_->columnName(index));
  });
}

Poco::Dynamic::Var StatementImpl::Value(size_t column) {
  if (!records_ || row_ >= records_->rowCount())
    throw Poco::InvalidAccessException("no current row");
  return records_->value(column, row_);
}

template <class T>
T StatementImpl::Number(size_t column) {
  const Poco::Dynamic::Var value = Value(column);
  try {
    return value.convert<T>();
  } catch (const Poco::SyntaxException&) {
    return T{};
  }
}

bool StatementImpl::GetBool(size_t column) {
  return GuardInterface("Statement::GetBool", [&]() -> bool { return Number<bool>(column); });
}
int32_t StatementImpl::GetInt(size_t column) {
  return GuardInterface("Statement::GetInt", [&]() -> int32_t { return Number<int32_t>(column); });
}
int64_t StatementImpl::GetInt64(size_t column) {
  return GuardInterface("Statement::GetInt64",
                        [&]() -> int64_t { return Number<Poco::Int64>(column); });
}
double StatementImpl::GetDouble(size_t column) {
  return GuardInterface("Statement::GetDouble", [&]() -> double { return Number<double>(column); });
}

String* StatementImpl::GetString(size_t column) {
  return GuardInterface("Statement::GetString", [&]() -> String* {
    const Poco::Dynamic::Var value = Value(column);
    if (value.isEmpty()) return new StringImpl();
    try {
      return new StringImpl(value.convert<std::string>());
    } catch (const Poco::Exception&) {
      return new StringImpl();
    }
  });
}

LargeObject* StatementImpl::GetLargeObject(size_t column) {
  return GuardInterface("Statement::GetLargeObject", [&]() -> LargeObject* {
    const Poco::Dynamic::Var value = Value(column);
    if (value.isEmpty()) return new PocoLargeObject();
    try {
      if (value.type() == typeid(Poco::Data::BLOB)) {
        const auto& blob = value.extract<Poco::Data::BLOB>();
        return new PocoLargeObject(blob.rawContent(), blob.size());
      }
      const std::string text = value.convert<std::string>();
      return new PocoLargeObject(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    } catch (const Poco::Exception&) {
      return new PocoLargeObject();
    }
  });
}

}  // namespace KestrinCore

// Database and Statement over Poco's data statements and record sets on a connection's
// session.
#pragma once

#include <memory>
#include <string>

#include "api/database.h"

namespace Poco::Data {
// The Poco types are only declared here, so code that includes this header doesn't need Poco's
// headers; this file uses them only by reference, in a function declaration and behind unique_ptr.
class RecordSet;
class Session;
class Statement;
}  // namespace Poco::Data

namespace Poco::Dynamic {
class Var;
}

namespace KestrinCore {

class ConnectionImpl;

// Owns neither the connection nor the session: it stores a pointer and a reference, and destroying
// it leaves both as they were.
class DatabaseImpl : public Database {
 public:
  // The connection must be a ConnectionImpl and outlive the database.
  explicit DatabaseImpl(Connection* connection);
  // Frees the object itself, so it must have been created with new and must not be touched
  // afterwards.
  void Destroy() override { delete this; }
  StatementResult Execute(const String& sql) override;
  Statement* CreateStatement(const String& sql) override;
  Connection* GetConnection() override { return connection_; }

 private:
  Connection* connection_;
  Poco::Data::Session& session_;
};

class StatementImpl : public Statement {
 public:
  // Prepares nothing yet: SQLite sees the text at the first Step.
  StatementImpl(Database* database, Poco::Data::Session& session, const String& sql);
  // Defined out of line because the Poco types held by unique_ptr are incomplete here, and
  // deleting them needs their full definitions.
  ~StatementImpl() override;

  void Destroy() override { delete this; }
  void BindBool(bool value) override;
  void BindInt(int32_t value) override;
  void BindInt64(int64_t value) override;
  void BindDouble(double value) override;
  void BindString(const String& value) override;
  StatementResult Step() override;
  void Reset() override;
  StatementResult StepAndReset() override;
  StatementResult Execute() override;
  size_t GetColumnCount() override;
  String* GetColumnName(size_t index) override;
  bool GetBool(size_t column) override;
  int32_t GetInt(size_t column) override;
  int64_t GetInt64(size_t column) override;
  double GetDouble(size_t column) override;
  String* GetString(size_t column) override;
  LargeObject* GetLargeObject(size_t column) override;
  Database* GetDatabase() override { return database_; }

 private:
  Poco::Dynamic::Var Value(size_t column);
  template <class T>
  T Number(size_t column);

  Database* database_;
  std::unique_ptr<Poco::Data::Statement> statement_;
  Poco::Data::Session& session_;
  // Declared after statement_, so by default the record set is destroyed before the statement.
  std::unique_ptr<Poco::Data::RecordSet> records_;
  std::string sql_;
  bool executed_ = false;
  size_t row_ = 0;
};

}  // namespace KestrinCore

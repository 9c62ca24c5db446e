// Plain SQL on a connection, for the program's own small databases: statements with
// positional "?" parameters, stepped row by row, columns read by 0-based position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/connection.h"
#include "api/destroyable.h"
#include "api/export.h"
#include "api/large_object.h"
#include "api/string.h"

namespace KestrinCore {

enum class StatementResult : int32_t {
  Row = 1,                     // a row is available for the column getters
  Done = 2,                    // no (more) rows
  InvalidStatement = 3,        // the SQL text is invalid
  ParameterCountMismatch = 4,  // the bound values do not match the parameters
  RowReturned = 5,             // Execute's report that the statement produced a row
  ReadOnly = 6,                // the database is read-only
};

class Database;

// Other database errors (constraints, a busy database, ...) are raised as exceptions.
class Statement : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Statement() override = default;
  // Each call fills the next "?" in call order; the value is copied. NULL cannot be bound.
  virtual void BindBool(bool value) = 0;
  virtual void BindInt(int32_t value) = 0;
  virtual void BindInt64(int64_t value) = 0;
  virtual void BindDouble(double value) = 0;
  virtual void BindString(const String& value) = 0;
  // The first call runs the statement and fetches every row; later calls move to the next.
  virtual StatementResult Step() = 0;
  // Back to unexecuted, with no bound values.
  virtual void Reset() = 0;
  virtual StatementResult StepAndReset() = 0;
  // StepAndReset, with Row reported as RowReturned: the call for statements that change data.
  virtual StatementResult Execute() = 0;
  virtual size_t GetColumnCount() = 0;
  virtual String* GetColumnName(size_t index) = 0;
  // Text that does not convert reads as false or 0; a NULL column raises.
  virtual bool GetBool(size_t column) = 0;
  virtual int32_t GetInt(size_t column) = 0;
  virtual int64_t GetInt64(size_t column) = 0;
  virtual double GetDouble(size_t column) = 0;
  // New objects; a NULL column gives an empty one.
  virtual String* GetString(size_t column) = 0;
  virtual LargeObject* GetLargeObject(size_t column) = 0;
  virtual Database* GetDatabase() = 0;
};

// Holds its connection without owning it: destroy the database before the connection.
class Database : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Database() override = default;
  virtual StatementResult Execute(const String& sql) = 0;
  // A new statement that the caller destroys.
  virtual Statement* CreateStatement(const String& sql) = 0;
  virtual Connection* GetConnection() = 0;
};

}  // namespace KestrinCore

extern "C" {

// A new database over the connection, or null for a null connection or no memory.
KESTRIN_CORE_API KestrinCore::Database* CreateDatabase(KestrinCore::Connection* connection);
}

// Statements that the undo log's triggers write, read back from a notebook file and run again.
// The file may come from anywhere, so a statement runs only when it has one of the three
// shapes the triggers write, on one of the recorded tables, and when SQLite's authorizer finds
// nothing else in it: no other statement, table, function, sub-select, pragma or attachment.
#pragma once

#include <set>
#include <string>

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

// "DELETE FROM t WHERE rowid=n", "UPDATE t SET c='||quote(...)||',... WHERE rowid=n" and
// "INSERT INTO t(rowid,c,...) VALUES(n,...)" with literal values only, one statement, t one of
// the tables; names bare or between double quotes.
bool IsRecordedStatementShape(const std::string& sql, const std::set<std::string>& tables);
// Raises InvalidDatabaseException, running nothing, unless the statement has a recorded shape
// and compiles under the authorizer.
void CheckRecordedStatement(Poco::Data::Session& session, const std::string& sql,
                            const std::set<std::string>& tables);
// Checks the statement as above, then runs it under the authorizer; SQLite's errors raise
// Poco's exceptions.
void ExecuteRecordedStatement(Poco::Data::Session& session, const std::string& sql,
                              const std::set<std::string>& tables);
// Runs a text of several statements of the library's own, one after the other.
void ExecuteSqlScript(Poco::Data::Session& session, const std::string& sql);

}  // namespace KestrinCore

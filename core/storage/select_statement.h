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

}  // namespace KestrinCore

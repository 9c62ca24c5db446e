#include "storage/select_statement.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

namespace KestrinCore {

std::unique_ptr<Poco::Data::RecordSet> ExecuteSelectStatement(Poco::Data::Session& session,
                                                              const std::string& sql) {
  if (!session.isConnected()) throw Poco::Data::NotConnectedException();
  Poco::Data::Statement statement(session);
  statement << sql;
  statement.execute();
  return std::make_unique<Poco::Data::RecordSet>(statement);
}

}  // namespace KestrinCore

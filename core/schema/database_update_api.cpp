// The exported checks whether a notebook's file format needs an upgrade. No exception leaves
// them.
#include <Poco/Data/Session.h>

#include "api/database_file.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "schema/database_schema.h"
#include "storage/connection_impl.h"

using namespace KestrinCore;

namespace {

// Asks inside a transaction of the session's own, past the connection's nesting, and rolls it
// back: preparing the schema manager may write, and a check must leave the file as it was.
template <class Question>
bool AskSchema(const char* name, Connection* connection, Question&& question) {
  return Guard(name, false, [&] {
    auto* impl = dynamic_cast<ConnectionImpl*>(connection);
    if (impl == nullptr) return false;
    Poco::Data::Session& session = impl->GetSession();
    session.begin();
    bool answer = false;
    try {
      DatabaseSchema schema(session, impl->GetPassword().c_str());
      answer = question(schema);
    } catch (const InvalidDatabaseException&) {
      answer = false;
    } catch (...) {
      session.rollback();
      throw;
    }
    session.rollback();
    return answer;
  });
}

}  // namespace

extern "C" {

bool DatabaseNeedsAnyUpdate(Connection* connection) {
  return AskSchema("DatabaseNeedsAnyUpdate", connection,
                   [](DatabaseSchema& schema) { return schema.NeedsAnyUpdate(); });
}

bool DatabaseNeedsMajorUpdate(Connection* connection) {
  return AskSchema("DatabaseNeedsMajorUpdate", connection,
                   [](DatabaseSchema& schema) { return schema.NeedsMajorUpdate(); });
}
}

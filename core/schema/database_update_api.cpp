// The exported checks whether a notebook's file format needs an upgrade. No exception leaves
// them.
#include <Poco/Data/Session.h>

#include "api/database_file.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "schema/database_schema.h"
#include "storage/connection_impl.h"
#include "storage/prepared_statement.h"

using namespace KestrinCore;

namespace {

// The answers need only the file's version, read without a transaction or the schema manager's
// preparation, which writes; so a check leaves the file as it was and costs an opening little.
// Inside the caller's transaction no answer is given, as before.
template <class Question>
bool AskVersion(const char* name, Connection* connection, Question&& question) {
  return Guard(name, false, [&] {
    auto* impl = dynamic_cast<ConnectionImpl*>(connection);
    if (impl == nullptr || impl->IsTransaction()) return false;
    Poco::Data::Session& session = impl->GetSession();
    if (session.isTransaction()) return false;
    try {
      // The consistency check and the version under one lock of the file.
      const ReadTogether reads(session);
      return question(ReadFileFormatVersion(session));
    } catch (const InvalidDatabaseException&) {
      return false;
    }
  });
}

}  // namespace

extern "C" {

bool DatabaseNeedsAnyUpdate(Connection* connection) {
  return AskVersion("DatabaseNeedsAnyUpdate", connection, [](const FileFormatVersion& version) {
    return VersionNeedsAnyUpdate(version);
  });
}

bool DatabaseNeedsMajorUpdate(Connection* connection) {
  return AskVersion("DatabaseNeedsMajorUpdate", connection, [](const FileFormatVersion& version) {
    return VersionNeedsMajorUpdate(version);
  });
}
}

// Files in the shape that earlier file-format versions gave them, made from a file of the
// current schema, for the tests of the upgrade steps.
#pragma once

namespace Poco::Data {
class Session;
}

namespace KestrinCore::Testing {

// Undoes, on a file of the current schema, the changes of every step above the user_version
// (major × 100 + minor) that the schema's own steps made: the full-text table and the indexes
// that such a file had. Rows stay; the older full-text table's index is built from them again.
// The version itself is left to the caller.
void RevertSchemaToVersion(Poco::Data::Session& session, int userVersion);

}  // namespace KestrinCore::Testing

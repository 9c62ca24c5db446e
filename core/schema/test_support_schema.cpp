#include "schema/test_support_schema.h"

#include <Poco/Data/Session.h>

namespace KestrinCore::Testing {

void RevertSchemaToVersion(Poco::Data::Session& session, int userVersion) {
  using Poco::Data::Keywords::now;
  if (userVersion < 4308) {
    // Up to 43.7 note positions had an index, and the resource column one for every value.
    session << "CREATE INDEX note_position ON note(position)", now;
    session << "DROP INDEX attribute_value_resource_id_value", now;
    session
        << "CREATE INDEX attribute_value_resource_id_value ON attribute_value(resource_id_value)",
        now;
  }
  if (userVersion < 4307) {
    // Up to 43.6 the full-text table used unicode61 itself, which keeps a CJK run as one word.
    session << "DROP TABLE search_note_vtable", now;
    session << "CREATE VIRTUAL TABLE search_note_vtable USING fts5(note_id UNINDEXED, title, "
               "tags, template, comment, url, custom, has, text, attachments, filename, "
               "filetype, alwaystrue, content='search_note_data', tokenize = \"unicode61 "
               "remove_diacritics 2 tokenchars '_\xA7'\")",
        now;
    session << "INSERT INTO search_note_vtable(search_note_vtable) VALUES('rebuild')", now;
  }
}

}  // namespace KestrinCore::Testing

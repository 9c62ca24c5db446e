// Default note templates named by notebook, section-group and section rows. Those rows are
// written before the note rows of the same commit, and their foreign key to the note table is
// not deferred, so a template created in the same commit would fail it. The mappers therefore
// write the column as NULL with the row and set the reference once every row of the commit is
// written.
#pragma once

#include <map>
#include <string>

#include <Poco/Nullable.h>

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class Uuid;

class DeferredTemplateReferences {
 public:
  // table is the table name; rows are found by their id column.
  explicit DeferredTemplateReferences(std::string table) : table_(std::move(table)) {}

  // What the row's own statement writes into default_note_template_id: always NULL. A non-null
  // template is remembered for Write; a later row statement of the same id replaces it.
  Poco::Nullable<std::string> Defer(const Uuid& rowId, const Uuid& templateId);
  // Sets the remembered references, then forgets them. A row that no longer exists is skipped
  // by its UPDATE; statement failures pass to the caller.
  void Write(Poco::Data::Session& session);
  void Forget(const Uuid& rowId);

 private:
  std::string table_;
  std::map<std::string, std::string> pending_;
};

}  // namespace KestrinCore

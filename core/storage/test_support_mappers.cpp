#include "storage/test_support_mappers.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>

#include "base/test_support_database.h"

namespace KestrinCore::Testing {

Entity* TagRowMapper::Load(const Uuid& id) {
  ++loads;
  return MapperFindEntityBySql("SELECT id, name FROM tag WHERE id = '" + UuidToStdString(id) + "'");
}

Entity* TagRowMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  ++created;
  return new NamedTag(id, rows.value("name").convert<std::string>());
}

void SessionTransaction::BeginTransaction() {
  if (depth_++ == 0) {
    failed_ = false;
    Execute(session_, "BEGIN");
  }
}

void SessionTransaction::CommitTransaction() {
  if (--depth_ > 0) return;
  Execute(session_, failed_ ? "ROLLBACK" : "COMMIT");
}

void SessionTransaction::AbandonTransaction() {
  failed_ = true;
  if (--depth_ == 0) Execute(session_, "ROLLBACK");
}

}  // namespace KestrinCore::Testing

#include "storage/test_support_mappers.h"

#include <Poco/Data/RecordSet.h>

namespace KestrinCore::Testing {

Entity* TagRowMapper::Load(const Uuid& id) {
  ++loads;
  return MapperFindEntityBySql("SELECT id, name FROM tag WHERE id = '" + UuidToStdString(id) +
                               "'");
}

Entity* TagRowMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  ++created;
  return new NamedTag(id, rows.value("name").convert<std::string>());
}

}  // namespace KestrinCore::Testing

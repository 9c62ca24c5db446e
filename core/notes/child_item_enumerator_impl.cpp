#include "notes/child_item_enumerator_impl.h"

#include <Poco/Data/Session.h>

#include "base/boundary_guard.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

ChildItemEnumeratorImpl::ChildItemEnumeratorImpl(Poco::Data::Session& session,
                                                 const Uuid& sectionId, const Uuid& parentId)
    : session_(session), sectionId_(sectionId), parentId_(parentId) {}

ChildItemEnumeratorImpl::~ChildItemEnumeratorImpl() = default;

void ChildItemEnumeratorImpl::Query() {
  // The section test is kept off the section index ("+"), so the parent index picks the rows:
  // the top level of a large section is a few rows among many. Siblings go as the tree walk
  // orders them: by the position taken as unsigned, then by id.
  const std::string parentTest =
      parentId_.IsNull() ? "n.parent_id IS NULL" : "n.parent_id = '%[1]s'";
  session_ << FormatSql(
      "SELECT n.id, EXISTS (SELECT 1 FROM {note} c WHERE c.parent_id = n.id AND "
      "+c.section_id = n.section_id) FROM {note} n WHERE " +
          parentTest +
          " AND +n.section_id = '%[0]s' ORDER BY COALESCE(n.position, 0) < 0, "
          "COALESCE(n.position, 0), n.id;",
      sectionId_.ToStdString(), parentId_.ToStdString()),
      into(ids_), into(hasChildren_), now;
  queried_ = true;
  row_ = 0;
}

bool ChildItemEnumeratorImpl::MoveNext() {
  return GuardInterface("ChildItemEnumerator::MoveNext", [&]() -> bool {
    if (!queried_) {
      Query();
    } else if (row_ < ids_.size()) {
      ++row_;
    }
    if (row_ >= ids_.size()) return false;
    if (!current_) current_ = std::make_unique<ChildItemImpl>();
    current_->Set(ids_[row_], hasChildren_[row_] != 0);
    return true;
  });
}

}  // namespace KestrinCore

#include "notes/child_item_enumerator_impl.h"

#include <Poco/Data/Session.h>

#include "base/boundary_guard.h"
#include "schema/sibling_positions.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;

ChildItemEnumeratorImpl::ChildItemEnumeratorImpl(Poco::Data::Session& session,
                                                 const Uuid& sectionId, const Uuid& parentId,
                                                 bool topLevelBySection)
    : session_(session),
      sectionId_(sectionId),
      parentId_(parentId),
      topLevelBySection_(topLevelBySection) {}

ChildItemEnumeratorImpl::~ChildItemEnumeratorImpl() = default;

void ChildItemEnumeratorImpl::Query() {
  // The sibling group is picked as the new notes' positions pick it: the children through the
  // parent index, the top level through whichever index the caller found holds fewer rows. A
  // child filed in another section, as a damaged file may have it, is no row of this one.
  // Siblings go as the tree walk orders them: by the position taken as unsigned, then by id.
  const bool topLevel = parentId_.IsNull();
  static const std::string select = FormatSql(
      "SELECT n.id, EXISTS (SELECT 1 FROM {note} c WHERE c.parent_id = n.id AND +c.section_id = "
      "n.section_id) FROM {note} n WHERE ");
  const std::string sql =
      select + GetSectionAndParentWhereClausePart(sectionId_, parentId_, topLevelBySection_) +
      (topLevel ? "" : " AND +n.section_id = :section") +
      " ORDER BY COALESCE(n.position, 0) < 0, COALESCE(n.position, 0), n.id";
  Poco::Data::Statement read = (session_ << sql, into(ids_), into(hasChildren_),
                                bind(SiblingGroupIdText(sectionId_, parentId_)));
  if (!topLevel) read.addBind(bind(UuidToStdString(sectionId_)));
  read.execute();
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
